/*
 * Works on one mech order at a time: an idle factory looks for one on its ticks, then advances it
 * on every physics step until it finishes, is cancelled or the factory is destroyed.
 */
#include "battle/units/Factory.h"

#include "battle/faction/Faction.h"

void Factory::Start() { RandomizeTick(20); }

void Factory::FixedUpdate() {
  if (!initiated()) return;
  if (mechOrder_) {
    // The order's own update announces a finished order, whose listener spawns the mech.
    if (mechOrder_->Update(engine::Time::deltaTime())) mechOrder_ = nullptr;
    return;
  }
  if (!GetTick(DELAY) || !faction() || !faction()->orderManager) return;
  FactionOrderManager::MechOrder* order = faction()->orderManager->GetAvailableMechOrder(constructionKind);
  if (!order) return;
  mechOrder_ = order;
  order->factory = this;
  order->canceledCallback = [this](FactionOrderManager::MechOrder* canceled) {
    // The comparison keeps a late cancellation of an earlier order from dropping the current one.
    if (mechOrder_ == canceled) mechOrder_ = nullptr;
  };
}

void Factory::Destroy() {
  if (mechOrder_) {
    mechOrder_->Stop();
    mechOrder_ = nullptr;
  }
  Building::Destroy();
}
