#include "map/MapData.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/json.h"
#include "engine/core/log.h"

MapData::MapData(int mapSize)
    : size(mapSize),
      tiles(static_cast<size_t>(mapSize) * static_cast<size_t>(mapSize), Map::WATER),
      zones(static_cast<size_t>(mapSize) * static_cast<size_t>(mapSize), 0) {}

bool MapData::CheckTile(int x, int y, std::span<const int> types) const {
  int tile = GetTile(x, y);
  return std::find(types.begin(), types.end(), tile) != types.end();
}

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
using engine::json::Json;

bool IsInt(const Json& e) {
  return e.is_number_integer() && e.get<int64_t>() >= INT32_MIN && e.get<int64_t>() <= INT32_MAX;
}

// The tolerant record reader would quietly keep defaults for missing or mistyped
// members; a map with holes in it is worse than no map, so the shape is checked first.
std::string CheckIntArray(const Json& j, const char* name, int64_t expected) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_array()) return std::string("\"") + name + "\" is missing or not an array";
  if (static_cast<int64_t>(it->size()) != expected)
    return std::string("\"") + name + "\" holds " + std::to_string(it->size()) +
           " entries, not size * size = " + std::to_string(expected);
  for (const auto& e : *it)
    if (!IsInt(e)) return std::string("\"") + name + "\" holds an entry that is not an integer";
  return {};
}

bool IsPoint(const Json& j) {
  if (!j.is_object()) return false;
  auto x = j.find("x"), y = j.find("y");
  return x != j.end() && y != j.end() && IsInt(*x) && IsInt(*y);
}

std::string CheckPointArray(const Json& j, const char* name, const std::string& where) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_array()) return where + "\"" + name + "\" is missing or not an array";
  for (const auto& e : *it)
    if (!IsPoint(e)) return where + "\"" + name + "\" holds an entry that is not a cell {x, y}";
  return {};
}

std::string CheckAreas(const Json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_array()) return std::string("\"") + name + "\" is missing or not an array";
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& a = (*it)[i];
    std::string where = std::string(name) + "[" + std::to_string(i) + "] ";
    if (!a.is_object()) return where + "is not an object";
    auto zone = a.find("zone");
    if (zone == a.end() || !IsInt(*zone)) return where + "has no integer \"zone\"";
    auto center = a.find("center");
    if (center == a.end() || !IsPoint(*center)) return where + "has no cell \"center\"";
    if (auto e = CheckPointArray(a, "minerals", where); !e.empty()) return e;
    if (auto e = CheckPointArray(a, "lifts", where); !e.empty()) return e;
  }
  return {};
}

std::string CheckShape(const Json& j) {
  if (!j.is_object()) return "the text is not a JSON object";
  auto size = j.find("size");
  if (size == j.end() || !size->is_number_integer()) return "\"size\" is missing or not an integer";
  int64_t s = size->get<int64_t>();
  if (s < 1 || s > MapData::MAX_SIZE)
    return "\"size\" is " + std::to_string(s) + ", outside 1.." + std::to_string(MapData::MAX_SIZE);
  for (const char* name : {"tiles", "zones"})
    if (auto e = CheckIntArray(j, name, s * s); !e.empty()) return e;
  for (const char* name : {"mainAreas", "expandAreas"})
    if (auto e = CheckAreas(j, name); !e.empty()) return e;
  return CheckPointArray(j, "spots", "");
}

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
    if (a.zone < 0 || a.zone >= static_cast<int>(owners.size()))
      return where + "has the zone " + std::to_string(a.zone) + ", outside 0..number of areas";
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
  for (size_t i = 0; i < d.zones.size(); ++i) {
    int z = d.zones[i];
    if (z < 0 || z >= static_cast<int>(owners.size()) || (z > 0 && owners[static_cast<size_t>(z)] == 0))
      return "cell " + std::to_string(i) + " has the zone " + std::to_string(z) + ", which no area holds";
  }
  return {};
}
}  // namespace

std::optional<MapData> MapData::Load(std::string_view json, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<MapData> {
    std::string message = "Map record refused: " + why + ".";
    engine::Log::Error(message);
    if (error) *error = message;
    return std::nullopt;
  };
  auto j = engine::json::Parse(json);
  if (!j) return fail("the text is not JSON");
  if (auto e = CheckShape(*j); !e.empty()) return fail(e);
  MapData data;
  engine::json::FromValue(*j, data);
  if (auto e = CheckContents(data); !e.empty()) return fail(e);
  return data;
}
