/*
 * Runs the bot's war production turn by turn: Perform buys at most one building from the list,
 * then orders a mech or lists the building that production lacks, then looks for an upgrade. These
 * steps share one reserve and draw on it in that order, and a turn in which any of them could not
 * pay adds to it once. A building listed in the later steps is bought on the next turn at the
 * earliest, because the list is read first. The list of factories is kept up to date by events
 * that Init and OnBuildingAdded hook and OnDestroy unhooks.
 */
#include "ai/AIMilitary.h"

#include <algorithm>
#include <array>

#include "ai/AIAnalyser.h"
#include "ai/AIBuilder.h"
#include "ai/AIController.h"
#include "ai/AITechnology.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/units/Building.h"
#include "battle/units/Factory.h"
#include "battle/units/MechComponent.h"

void AIMilitary::Init(AIController* owner) {
  AIModule::Init(owner);
  Faction* f = faction();
  if (!f) return;
  auto building = [f](Building::Type type) {
    return f->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(type));
  };
  airport_ = building(Building::Type::Airport);
  factory_ = building(Building::Type::Factory);
  depot_ = building(Building::Type::Depot);
  armory_ = building(Building::Type::Armory);
  // Remembered separately so that OnDestroy unhooks from this same faction, whatever faction()
  // returns by then.
  subscribed_ = f;
  f->onBuildingAdded.Add(this, &AIMilitary::OnBuildingAdded);
}

void AIMilitary::OnDestroy() {
  if (subscribed_) subscribed_->onBuildingAdded.Remove(this, &AIMilitary::OnBuildingAdded);
  subscribed_ = nullptr;
  // The factories may outlive this module, so its handler comes off each one before the list is
  // forgotten; otherwise a later destruction would call into a dead object.
  for (Factory* factory : factories) factory->onDestroyed.Remove(this, &AIMilitary::OnFactoryDestroyed);
  factories.clear();
}

void AIMilitary::OnBuildingAdded(Building* building) {
  auto* factory = dynamic_cast<Factory*>(building);
  // The cast gives null for a building that is not a factory. A factory already listed is skipped,
  // so its destruction handler is hooked once.
  if (!factory || std::find(factories.begin(), factories.end(), factory) != factories.end()) return;
  factories.push_back(factory);
  factory->onDestroyed.Add(this, &AIMilitary::OnFactoryDestroyed);
}

void AIMilitary::OnFactoryDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &AIMilitary::OnFactoryDestroyed);
  auto it = std::find(factories.begin(), factories.end(), unit);
  if (it != factories.end()) factories.erase(it);
}

float AIMilitary::GetEffectivity() {
  const Faction* f = faction();
  if (!f || f->maxSupply <= 0) return 0;
  return static_cast<float>(f->supply()) / static_cast<float>(f->maxSupply);
}

// Refuses a technology that is already listed, planned or ordered, which lets Perform call Append
// every turn without piling up copies.
bool AIMilitary::CheckBuilding(const BuildingTechnology* building) const {
  const Faction* f = faction();
  if (!building || !f) return false;
  if (std::find(buildOrder.begin(), buildOrder.end(), building) != buildOrder.end()) return false;
  if (controller->technology && controller->technology->Contains(building)) return false;
  if (controller->builder && controller->builder->CheckOrder(building)) return false;
  return f->IsTechnologyAvailable(building);
}

void AIMilitary::Append(const BuildingTechnology* building) {
  if (CheckBuilding(building)) buildOrder.push_back(building);
}

int AIMilitary::Perform(float) {
  if (!initiated || !(intensity > 0)) return 0;
  Faction* f = faction();
  AIBuilder* builder = controller->builder;
  if (!f || !builder || !f->orderManager) return 0;
  bool shortOfMinerals = false;
  int result = 0;

  // 1. One building from the list.
  if (!buildOrder.empty() && builder->isReady()) {
    // Only the head is tried, so an expensive one holds back those behind it. It leaves the list
    // after the payment, and a failed turn tries it again.
    const BuildingTechnology* head = buildOrder.front();
    if (PayThroughReserve(*f, reservedResources_, head->price)) {
      builder->AddBuildingOrder(head);
      buildOrder.erase(buildOrder.begin());
      result = 1;
    } else {
      shortOfMinerals = true;
    }
  }

  // 2. Production.
  if (!factories.empty()) {
    Mech::Info design;
    if (f->availableSupply() <= 0) {
      // At the maximum supply nothing is listed, and the bot orders no mechs until some supply is
      // free again.
      if (f->supply() < f->maxSupply) Append(depot_);
    } else if (f->orderManager->isMeshOrderAvailable() && GetOptimalMech(design)) {
      if (design.supply > f->availableSupply()) {
        // The design does not fit the free supply: ordering it would pass the cap, so more
        // supply comes first, while a depot can still raise the limit.
        if (f->supply() < f->maxSupply && f->supplyLimit() < f->maxSupply) Append(depot_);
      } else if (GetWaitingMechOrders(design.kind) > GetAvailableFactoriesByKind(design.kind)) {
        // More orders wait than there are factories of that kind, so capacity is what is missing.
        // With one factory, one waiting order still lets another mech be ordered, while two ask
        // for a building instead.
        Append(design.kind == Unit::Kind::Air ? airport_ : factory_);
      } else if (PayThroughReserve(*f, reservedResources_, design.price)) {
        f->orderManager->AddMechOrder(design);
      } else {
        shortOfMinerals = true;
      }
    }
  } else {
    Append(factory_);
  }

  // 3. Upgrades.
  if (armory_ && f->upgradeManager) {
    if (!f->upgradeManager->armories().empty()) {
      // A new upgrade starts only when none is active, so this module runs one line at a time.
      if (f->upgradeManager->activeUpgrades().empty())
        if (FactionUpgradeManager::Upgrade* upgrade = GetOptimalUpgrade()) {
          if (PayThroughReserve(*f, reservedResources_, upgrade->price()))
            f->upgradeManager->StartUpgrade(upgrade);
          else
            shortOfMinerals = true;
        }
    } else if (GetEffectivity() > armorySupplyRate) {
      // With the default rate of 0.4 and a maximum supply of 100, 41 supply in use is enough and
      // 40 is not.
      Append(armory_);
    }
  }

  // 4. A turn that could not pay sets minerals aside.
  if (shortOfMinerals) PutAside(*f, reservedResources_, intensity, reserveIncome);
  return result;
}

