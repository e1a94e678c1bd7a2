// The pirates: a hostile party outside every team. They raise stations on the
// open spots the map generator kept free, earn a fixed income, spawn mechs at
// their stations and send them one at a time to raid the other factions'
// drones, refineries and mechs, or back to defend a station under attack.
//
// The commander holds what the three modules share (its faction, the stations,
// the spots, the hunted factions' mechs); the economic module buys, the
// defence module measures the threat to each station, the hunting module
// drives the mechs. Every periodic job counts physics steps: 20 make the
// pirates' second.
#pragma once

#include <memory>
#include <vector>

#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "map/Map.h"

class Building;
class Faction;
class Mech;
class PiratesDefenceModule;
class PiratesEconomicModule;
class PiratesHuntingModule;
class Station;
class Unit;

class PiratesCommander : public PiratesBase {
 public:
  /// Raid value of an enemy refinery and of any other enemy building.
  static constexpr float REFINERY_VALUE = 2.0f;
  static constexpr float BUILDING_VALUE = 0.5f;

  /// A place a pirate mech can be sent to: a hunted zone around its control
  /// point, or the ground around a station. Held by shared pointer, so a mech
  /// whose area left the lists still reads it, as spent (value 0).
  class Area {
   public:
    Area(engine::Vector3 position, float range, float valueRatio)
        : position_(position), range_(range), valueRatio_(valueRatio) {}

    engine::Vector3 position() const { return position_; }
    float range() const { return range_; }
    float valueRatio() const { return valueRatio_; }
    float value() const { return value_; }

    /// A refinery's or another building's raid value, times the area's ratio.
    float GetTargetValue(const Building* building) const;
    void AddValue(const Building* building) { value_ += GetTargetValue(building); }
    void RemoveValue(const Building* building) { value_ -= GetTargetValue(building); }
    void ResetValue() { value_ = 0; }
    void SetValue(float value) { value_ = value; }

   private:
    engine::Vector3 position_;
    float range_ = 0;
    float valueRatio_ = 1;
    float value_ = 0;
  };

  /// Orders areas by value, highest first; equal values compare equal (sort stably).
  struct AreaComperar {
    int Compare(const Area& a, const Area& b) const {
      if (a.value() == b.value()) return 0;
      return a.value() > b.value() ? -1 : 1;
    }
    bool operator()(const std::shared_ptr<Area>& a, const std::shared_ptr<Area>& b) const {
      return Compare(*a, *b) < 0;
    }
  };

  // Parts of the pirates' template.
  PiratesEconomicModule* economicModule = nullptr;
  PiratesHuntingModule* huntingModule = nullptr;
  PiratesDefenceModule* defenceModule = nullptr;
  /// Hunt only the factions on the human player's side.
  bool onlyAlliesMode = false;

  /// The standing stations.
  std::vector<Station*> stations;
  /// World positions, with ground height, of the map's free spots.
  std::vector<engine::Vector3> spots;
  /// The living mechs of the hunted factions.
  std::vector<Mech*> enemies;

  /// A copy of the pirates' template under parent, named like the template.
  static PiratesCommander* Instantiate(const engine::Template& piratesTemplate, engine::Transform* parent);

  /// False when the battle can have no pirates: the map has no spots (or the
  /// template has no faction that can build a station and the pirate mech).
  bool Init(Scenario* scenario) override;
  /// Declares the faction an enemy; unless onlyAlliesMode excludes it, its
  /// buildings become hunting targets and its mechs are tracked.
  void AddEnemy(Faction* enemy) override;
  void AddEnemy(Mech* mech);
  Faction* faction() const override { return faction_; }
  void SetFaction(Faction* value) { faction_ = value; }
  Scenario* scenario() const { return scenario_; }
  Map* map() const { return map_; }

  /// Tracked enemy mechs within range of point (ground plane).
  int GetEnemiesInRange(engine::Vector3 point, float range) const;
  /// The same count, of the enemies whose weapon can hit mech.
  int GetEnemiesInRange(const Mech* mech, engine::Vector3 point, float range) const;
  /// A spot no station holds and the player's side cannot see, chosen
  /// uniformly; false, and location untouched, when there is none.
  bool FindAvailableStationLocation(engine::Vector3& location) const;

 protected:
  void OnDestroy() override;

 private:
  void OnBuildingAdded(Building* building);
  void OnStationDestroyed(Unit* unit);
  void OnEnemyBuildingAdded(Building* building);
  void OnEnemyMechAdded(Mech* mech);
  void OnEnemyDestroyed(Unit* unit);

  /// Cells of the standing stations.
  std::vector<Map::Point> reservedSpots;
  Scenario* scenario_ = nullptr;
  Map* map_ = nullptr;
  Faction* faction_ = nullptr;
  /// The factions whose events the commander follows, to let go of them at its end.
  std::vector<engine::Ref<Faction>> hunted_;
};
