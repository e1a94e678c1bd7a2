/*
 * Converts between world positions and map cells, gives tile codes their heights and picks a
 * configuration for a battle. The instance conversions pass this object's transform and its record
 * in data_ to the static forms, so both follow the same rounding and clamping. SetData replaces
 * the record, and later queries read the new one.
 */
#include "map/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "map/BuildingGrid.h"
#include "map/MapData.h"

using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

std::string Map::Point::ToString() const {
  std::string s = "[";
  s += std::to_string(x);
  s += 'x';
  s += std::to_string(y);
  s += ']';
  return s;
}

float Map::Point::Distance(Point a, Point b) { return std::sqrt(SqrDistance(a, b)); }

// For cells (1, 2) and (4, 6) this gives 9 + 16 = 25, so Distance is 5 while QuadDistance is 7.
// The sum is an int: across a map of 1024 cells it stays near two million, but differences of
// 32768 on both axes would overflow it.
float Map::Point::SqrDistance(Point a, Point b) {
  int dx = a.x - b.x, dy = a.y - b.y;
  return static_cast<float>(dx * dx + dy * dy);
}

int Map::Point::QuadDistance(Point a, Point b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// The result points into configs, so it is valid only while that vector is left unchanged.
const MapConfig* Map::MapConfigsManager::MapsSet::GetMapConfig(int participants) const {
  std::vector<const MapConfig*> fits;
  for (const auto& c : configs)
    if (c.bases.count >= participants) fits.push_back(&c);
  if (!fits.empty()) return fits[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fits.size())))];
  if (configs.empty()) {
    engine::Log::Error("Map set '" + name + "' holds no configuration.");
    return nullptr;
  }
  // A set that cannot seat everyone still gives a battle: the one with the most
  // bases, and the battle's set-up decides what to do with the rest.
  const MapConfig* best = &configs.front();
  // The strict comparison keeps the earlier configuration on a tie.
  for (const auto& c : configs)
    if (c.bases.count > best->bases.count) best = &c;
  engine::Log::Warning("Map set '" + name + "' has no configuration with " + std::to_string(participants) +
                       " bases; using one with " + std::to_string(best->bases.count) + ".");
  return best;
}

const MapConfig* Map::MapConfigsManager::GetMapConfig(int size, int participants) const {
  // This must precede the clamp, whose upper bound would be -1 for an empty table. With three
  // sets, size 5 becomes 2 and size -1 becomes 0.
  if (mapSets.empty()) {
    engine::Log::Error("No map sets are configured.");
    return nullptr;
  }
  int last = static_cast<int>(mapSets.size()) - 1;
  int index = std::clamp(size, 0, last);
  if (index != size)
    engine::Log::Warning("Map size index " + std::to_string(size) + " is out of range; using " + std::to_string(index) +
                         ".");
  return mapSets[static_cast<size_t>(index)].GetMapConfig(participants);
}

float Map::GetTileHeight(int tile) {
  switch (tile) {
    case HIGH_GROUND:
    case LIFT:
      return HIGH_GROUND_HEIGHT;
    case LOW_GROUND:
      return LOW_GROUND_HEIGHT;
    default:
      return DEFAULT_HEIGHT;
  }
}

Map::Point Map::WorldToMapPoint(const Matrix4x4& worldToLocal, int size, Vector3 worldPoint) {
  Vector3 local = worldToLocal.MultiplyPoint3x4(worldPoint);
  // Keeps the clamp's bounds in order when size is 0. For size 64, local (63.7, -2) rounds to (64,
  // -2) and becomes cell (63, 0), so callers cannot tell that the point lay outside.
  int top = std::max(size - 1, 0);
  return {std::clamp(engine::Mathf::RoundToInt(local.x), 0, top),
          std::clamp(engine::Mathf::RoundToInt(local.z), 0, top)};
}

Vector3 Map::MapToWorldPoint(const Matrix4x4& localToWorld, const MapData& data, int x, int y, bool depth) {
  // Contains is tested before the tile is read. The height is set in local space, so the map's
  // scale and tilt apply to it too.
  float h = depth && data.Contains(x, y) ? GetTileHeight(data.GetTile(x, y)) : 0.0f;
  return localToWorld.MultiplyPoint3x4({static_cast<float>(x), h, static_cast<float>(y)});
}

Map::Map() : data_(std::make_unique<MapData>()) {}
// Defined here because the header only forward-declares MapData and BuildingGrid, and unique_ptr
// needs the complete types to delete them.
Map::~Map() = default;

// Assigns into the existing object, so references obtained from data() stay valid and see the new
// record.
void Map::SetData(MapData data) { *data_ = std::move(data); }

Vector2 Map::size() const {
  auto s = static_cast<float>(data_->size);
  return {s, s};
}

Vector3 Map::centerPoint() const {
  auto half = static_cast<float>(data_->size) / 2.0f;
  return {half, 0.0f, half};
}

Map::Point Map::WorldToMapPoint(Vector3 worldPoint) const {
  return WorldToMapPoint(goTransform().worldToLocalMatrix(), data_->size, worldPoint);
}

Vector3 Map::MapToWorldPoint(int x, int y, bool depth) const {
  return MapToWorldPoint(goTransform().localToWorldMatrix(), *data_, x, y, depth);
}

float Map::GetMapHeight(int x, int y) const {
  return data_->Contains(x, y) ? GetTileHeight(data_->GetTile(x, y)) : 0.0f;
}

Vector3 Map::GetMapPoint(Vector3 worldPoint) const { return MapToWorldPoint(WorldToMapPoint(worldPoint), true); }

