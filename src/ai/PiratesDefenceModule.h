// How threatened each pirate building is: an area around every one of them
// whose value, refreshed every second, counts the enemy mechs near it.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "ai/PiratesCommander.h"
#include "ai/PiratesCommanderModule.h"

class Building;
class Unit;

class PiratesDefenceModule : public PiratesCommanderModule {
 public:
  using Area = PiratesCommander::Area;

  /// Radius of a building's area.
  float defenceRange = 6;
  /// One per standing pirate building, in the order they were built.
  std::vector<std::shared_ptr<Area>> areas;

  void Init(PiratesCommander* owner) override;
  /// Every area's value := the tracked enemy mechs within its range.
  void Step();
  /// The area of a standing pirate building; null for any other.
  std::shared_ptr<Area> GetArea(const Building* building) const;

 protected:
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void OnBuildingAdded(Building* building);
  void OnBuildingDestroyed(Unit* unit);

  /// Looked up only: its order changes from run to run.
  std::unordered_map<const Building*, std::shared_ptr<Area>> areasMap;
  /// The buildings with areas, in building order, to let go of them at the end.
  std::vector<Building*> buildings_;
};
