/*
 * Links a module to its controller, through which it reaches the map and the faction, and holds
 * the shared arithmetic for saving minerals in a reserve that the caller keeps and passes by
 * reference.
 */
#include "ai/AIModule.h"

#include "ai/AIController.h"
#include "battle/faction/Faction.h"
#include "engine/core/math.h"

Map* AIModule::map() const { return controller ? controller->map() : nullptr; }
Faction* AIModule::faction() const { return controller ? controller->faction() : nullptr; }

void AIModule::Init(AIController* owner) {
  controller = owner;
  initiated = true;
}

int AIModule::Perform(float) { return 0; }
void AIModule::Release() { initiated = false; }
float AIModule::GetEffectivity() { return 0; }

bool AIModule::PayThroughReserve(Faction& faction, int& reserved, int price) {
  if (reserved >= price) {
    reserved -= price;
    return true;
  }
  // With 30 reserved and a price of 100 the faction is asked for 70; if it refuses, the 30 stay
  // for a later turn.
  if (faction.Payment(price - reserved)) {
    reserved = 0;
    return true;
  }
  return false;
}

void AIModule::PutAside(Faction& faction, int& reserved, float intensity, int income) {
  const int r = engine::Mathf::RoundToInt(intensity * static_cast<float>(income));
  if (r > 0 && faction.Payment(r)) reserved += r;
}

void AIModule::GiveBack(Faction* faction, int& reserved) {
  if (reserved <= 0) return;
  if (faction) faction->Refund(reserved);
  reserved = 0;
}
