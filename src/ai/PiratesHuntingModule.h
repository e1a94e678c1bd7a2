// Where each pirate mech goes and what it attacks. The hunted factions'
// buildings make one hunting area per zone, worth more for refineries and on
// low ground; every second physics step one mech slot is visited: its mech
// walks to its area, attacks the best target there (drones first, then mechs,
// then buildings, damaged ones sooner), steps aside out of the enemies' reach
// when it is being hurt, and picks a new area (a threatened station first,
// else the least guarded hunting area) when its own is spent.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "ai/PiratesCommander.h"
#include "ai/PiratesCommanderModule.h"
#include "engine/core/math.h"

class Building;
class Mech;
class Unit;

class PiratesHuntingModule : public PiratesCommanderModule {
 public:
  using Area = PiratesCommander::Area;

  /// Value ratio of a zone whose control point stands on low ground.
  static constexpr float LOW_GROUND_BONUS = 2.0f;
  static constexpr float DRONE_PRIORITY = 3.0f;
  static constexpr float BUILDING_PRIOPITY = 1.0f;
  static constexpr float MECH_PRIORITY = 2.0f;
  /// Spacing of the candidate points of an attack position.
  static constexpr float GRID_SELL_SIZE = 0.5f;
  /// Physics steps per mech slot visit.
  static constexpr int DELAY = 2;

  /// The pirates' living mechs.
  std::vector<Mech*> meshs;
  /// The hunting areas, highest value first.
  std::vector<std::shared_ptr<Area>> areas;

  void Init(PiratesCommander* owner) override;
  /// An enemy building becomes a hunting target of its zone (turrets and
  /// buildings outside every zone do not).
  void AddTarget(Building* building);
  /// Visits the next of maxSupply mech slots; false when the slot holds no mech.
  bool Step();

  /// 0 without a target or when the mech's weapon cannot hit it; else the
  /// target's damage (1 - health rate) plus its kind's priority.
  float GetAttackPriority(const Mech* mech, const Unit* target) const;
  /// The mech's current target, or a target of the pirates within range of
  /// point that scores strictly higher; null when there is neither.
  Unit* FindTarget(const Mech* mech, engine::Vector3 point, float range) const;
  /// A threatened station's area first, else the least guarded hunting area.
  std::shared_ptr<Area> FindArea(const Mech* mech) const;
  std::shared_ptr<Area> FindDefenceArea() const;
  std::shared_ptr<Area> FindHuntingArea(const Mech* mech) const;
  /// Tracked enemy mechs whose reach covers point (ground plane).
  int GetDangersCount(engine::Vector3 point) const;
  /// Of the grid points around the mech within its weapon's range of the
  /// target, the first one in reach of the fewest enemies; the mech's own
  /// position when none beats standing where it is.
  engine::Vector3 GetOptimalAttackPoint(const Mech* mech, const Unit* target) const;

  /// The hunting area of a zone; null when the zone has none.
  std::shared_ptr<Area> GetZoneArea(int zone) const;
  /// The area the mech is working; null when it has none or is not a pirate mech.
  std::shared_ptr<Area> GetMechArea(const Mech* mech) const;
  /// Hits the mech took since it last stepped aside.
  int GetHits(const Mech* mech) const;

 protected:
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void OnMechAdded(Mech* mech);
  void OnMechAttacked(Mech* mech, Unit* source);
  void OnMechDestroyed(Unit* unit);
  void OnTargetDestroyed(Unit* unit);
  void SortAreas();

  // Looked up only, never walked: their order changes from run to run.
  std::unordered_map<int, std::shared_ptr<Area>> areasMap;
  PiratesCommander::AreaComperar areaComperar;
  std::unordered_map<const Mech*, std::shared_ptr<Area>> areasTables;
  std::unordered_map<const Mech*, int> hitsTable;
  int mechIndex = 0;
  /// The hunted buildings, in the order they became targets, to let go of them at the end.
  std::vector<Building*> targets_;
};
