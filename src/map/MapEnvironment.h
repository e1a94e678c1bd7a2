// The map's environment: modules that decorate or populate the map once it is
// built (roaming creatures, geysers, storms), held per environment setting and
// run by the map's set-up before the navigation bake.
//
// Modules are looks: every draw they make comes from Random::Visual(), and they
// run before the control points take their ticks and the scenario draws its
// start points, so the battle is the same with or without them.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "foundation/AObject.h"
#include "map/Map.h"

namespace engine {
class RandomGenerator;
}

class MapEnvironmentModule : public AObject {
 public:
  /// Run once at map set-up for each module of the battle's setting.
  virtual void Init(Map& map) { (void)map; }

  /// True when some listed cell is strictly closer than distance.
  static bool CheckDistance(Map::Point point, const std::vector<Map::Point>& points, float distance);
  /// True when some listed point is strictly closer than distance (3D).
  static bool CheckDistance(engine::Vector3 point, const std::vector<engine::Vector3>& points, float distance);

 protected:
  /// Where a module puts its copies: every cell (x outer, y inner) that holds
  /// SAND, has no spot of the record strictly closer than area, and whose square
  /// of radius area lies in the map and holds only the given codes, taken at its
  /// world position without height; then, while candidates remain, one drawn
  /// uniformly is removed and kept when no kept point is strictly closer than a
  /// distance drawn from [minDistance, maxDistance].
  static std::vector<engine::Vector3> ChoosePlaces(const Map& map, int area, std::span<const int> squareTiles,
                                                   float minDistance, float maxDistance,
                                                   engine::RandomGenerator& generator);
};

class MapEnvironment : public AObject, public Map::Environment {
 public:
  struct Setting {
    std::vector<MapEnvironmentModule*> modules;
    /// Each module's Init, in order.
    void Init(Map& map) const;
  };
  /// Indexed by environment setting.
  std::vector<Setting> settings;

  /// Runs the map's setting's modules; a setting outside the list (negative
  /// ones too) runs none.
  void Init(Map& map) override;
};
