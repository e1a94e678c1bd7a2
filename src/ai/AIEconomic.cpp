/*
 * Counts how many refineries the bot's minerals points still lack and, while the builder holds
 * fewer refinery orders than that, buys one more per turn. Payment goes through the module's
 * reserve, which carries over between turns and grows when a purchase fails. Init must run first,
 * because Perform does nothing without the refinery technology looked up there.
 * GetOptimalMineralsPoint rates the same points to tell where the next refinery fits best.
 */
#include "ai/AIEconomic.h"

#include <algorithm>

#include "ai/AIAnalyser.h"
#include "ai/AIBuilder.h"
#include "ai/AIController.h"
#include "battle/faction/Faction.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/units/Building.h"
#include "map/ControlPoint.h"

void AIEconomic::Init(AIController* owner) {
  AIModule::Init(owner);
  const Faction* f = faction();
  refinery_ = f ? f->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(Building::Type::Refinery)) : nullptr;
}

int AIEconomic::Perform(float) {
  if (!initiated || !(intensity > 0)) return 0;
  Faction* f = faction();
  AIAnalyser* analyser = controller->analyser;
  AIBuilder* builder = controller->builder;
  if (!f || !analyser || !builder || !builder->isReady() || !refinery_) return 0;
  int spots = 0;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    const AIData::KeyPoint* k = analyser->GetKeyPoint(i);
    // Each point is capped on its own, so a surplus on one does not hide a lack on another: with 3
    // wanted, points holding 1 and 4 refineries add 2 and 0.
    if (k->faction() == f && k->mineralsPoint())
      spots += refineriesPerMinerals - std::min(k->refineriesCount(), refineriesPerMinerals);
  }
  if (builder->GetOrdersCount(refinery_) >= spots) return 0;
  if (!PayThroughReserve(*f, reservedResources_, refinery_->price)) {
    PutAside(*f, reservedResources_, intensity, reserveIncome);
    return 0;
  }
  builder->AddBuildingOrder(refinery_);
  return 1;
}

ControlPoint* AIEconomic::GetOptimalMineralsPoint() const {
  const Faction* f = faction();
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  if (!f || !analyser) return nullptr;
  ControlPoint* best = nullptr;
  float bestValue = 0;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    const AIData::KeyPoint* k = analyser->GetKeyPoint(i);
    if (k->faction() != f || k->isSieged() || !k->mineralsPoint() || k->refineriesCount() >= refineriesPerMinerals)
      continue;
    if (analyser->GetEffectivityAtPoint(k->position(), k->range()) < controller->accuracy) continue;
    // With the default limit of 0.75, a rate of 1.0 and two refineries give 0.375. An empty point
    // rates the same as one with a single refinery, and on a tie the earlier point stays.
    const float value = std::min(k->controlPoint->mineralsRate(), mineralsRateLimit) /
                        static_cast<float>(std::max(k->refineriesCount(), 1));
    if (value > bestValue) {
      bestValue = value;
      best = k->controlPoint;
    }
  }
  return best;
}

float AIEconomic::GetEffectivity() {
  const Faction* f = faction();
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  if (!f || !analyser) return 0;
  int standing = 0, wanted = 0;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    const AIData::KeyPoint* k = analyser->GetKeyPoint(i);
    if (k->faction() != f || !k->mineralsPoint()) continue;
    standing += k->refineriesCount();
    wanted += refineriesPerMinerals;
  }
  // Four refineries on two points that want 3 each give about 0.67; surplus refineries can push
  // the result past 1.
  return wanted > 0 ? static_cast<float>(standing) / static_cast<float>(wanted) : 0;
}

void AIEconomic::ResetReserve() {
  GiveBack(faction(), reservedResources_);
}
