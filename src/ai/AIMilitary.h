// The bot's war production: keeps a factory running on the design that pays best
// against the enemies it knows (less what it already fields), adds factories or
// airports when orders wait for them, depots when supply runs out, an armory once
// the army is large enough, then damage and armour upgrades, lowest level first.
#pragma once

#include <vector>

#include "ai/AIModule.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/units/Mech.h"
#include "battle/units/Unit.h"

class Building;
class BuildingTechnology;
class Factory;

class AIMilitary : public AIModule {
 public:
  /// 0 switches the module off; set by the tactic control and the opening.
  float intensity = 1;
  /// Minerals set aside per failed turn at intensity 1.
  int reserveIncome = 10;
  /// Share of the maximum supply the army must pass before an armory is wanted.
  float armorySupplyRate = 0.4f;
  /// The bot's living factories and airports.
  std::vector<Factory*> factories;
  /// Production buildings to order, head first.
  std::vector<const BuildingTechnology*> buildOrder;

  void Init(AIController* owner) override;
  /// 1 when it bought a building from its list this turn (mech orders and upgrades count 0).
  int Perform(float deltaTime) override;
  /// Supply used over the maximum supply.
  float GetEffectivity() override;

  /// The design that pays best; false when no platform or weapon can be built.
  bool GetOptimalMech(Mech::Info& design) const;
  /// Mech orders of that kind no factory has taken.
  int GetWaitingMechOrders(Unit::Kind kind) const;
  /// Factories of that kind standing or ordered.
  int GetAvailableFactoriesByKind(Unit::Kind kind) const;
  /// The technology may go on the list: it exists, is not listed, planned by research or ordered, and can be built.
  bool CheckBuilding(const BuildingTechnology* building) const;
  /// The unfinished upgrade line of the lowest level; null when all are done.
  FactionUpgradeManager::Upgrade* GetOptimalUpgrade() const;

  int reservedResources() const { return reservedResources_; }

 protected:
  void OnDestroy() override;

 private:
  void OnBuildingAdded(Building* building);
  void OnFactoryDestroyed(Unit* unit);
  void Append(const BuildingTechnology* building);

  int reservedResources_ = 0;
  const BuildingTechnology* airport_ = nullptr;
  const BuildingTechnology* factory_ = nullptr;
  const BuildingTechnology* depot_ = nullptr;
  const BuildingTechnology* armory_ = nullptr;
  Faction* subscribed_ = nullptr;
};
