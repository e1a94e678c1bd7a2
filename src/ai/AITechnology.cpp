/*
 * Plans, saves for and orders the bot's research buildings. Perform drives it: while the plan is
 * empty or the builder is not ready it only tries to extend buildOrder; otherwise it works on the
 * head of the list, first pulling missing requirements ahead of it, then paying and handing it to
 * the builder. Enemy sightings arrive as events and fill two masks, which both the choice of the
 * next weapon or platform and GetEffectivity read. Init has to run first, since it sets the masks,
 * the technology tables and the subscription.
 */
#include "ai/AITechnology.h"

#include <algorithm>

#include "ai/AIAnalyser.h"
#include "ai/AIBuilder.h"
#include "ai/AIController.h"
#include "battle/faction/Faction.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"

void AITechnology::Init(AIController* owner) {
  AIModule::Init(owner);
  enemiesWeaponMask_.fill(false);
  enemiesPlatformMask_.fill(false);
  // Slot 0 counts as seen from the start, so the table sums have a column to add before the first
  // enemy mech is detected.
  enemiesWeaponMask_[0] = true;
  enemiesPlatformMask_[0] = true;
  const Faction* f = faction();
  for (int i = 0; i < COUNT; ++i) {
    weapons_[static_cast<size_t>(i)] = f ? f->GetTechnologyByIndex<WeaponTechnology>(i) : nullptr;
    platforms_[static_cast<size_t>(i)] = f ? f->GetTechnologyByIndex<PlatformTechnology>(i) : nullptr;
  }
  if (controller->analyser) {
    subscribed_ = controller->analyser;
    subscribed_->onEnemyDetected.Add(this, &AITechnology::OnEnemyDetected);
  }
}

void AITechnology::OnDestroy() {
  // The analyser remembered in Init is used, not the controller's current one, so the handler
  // leaves the object it was added to.
  if (subscribed_) subscribed_->onEnemyDetected.Remove(this, &AITechnology::OnEnemyDetected);
  subscribed_ = nullptr;
}

void AITechnology::OnEnemyDetected(AIAnalyser*, Unit* unit) {
  const auto* mech = dynamic_cast<const Mech*>(unit);
  if (!mech) return;
  auto mark = [](std::array<bool, COUNT>& mask, int index) {
    // An index outside 0..COUNT-1 is dropped, since it would write past the mask.
    if (index >= 0 && index < COUNT) mask[static_cast<size_t>(index)] = true;
  };
  if (mech->weapon() && mech->weapon()->technology) mark(enemiesWeaponMask_, mech->weapon()->technology->index);
  if (mech->platform() && mech->platform()->technology) mark(enemiesPlatformMask_, mech->platform()->technology->index);
}

// A building counts from the moment it is in the plan or with the builder, which keeps
// CheckForTechnologyImprovement from listing it twice.
bool AITechnology::Planned(const BuildingTechnology* building) const {
  if (std::find(buildOrder.begin(), buildOrder.end(), building) != buildOrder.end()) return true;
  return controller->builder && controller->builder->CheckOrder(building);
}

bool AITechnology::CheckTechnology(const MechTechnology* technology) const {
  const Faction* f = faction();
  // A null technology or a missing faction reads as satisfied, so it never becomes a candidate for
  // research.
  if (!technology || !f) return true;
  for (const BuildingTechnology* r : technology->requirements)
    if (!f->CheckTechnology(r) && !Planned(r)) return false;
  return true;
}

const BuildingTechnology* AITechnology::GetRequireTechnology(const MechTechnology* technology) const {
  const Faction* f = faction();
  if (!technology || !f) return nullptr;
  for (const BuildingTechnology* r : technology->requirements)
    if (!f->CheckTechnology(r) && !Planned(r)) return r;
  return nullptr;
}

namespace {
/// The index with the highest value above 0 among those allowed; 0 when none (the first wins ties).
template <class Value, class Allowed>
int Best(Value value, Allowed allowed) {
  int best = 0;
  float bestValue = 0;
  for (int i = 0; i < AIData::MECH_COMPONENTS_COUNT; ++i) {
    if (!allowed(i)) continue;
    const float v = value(i);
    if (v > bestValue) {
      bestValue = v;
      best = i;
    }
  }
  return best;
}
}  // namespace

