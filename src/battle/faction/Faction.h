// One participant of a battle: its minerals, its supply, the live lists of its
// units, targets, enemies and control points, and events for every change of
// them, so that the interface, the statistics and the bots follow without polling.
// A faction does nothing by itself; everything happens in calls from others.
//
// battle/faction may use battle/units (the units it owns and builds),
// battle/technology (its tree and upgrade tables), battle/scenario (a
// controller reports to the scenario) and the map.
#pragma once

#include <string>
#include <vector>

#include "battle/faction/FactionOrderManager.h"
#include "battle/units/Unit.h"
#include "battle/units/WeaponKind.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

class Building;
class BuildingTechnology;
class ControlPoint;
class FactionConstructor;
class FactionStatictics;
class FactionUpgradeManager;
class Mech;
class MechTechnology;
class Technology;
class TechnologyTree;
class WeaponTechnology;

class Faction : public engine::Component {
 public:
  /// The id that stands for no faction.
  static constexpr int NONE = -1;
  static constexpr int MAX_RESOURCES_VALUE = 9999;

  /// Minerals earned by Income, with the amount given (even the part the cap cut off).
  engine::Event<int> onResourcesAdded;
  /// Any change of resources, with the new value.
  engine::Event<int> onResourcesUpdated;
  /// Any change of mech, reserved or depot supply: (supply, supply limit).
  engine::Event<int, int> onSupplyUpdated;
  engine::Event<Unit*> onUnitAdded;
  engine::Event<Building*> onBuildingAdded;
  engine::Event<Mech*> onMechAdded;
  engine::Event<Mech*> onMechDestroyed;
  engine::Event<Unit*> onTargetAdded;
  engine::Event<ControlPoint*> onControlPointAdded;
  engine::Event<ControlPoint*> onControlPointRemoved;

  // Sub-components of the faction template; any may be missing.
  FactionOrderManager* orderManager = nullptr;
  FactionUpgradeManager* upgradeManager = nullptr;
  FactionConstructor* constructor = nullptr;
  FactionStatictics* statictics = nullptr;
  const TechnologyTree* technologyTree = nullptr;

  /// Index among the faction templates and into every per-faction colour array.
  int id = 0;
  engine::Color colorScheme = engine::Color::white();
  /// Only invaders challenge and capture control points.
  bool invader = false;
  /// Supply the faction has without depots.
  int basedSupply = 5;
  /// Hard cap of the supply limit.
  int maxSupply = 20;
  /// Filled by the faction's controller at the start of the battle.
  std::vector<const Technology*> availableTechnologies;

  /// A copy of a faction template under parent, named exactly like the template.
  static Faction* Instantiate(const engine::Template& factionTemplate, engine::Transform* parent);

  /// Starts a battle participant on its control point.
  void Init(ControlPoint* controlPoint, int defaultResources, bool ally);
  void Init(int defaultResources, bool ally);

  int resources() const { return resources_; }
  bool ally() const { return ally_; }
  int supply() const { return mechsSupply + reservedSupply; }
  int supplyLimit() const;
  /// Negative when depots were lost below what the army already takes.
  int availableSupply() const { return supplyLimit() - mechsSupply - reservedSupply; }
  /// Localisation tag of the faction's description.
  std::string description() const { return name() + "Description"; }

  const std::vector<Faction*>& enemies() const { return enemies_; }
  const std::vector<Unit*>& units() const { return units_; }
  const std::vector<Unit*>& targets() const { return targets_; }
  ControlPoint* mainControlPoint() const { return mainControlPoint_; }
  /// Moves the faction's home, when it has lost the point it started on.
  void SetMainControlPoint(ControlPoint* controlPoint) { mainControlPoint_ = controlPoint; }
  const std::vector<ControlPoint*>& controlPoints() const { return controlPoints_; }
  const std::vector<int>& zones() const { return zones_; }

