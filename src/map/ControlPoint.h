// The control point of one map area. Its owner holds the area's zone for
// building and mines its mineral fields. Invader factions take a point by
// bringing more units than the owner within its range; no point changes hands
// while a building of any faction stands in its zone.
#pragma once

#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/world.h"
#include "map/Map.h"
#include "map/MapElement.h"

class ControlPointView;
class Faction;
class Scenario;
class FogOfWarObserver;
class MineralPoint;

class ControlPoint : public MapElement {
 public:
  /// Units are counted on every DELAY-th physics step.
  static constexpr int DELAY = 5;

  /// Every SetFaction: (point, new owner or null).
  engine::Event<ControlPoint*, Faction*> onFactionUpdated;

  // Parts of the point's template; any may be missing.
  ControlPointView* view = nullptr;
  const engine::Template* mineralPointTemplate = nullptr;
  FogOfWarObserver* observer = nullptr;

  /// Ground-plane radius within which units count.
  float controlRange = 5;
  /// Power regained per second while nobody challenges.
  float recoverForce = 0.1f;
  /// The unit balance that maps to the end of the force curve.
  float maxOccupants = 20;
  /// Power per second, at (unit balance / maxOccupants).
  engine::AnimationCurve occupantsForceCurve = engine::AnimationCurve::Constant(0, 1, 0.1f);

  /// Spawned by the map on its area's centre; the minerals are filled in later by the scenario.
  void Init(Map* map, int zone, const std::vector<Map::Point>& mineralsPoints);
  /// Makes faction (or nobody) the owner.
  void SetFaction(Faction* faction);

  int zone() const { return zone_; }
  Faction* faction() const { return faction_; }
  const std::vector<MineralPoint*>& mineralsPoints() const { return mineralsPoints_; }
  bool isCapturable() const { return !faction_ || buildingsCount_ == 0; }
  bool isSieged() const { return challenger_ && occupants_ > 0; }
  /// Mean resourcesRate of the mineral fields; 0 without fields.
  float mineralsRate() const;

  /// The owner's hold: 1 full, at 0 the point is taken.
  float power() const { return power_; }
  /// The challenger's unit balance against the owner (or the resistance on a neutral point).
  int occupants() const { return occupants_; }
  int buildingsCount() const { return buildingsCount_; }
  Faction* challenger() const { return challenger_; }
  Faction* resistance() const { return resistance_; }
  /// The factions a point without a scenario considers (tests, tools).
  std::vector<Faction*> factions;
  /// The battle's factions: the scenario's own list, read live because the factions
  /// join the battle after the map (and its points) are set up; `factions` without one.
  const std::vector<Faction*>& battleFactions() const;

  /// Building events of the map, by zone.
  void OnBuildingAdded(int zone);
  void OnBuildingRemoved(int zone);

 protected:
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  /// Leaves the map's building events.
  void OnDestroy() override;

 private:
  void LeaveMap();
  int GetTargetCounts(const Faction* faction) const;
  Faction* FindChallenger(Faction* target) const;
  Faction* FindResistance(Faction* challenger) const;
  void SetCaptureProgress(float value);

  float power_ = 1;
  int occupants_ = 0;
  int buildingsCount_ = 0;
  Faction* challenger_ = nullptr;
  Faction* resistance_ = nullptr;
  int zone_ = 0;
  Scenario* scenario_ = nullptr;
  Faction* faction_ = nullptr;
  /// The map whose building events it follows.
  engine::Ref<Map> map_;
  std::vector<MineralPoint*> mineralsPoints_;
};
