/*
 * Runs the environment modules of the map's setting and offers them a way to choose spaced places.
 * MapEnvironment::Init picks the setting by index and its modules then run in list order.
 * ChoosePlaces first gathers the cells that fit and then thins them with the caller's generator,
 * using CheckDistance in both stages.
 */
#include "map/MapEnvironment.h"

#include <algorithm>

#include "engine/core/random.h"
#include "map/MapData.h"

bool MapEnvironmentModule::CheckDistance(Map::Point point, const std::vector<Map::Point>& points, float distance) {
  // Squares are compared, so no root is needed. A point exactly at the distance is not close: an
  // offset of (3, 4) with distance 5 gives 25 < 25, false.
  const float limit = distance * distance;
  return std::any_of(points.begin(), points.end(), [&](Map::Point p) {
    const float dx = static_cast<float>(p.x - point.x), dy = static_cast<float>(p.y - point.y);
    return dx * dx + dy * dy < limit;
  });
}

bool MapEnvironmentModule::CheckDistance(engine::Vector3 point, const std::vector<engine::Vector3>& points,
                                         float distance) {
  const float limit = distance * distance;
  return std::any_of(points.begin(), points.end(),
                     [&](engine::Vector3 p) { return (p - point).sqrMagnitude() < limit; });
}

std::vector<engine::Vector3> MapEnvironmentModule::ChoosePlaces(const Map& map, int area,
                                                                std::span<const int> squareTiles, float minDistance,
                                                                float maxDistance,
                                                                engine::RandomGenerator& generator) {
  const MapData& data = map.data();
  auto allowed = [&](int x, int y) {
    // GetTile does not check its cell, so the bounds come first.
    if (!data.Contains(x, y)) return false;
    return std::find(squareTiles.begin(), squareTiles.end(), data.GetTile(x, y)) != squareTiles.end();
  };
  std::vector<engine::Vector3> candidates;
  for (int x = 0; x < data.size; ++x)
    for (int y = 0; y < data.size; ++y) {
      if (data.GetTile(x, y) != Map::SAND) continue;
      if (CheckDistance(Map::Point{x, y}, data.spots, static_cast<float>(area))) continue;
      bool clear = true;
      // Both loops also stop on clear, so the first unsuitable cell ends the scan; area 2 looks at
      // up to 25 cells.
      for (int dx = -area; dx <= area && clear; ++dx)
        for (int dy = -area; dy <= area && clear; ++dy) clear = allowed(x + dx, y + dy);
      if (clear) candidates.push_back(map.MapToWorldPoint(x, y, false));
    }
  std::vector<engine::Vector3> kept;
  while (!candidates.empty()) {
    const size_t index = static_cast<size_t>(generator.Range(0, static_cast<int>(candidates.size())));
    const engine::Vector3 point = candidates[index];
    // The last candidate takes the drawn one's place: the draws stay uniform over what is left.
    candidates[index] = candidates.back();
    candidates.pop_back();
    // Each candidate takes two draws, the index and then its own distance. Changing their order or
    // number changes the places a given generator state yields.
    const float distance = generator.Range(minDistance, maxDistance);
    if (!CheckDistance(point, kept, distance)) kept.push_back(point);
  }
  return kept;
}

void MapEnvironment::Setting::Init(Map& map) const {
  // Empty entries in the list are skipped.
  for (MapEnvironmentModule* module : modules)
    if (module) module->Init(map);
}

void MapEnvironment::Init(Map& map) {
  // The setting comes from outside input: one outside the list counts as beyond the end.
  if (map.setting < 0 || map.setting >= static_cast<int>(settings.size())) return;
  settings[static_cast<size_t>(map.setting)].Init(map);
}
