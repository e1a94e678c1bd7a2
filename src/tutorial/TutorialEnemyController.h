// The tutorial's enemy: no faction controller, only a watcher over the scene's
// own enemy faction. Every station it is given gets one guard at its spawn
// point; the guards stay near their posts and take on only what comes close.
#pragma once

#include <map>
#include <vector>

#include "engine/core/math.h"
#include "foundation/AObject.h"

class Building;
class Faction;
class Mech;
class Unit;

class TutorialEnemyController : public AObject {
 public:
  /// Physics steps between two looks at the guards.
  static constexpr int DELAY = 10;
  /// Positions in the enemy constructor's lists.
  static constexpr int STATION_INDEX = 0;
  static constexpr int PLATFORM_INDEX = 0;
  static constexpr int WEAPON_INDEX = 0;

  /// The enemy's faction, a scene object of its own: never copied, never Init'ed.
  Faction* faction = nullptr;
  /// How far from its post a guard looks for targets.
  float defenceRange = 6;
  /// How far a guard may stray from its post.
  float activeRange = 8;
  std::vector<Mech*> mechs;
  std::vector<Building*> buildings;
  std::map<Mech*, engine::Vector3> defencePointsMap;

  /// Follows the faction's new buildings and mechs.
  void Init();
  void AddEnemy(Faction* enemy);
  /// The station stands at once on the point.
  void SpawnStation(engine::Vector3 point);

 protected:
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void OnBuildingAdded(Building* building);
  void OnBuildingDestroyed(Unit* unit);
  void OnMechAdded(Mech* mech);
  void OnMechDestroyed(Mech* mech);
  void Guard(Mech* mech, engine::Vector3 post);
  bool listening_ = false;
};
