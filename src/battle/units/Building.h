// A building of a faction: a unit that stands on the map's building grid, with
// a status bar, a view in its owner's colours, a fog-of-war observer and paid
// repair. The kinds (factory, armory, depot, station, refinery, turret,
// laboratory) give it its job; the job waits until the building is initiated.
#pragma once

#include "battle/units/Unit.h"

class BuildingContainer;
class BuildingRepairController;
class BuildingTechnology;
class FogOfWarObserver;
class UnitModelView;
class UnitStatusBarView;

class Building : public Unit {
 public:
  /// The index of a building template in the constructor's list and of its technology.
  enum class Type : int {
    Refinery = 0,
    Factory = 1,
    Depot = 2,
    Armory = 3,
    TracksLab = 4,
    CannonLab = 5,
    Turret = 6,
    Airport = 7,
    MechLab = 8,
    RocketLab = 9,
    LaserLab = 10,
  };
  static constexpr int TYPES_COUNT = 11;

  // Pieces of the template; any of the presentation may be missing.
  UnitModelView* view = nullptr;
  BuildingRepairController* repairController = nullptr;
  const engine::Template* explosionEffect = nullptr;
  FogOfWarObserver* observer = nullptr;
  const engine::Template* statusBarPrefab = nullptr;
  engine::Vector3 statusBarOffset{0, 2, 0};
  float statusRectSize = 2;
  /// What the building is; gives its health, price, build time and requirements.
  const BuildingTechnology* technology = nullptr;

  /// The map zone the building was placed in (Map::NULL_ZONE without a map).
  int zone() const { return zone_; }
  UnitStatusBarView* statusBar() const { return statusBar_; }

  /// Starts a paid repair unless one is running.
  void Repair();
  bool isRepairing() const;

  void SetSelect(bool value) override;
  /// Immediate construction: the building stands and joins its faction at once.
  void Init(Faction* faction) override;
  void Mark(float time) override;
  void Remove() override;
  void Explose() override;
  void OnHealthUpdated() override;
  void SetVisible(bool value) override;
  /// Construction in a crate: the building joins its faction when the crate has opened.
  virtual void Init(Faction* faction, BuildingContainer* container);

 private:
  /// What both constructions share before the building becomes a unit.
  void Prepare(Faction* faction, bool hideView);
  /// The building becomes a unit of the faction and starts watching the fog.
  void Complete(Faction* faction);

  int zone_ = -1;
  UnitStatusBarView* statusBar_ = nullptr;
};