// Chooses platform and weapon independently of each other. Each candidate's effectivity is lowered
// by the share of the maximum supply that known mechs and pending orders already put into that
// part, which spreads production over several designs. The design is written only when both parts
// were found.
bool AIMilitary::GetOptimalMech(Mech::Info& design) const {
  const Faction* f = faction();
  AIAnalyser* analyser = controller->analyser;
  AITechnology* technology = controller->technology;
  if (!f || !analyser || !technology) return false;
  constexpr int COUNT = AIData::MECH_COMPONENTS_COUNT;
  std::array<float, COUNT> platformRate{}, weaponRate{};
  auto add = [&](int platform, int weapon, int supply) {
    // A design takes at least one supply; one that fills more than the whole cap counts as filling it.
    const int q = std::max(f->maxSupply / std::max(supply, 1), 1);
    // With a maximum supply of 100, a design of 8 supply fits 12 times by integer division, so
    // each such mech adds 1/12 to the rates of its platform and its weapon.
    const float share = 1.0f / static_cast<float>(q);
    if (platform >= 0 && platform < COUNT) platformRate[static_cast<size_t>(platform)] += share;
    if (weapon >= 0 && weapon < COUNT) weaponRate[static_cast<size_t>(weapon)] += share;
  };
  for (const Mech* m : analyser->mechs) {
    // An index of -1 marks a missing part or technology, which the range checks in add then skip.
    const int platform = m->platform() && m->platform()->technology ? m->platform()->technology->index : -1;
    const int weapon = m->weapon() && m->weapon()->technology ? m->weapon()->technology->index : -1;
    add(platform, weapon, m->supply);
  }
  if (f->orderManager)
    for (const auto* order : f->orderManager->mechsOrders()) add(order->platform, order->weapon, order->supply);

  auto pick = [&](const auto& technologies, const std::array<float, COUNT>& rate, auto effectivity) {
    int best = -1;
    float bestValue = -1;
    for (int i = 0; i < COUNT; ++i) {
      const auto* t = technologies[static_cast<size_t>(i)];
      if (!t || !f->IsTechnologyAvailable(static_cast<const MechTechnology*>(t))) continue;
      float e = effectivity(i);
      // A rate of 0.25 turns an effectivity of 0.8 into 0.6. The clamp stops at a rate of 1, where
      // the value becomes 0 instead of changing sign; since bestValue starts at -1, a part worth 0
      // can still be picked.
      e -= e * std::clamp(rate[static_cast<size_t>(i)], 0.0f, 1.0f);
      if (e > bestValue) {
        bestValue = e;
        best = i;
      }
    }
    return best;
  };
  const int platform = pick(technology->platformsTechnologies(), platformRate,
                            [&](int i) { return analyser->GetPlatformEffectivity(i); });
  const int weapon = pick(technology->weaponsTechnologies(), weaponRate,
                          [&](int i) { return analyser->GetWeaponEffectivity(i); });
  if (platform < 0 || weapon < 0) return false;
  design.Init(f, technology->platformsTechnologies()[static_cast<size_t>(platform)],
              technology->weaponsTechnologies()[static_cast<size_t>(weapon)]);
  return true;
}

int AIMilitary::GetWaitingMechOrders(Unit::Kind kind) const {
  const Faction* f = faction();
  if (!f || !f->orderManager) return 0;
  int count = 0;
  for (const auto* order : f->orderManager->mechsOrders())
    if (order->kind == kind && !order->factory) ++count;
  return count;
}

int AIMilitary::GetAvailableFactoriesByKind(Unit::Kind kind) const {
  // Buildings on order count as if they stood, so the comparison in Perform already reckons with
  // capacity that is on its way.
  int count = controller->builder ? controller->builder->GetOrdersCount(kind == Unit::Kind::Air ? airport_ : factory_) : 0;
  for (const Factory* factory : factories)
    if (factory->constructionKind == kind) ++count;
  return count;
}

FactionUpgradeManager::Upgrade* AIMilitary::GetOptimalUpgrade() const {
  Faction* f = faction();
  if (!f || !f->upgradeManager) return nullptr;
  FactionUpgradeManager::Upgrade* best = nullptr;
  // On equal levels the first line found stays. The result points at the manager's own element, so
  // it is valid only as long as that element is.
  for (auto& upgrade : f->upgradeManager->upgrades)
    if (!upgrade.completed() && (!best || upgrade.level < best->level)) best = &upgrade;
  return best;
}