void AITechnology::CheckForTechnologyImprovement() {
  AIAnalyser* analyser = controller->analyser;
  if (!analyser) return;
  const auto at = [](auto& list, int i) { return list[static_cast<size_t>(i)]; };
  const auto tableSum = [](const AIAnalyser::Table& table, int row, const std::array<bool, COUNT>& mask) {
    // With slots 0 and 2 marked, a row scores the sum of its columns 0 and 2.
    float sum = 0;
    for (int j = 0; j < COUNT; ++j)
      if (mask[static_cast<size_t>(j)]) sum += table[static_cast<size_t>(row)][static_cast<size_t>(j)];
    return sum;
  };

  // The next weapon: the most effective one, else the one that beats the platforms seen.
  int w = Best([&](int i) { return analyser->GetWeaponEffectivity(i); }, [&](int i) { return at(weapons_, i) != nullptr; });
  // Best also returns 0 when nothing scored above 0, so slot 0 may be empty and has to be checked
  // again.
  bool weaponCandidate = at(weapons_, w) && !CheckTechnology(at(weapons_, w));
  // When the top weapon lacks no building, the second pass ranks just those that still do.
  if (!weaponCandidate) {
    w = Best([&](int i) { return tableSum(AIAnalyser::weaponsEffectivityTable, i, enemiesPlatformMask_); },
             [&](int i) { return at(weapons_, i) && !CheckTechnology(at(weapons_, i)); });
    weaponCandidate = at(weapons_, w) && !CheckTechnology(at(weapons_, w));
  }
  // The next platform, the same way against the weapons seen.
  int p = Best([&](int i) { return analyser->GetPlatformEffectivity(i); },
               [&](int i) { return at(platforms_, i) != nullptr; });
  bool platformCandidate = at(platforms_, p) && !CheckTechnology(at(platforms_, p));
  if (!platformCandidate) {
    p = Best([&](int i) { return tableSum(AIAnalyser::platformsEffectivityTable, i, enemiesWeaponMask_); },
             [&](int i) { return at(platforms_, i) && !CheckTechnology(at(platforms_, i)); });
    platformCandidate = at(platforms_, p) && !CheckTechnology(at(platforms_, p));
  }
  const float wEff = weaponCandidate ? analyser->GetWeaponEffectivity(w) : 0;
  const float pEff = platformCandidate ? analyser->GetPlatformEffectivity(p) : 0;
  // Ties, 0 against 0 included, go to the weapon. If that weapon lacks nothing,
  // GetRequireTechnology returns null and the plan stays as it is.
  const MechTechnology* chosen = pEff > wEff ? static_cast<const MechTechnology*>(at(platforms_, p))
                                             : static_cast<const MechTechnology*>(at(weapons_, w));
  // One call adds at most one building; a later call for the same technology then finds the next
  // one missing.
  if (const BuildingTechnology* missing = GetRequireTechnology(chosen)) buildOrder.push_back(missing);
}

bool AITechnology::CheckBuildingAvaibility(const BuildingTechnology* head) {
  const Faction* f = faction();
  bool ready = true;
  // Each insert goes to the very front, so the last missing requirement leads: a head H needing A
  // and B turns [H] into [B, A, H]. B's own requirements are checked once it is the head on a
  // later turn.
  for (const BuildingTechnology* r : head->requirements) {
    if (f->CheckTechnology(r)) continue;
    ready = false;
    if (controller->builder && controller->builder->CheckOrder(r)) continue;
    auto it = std::find(buildOrder.begin(), buildOrder.end(), r);
    // Removing the old entry first keeps a requirement that was already planned from being listed
    // twice.
    if (it != buildOrder.end()) buildOrder.erase(it);
    buildOrder.insert(buildOrder.begin(), r);
  }
  return ready;
}

int AITechnology::Perform(float) {
  if (!initiated || !(intensity > 0)) return 0;
  Faction* f = faction();
  AIBuilder* builder = controller->builder;
  if (!f || !builder) return 0;
  if (buildOrder.empty() || !builder->isReady()) {
    CheckForTechnologyImprovement();
    return 0;
  }
  const BuildingTechnology* head = buildOrder.front();
  if (!CheckBuildingAvaibility(head)) return 0;
  // A failed payment leaves the head where it is and puts minerals aside, so the building can be
  // tried again on a later turn.
  if (!PayThroughReserve(*f, reservedResources_, head->price)) {
    PutAside(*f, reservedResources_, intensity, reserveIncome);
    return 0;
  }
  builder->AddBuildingOrder(head);
  buildOrder.erase(std::find(buildOrder.begin(), buildOrder.end(), head));
  return 1;
}

float AITechnology::GetEffectivity() {
  int a = 0;
  for (int i = 0; i < COUNT; ++i) {
    if (const auto* t = weapons_[static_cast<size_t>(i)]; t && CheckTechnology(t)) ++a;
    if (const auto* t = platforms_[static_cast<size_t>(i)]; t && CheckTechnology(t)) ++a;
  }
  int b = 0;
  for (int i = 0; i < COUNT; ++i) b += (enemiesWeaponMask_[static_cast<size_t>(i)] ? 1 : 0) +
                                       (enemiesPlatformMask_[static_cast<size_t>(i)] ? 1 : 0);
  // Both masks start with slot 0 set, so b is at least 2 after Init; the floor prevents a division
  // by 0 before it. Three covered technologies against b = 2 give 1.5, so the ratio can exceed 1.
  return static_cast<float>(a) / static_cast<float>(std::max(b, 2));
}

bool AITechnology::Contains(const BuildingTechnology* building) const {
  // At intensity 0 the plan is kept but reads as empty here.
  return intensity > 0 && std::find(buildOrder.begin(), buildOrder.end(), building) != buildOrder.end();
}

void AITechnology::ResetReservedResources() {
  GiveBack(faction(), reservedResources_);
}
