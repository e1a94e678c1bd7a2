/*
 * Builds, queries, saves and loads the map record. The queries read the flat tile and zone arrays,
 * and the square ones test the map's bounds before reading a cell. Loading goes in three stages,
 * each relying on the one before: the strict reader fills the fields, the array lengths are
 * compared with the size, and CheckContents then compares tiles, zones, areas and spots with each
 * other. The first fault ends the load.
 */
#include "map/MapData.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/json.h"
#include "engine/core/json_strict.h"

// The side is widened before multiplying, so the cell count is not computed in int.
MapData::MapData(int mapSize)
    : size(mapSize),
      tiles(static_cast<size_t>(mapSize) * static_cast<size_t>(mapSize), Map::WATER),
      zones(static_cast<size_t>(mapSize) * static_cast<size_t>(mapSize), 0) {}

bool MapData::CheckTile(int x, int y, std::span<const int> types) const {
  int tile = GetTile(x, y);
  return std::find(types.begin(), types.end(), tile) != types.end();
}

// A square that crosses the map's edge fails, as Contains is asked before the unchecked read.
// Range 0 tests the cell alone.
bool MapData::CheckTilesAround(int x, int y, int range, std::span<const int> types) const {
  for (int i = x - range; i <= x + range; ++i)
    for (int j = y - range; j <= y + range; ++j)
      if (!Contains(i, j) || !CheckTile(i, j, types)) return false;
  return true;
}

bool MapData::CheckZonesAround(int x, int y, int zone, int range) const {
  for (int i = x - range; i <= x + range; ++i)
    for (int j = y - range; j <= y + range; ++j)
      if (!Contains(i, j) || GetZone(i, j) != zone) return false;
  return true;
}

std::string MapData::Save() const { return engine::json::ToJson(*this); }

namespace {
// Returns the first fault as text, or an empty string when the record is consistent.
std::string CheckContents(const MapData& d) {
  for (size_t i = 0; i < d.tiles.size(); ++i)
    if (d.tiles[i] < Map::WATER || d.tiles[i] > Map::PROPS)
      return "tile " + std::to_string(i) + " has the unknown code " + std::to_string(d.tiles[i]);

  // Every zone that occurs must belong to exactly one area: each zone gets one
  // control point, and the battle looks it up by zone.
  std::vector<int> owners(d.mainAreas.size() + d.expandAreas.size() + 1, 0);
  auto checkArea = [&](const Map::Area& a, const std::string& where) -> std::string {
    if (!d.Contains(a.center)) return where + "has its centre " + a.center.ToString() + " outside the map";
    for (const auto& m : a.minerals)
      if (!d.Contains(m)) return where + "has the mineral cell " + m.ToString() + " outside the map";
    for (const auto& l : a.lifts)
      if (!d.Contains(l)) return where + "has the lift cell " + l.ToString() + " outside the map";
    // owners has one slot per area plus slot 0, so with 2 main and 3 expansion areas the zones 0
    // to 5 pass and 6 is refused. This test must precede the indexing below.
    if (a.zone < 0 || a.zone >= static_cast<int>(owners.size()))
      return where + "has the zone " + std::to_string(a.zone) + ", outside 0..number of areas";
    // Zone 0 is left out of the count; a positive zone may be claimed once.
    if (a.zone > 0 && ++owners[static_cast<size_t>(a.zone)] > 1)
      return where + "repeats the zone " + std::to_string(a.zone) + " of another area";
    return {};
  };
  for (size_t i = 0; i < d.mainAreas.size(); ++i)
    if (auto e = checkArea(d.mainAreas[i], "mainAreas[" + std::to_string(i) + "] "); !e.empty()) return e;
  for (size_t i = 0; i < d.expandAreas.size(); ++i)
    if (auto e = checkArea(d.expandAreas[i], "expandAreas[" + std::to_string(i) + "] "); !e.empty()) return e;
  for (const auto& p : d.spots)
    if (!d.Contains(p)) return "the spot " + p.ToString() + " lies outside the map";
  // This runs after both area loops because they fill owners. A cell in zone 0 belongs to no area
  // and passes; a positive zone needs an owner.
  for (size_t i = 0; i < d.zones.size(); ++i) {
    int z = d.zones[i];
    if (z < 0 || z >= static_cast<int>(owners.size()) || (z > 0 && owners[static_cast<size_t>(z)] == 0))
      return "cell " + std::to_string(i) + " has the zone " + std::to_string(z) + ", which no area holds";
  }
  return {};
}
}  // namespace

std::optional<MapData> MapData::Load(std::string_view json, std::string* error, std::string_view source) {
  engine::json::Limits caps;
  caps.maxBytes = MAX_TEXT_BYTES;
  caps.maxDepth = 8;
  MapData data;
  if (!engine::json::ReadStrict(json, data, source, error, caps)) return std::nullopt;
  auto fail = [&](const std::string& why) -> std::optional<MapData> {
    if (error) *error = std::string(source) + ": " + why;
    return std::nullopt;
  };
  // The field's range holds size to 1..MAX_SIZE by now, so the product is at most 1024 * 1024 =
  // 1048576 cells.
  const size_t cells = static_cast<size_t>(data.size) * static_cast<size_t>(data.size);
  for (auto [name, list] : {std::pair{"tiles", &data.tiles}, std::pair{"zones", &data.zones}})
    if (list->size() != cells)
      return fail(std::string(name) + " holds " + std::to_string(list->size()) + " entries, not size * size = " +
                  std::to_string(cells));
  if (auto e = CheckContents(data); !e.empty()) return fail(e);
  return data;
}
