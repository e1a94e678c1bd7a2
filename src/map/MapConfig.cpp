#include "map/MapConfig.h"

#include <cmath>
#include <string>
#include <utility>

namespace {
std::string AtLeast(const char* field, int value, int bound) {
  if (value >= bound) return {};
  return std::string(field) + " must be at least " + std::to_string(bound) + " (is " + std::to_string(value) + ")";
}
std::string AtLeast(const char* field, int value, int bound, const char* boundName) {
  if (value >= bound) return {};
  return std::string(field) + " must be at least " + boundName + " = " + std::to_string(bound) + " (is " +
         std::to_string(value) + ")";
}
std::string AtMost(const char* field, int value, int bound, const char* boundName) {
  if (value <= bound) return {};
  return std::string(field) + " must be at most " + boundName + " = " + std::to_string(bound) + " (is " +
         std::to_string(value) + ")";
}
}  // namespace

std::string MapConfig::Validate() const {
  // Each bound keeps the generator finite and inside the grid: the ring walk steps
  // by bases.area, the main ring divides by bases.count, corridors divide by
  // water.bridgeLength, and a mineral field (and the centre's one-cell move away
  // from it) must stay inside the map from a centre mapBorder cells from the edge.
  const std::string checks[] = {
      AtLeast("mapSize", mapSize, 4),
      AtMost("mapSize", mapSize, 1024, "the largest map"),
      AtLeast("mapBorder", mapBorder, 2),
      AtMost("mapBorder", mapBorder, mapSize / 2, "mapSize / 2"),
      AtLeast("highGroundRange", highGroundRange, 0),
      AtLeast("bases.count", bases.count, 1),
      AtLeast("bases.range", bases.range, 1),
      AtLeast("bases.area", bases.area, 1),
      AtLeast("spots.range", spots.range, 1),
      AtLeast("spots.waterOffset", spots.waterOffset, 0),
      AtLeast("spots.obstacleOffset", spots.obstacleOffset, 0),
      AtLeast("water.border", water.border, 0),
      AtLeast("water.minRange", water.minRange, 0),
      AtLeast("water.maxRange", water.maxRange, water.minRange, "water.minRange"),
      AtLeast("water.bridgeLength", water.bridgeLength, 1),
      AtLeast("obstacles.distance", obstacles.distance, 0),
      AtLeast("obstacles.offset", obstacles.offset, 0),
      AtLeast("obstacles.smoothing", obstacles.smoothing, 0),
      AtMost("obstacles.smoothing", obstacles.smoothing, 4, "the number of neighbours"),
      AtLeast("obstacles.waterOffset", obstacles.waterOffset, 0),
      AtLeast("obstacles.liftOffset", obstacles.liftOffset, 0),
      AtLeast("minerals.minRange", minerals.minRange, 1),
      AtLeast("minerals.maxRange", minerals.maxRange, minerals.minRange, "minerals.minRange"),
      AtMost("minerals.maxRange", minerals.maxRange, mapBorder, "mapBorder"),
      AtLeast("minerals.radius", minerals.radius, 0),
      AtLeast("props.area", props.area, 0),
      AtLeast("props.minRange", props.minRange, 0),
      AtLeast("props.maxRange", props.maxRange, props.minRange, "props.minRange"),
  };
  for (const auto& c : checks)
    if (!c.empty()) return c;

  // Radii are scanned cell by cell around every centre and spot; nothing longer
  // than the map means anything, and a huge one would stall the battle's start.
  const std::pair<const char*, int> radii[] = {
      {"highGroundRange", highGroundRange},
      {"bases.area", bases.area},
      {"spots.range", spots.range},
      {"spots.waterOffset", spots.waterOffset},
      {"spots.obstacleOffset", spots.obstacleOffset},
      {"water.border", water.border},
      {"water.minRange", water.minRange},
      {"water.maxRange", water.maxRange},
      {"water.bridgeLength", water.bridgeLength},
      {"obstacles.distance", obstacles.distance},
      {"obstacles.offset", obstacles.offset},
      {"obstacles.waterOffset", obstacles.waterOffset},
      {"obstacles.liftOffset", obstacles.liftOffset},
      {"minerals.radius", minerals.radius},
      {"props.area", props.area},
      {"props.minRange", props.minRange},
      {"props.maxRange", props.maxRange},
  };
  for (const auto& [field, value] : radii)
    if (auto e = AtMost(field, value, mapSize, "mapSize"); !e.empty()) return e;
  if (auto e = AtMost("bases.range", bases.range, 2 * mapSize, "2 * mapSize"); !e.empty()) return e;
  if (auto e = AtMost("bases.count", bases.count, 360, "one per degree"); !e.empty()) return e;
  if (!std::isfinite(minerals.rate) || minerals.rate < 0.0f || minerals.rate > 1.0f)
    return "minerals.rate must lie in [0, 1] (is " + std::to_string(minerals.rate) + ")";
  return {};
}