  // --- minerals ---
  /// Sets resources clamped to [0, MAX_RESOURCES_VALUE].
  void SetResources(int value);
  /// Pays value when the faction can afford it; otherwise changes nothing and returns false.
  bool Payment(int value);
  bool CheckPayment(int value) const { return resources_ >= value; }
  /// Gives back a cancelled price; not counted as income.
  void Refund(int value) { SetResources(resources_ + value); }
  /// Minerals delivered; the only source of onResourcesAdded.
  void Income(int value);

  // --- supply ---
  void AddDepotsSupply(int value);
  void RemoveDepotsSupply(int value);

  // --- units and targets ---
  void AddUnit(Unit* unit);
  /// Makes faction an enemy of this one (this direction only); its units become targets.
  void AddEnemy(Faction* faction);
  bool IsEnemy(const Faction* faction) const;
  bool IsEnemy(const Unit* unit) const;
  bool IsAlly(const Faction* faction) const { return faction == this || !IsEnemy(faction); }
  /// The shared target choice of turrets and mechs (who keep their target as a UnitRef
  /// and pass what it reads now). The current target wins every tie
  /// and is kept, untested for range and kind, when no other target beats its priority.
  Unit* FindTarget(engine::Vector3 position, float range, WeaponKind weaponKind, Unit* target) const;
  static bool CheckTarget(WeaponKind weaponKind, Unit::Kind unitKind);

  // --- control points ---
  /// Called by the point when it passes to this faction; a point it already holds is not listed again.
  void AddControlPoint(ControlPoint* controlPoint);

  // --- technologies ---
  bool IsTechnologyAvailable(const Technology* technology) const;
  /// Some building of the faction stands with that technology.
  bool CheckTechnology(const BuildingTechnology* technology) const;
  bool IsTechnologyAvailable(const BuildingTechnology* technology) const;
  bool IsTechnologyAvailable(const MechTechnology* technology) const;
  /// Append the failing requirements not yet listed; true when the list is empty afterwards.
  bool IsTechnologyAvailable(const BuildingTechnology* technology, std::vector<const BuildingTechnology*>& list) const;
  bool IsTechnologyAvailable(const MechTechnology* technology, std::vector<const BuildingTechnology*>& list) const;
  /// The mech requirements first; the platform kind's own requirement only once those are met.
  bool IsTechnologyAvailable(const WeaponTechnology* technology, Unit::Kind kind,
                             std::vector<const BuildingTechnology*>& list) const;

  /// The first available technology of class T (or derived) with that index; null when none.
  template <class T>
  const T* GetTechnologyByIndex(int index) const {
    for (const Technology* technology : availableTechnologies)
      if (const T* t = dynamic_cast<const T*>(technology))
        if (t->index == index) return t;
    return nullptr;
  }

 private:
  void OnMechOrderAdded(FactionOrderManager::MechOrder* order);
  void OnMechOrderCanceled(FactionOrderManager::MechOrder* order);
  void OnMechOrderCompleted(FactionOrderManager::MechOrder* order);
  void OnUnitDestroyed(Unit* unit);
  void OnEnemyUnitAdded(Unit* unit);
  void AddTarget(Unit* unit);
  void OnTargetDestroyed(Unit* unit);
  void OnControlPointFactionUpdated(ControlPoint* point, Faction* owner);
  void RaiseSupplyUpdated() { onSupplyUpdated(supply(), supplyLimit()); }
  bool AddMissingRequirement(const BuildingTechnology* requirement, std::vector<const BuildingTechnology*>& list) const;

  int resources_ = 100;
  bool ally_ = false;
  std::vector<Faction*> enemies_;
  std::vector<Unit*> units_;
  std::vector<Unit*> targets_;
  ControlPoint* mainControlPoint_ = nullptr;
  std::vector<ControlPoint*> controlPoints_;
  std::vector<int> zones_;
  int depotsSupply = 0;
  int mechsSupply = 0;
  int reservedSupply = 0;
};
