/*
 * activeUpgrade_ is the whole state: while null the armory polls for work, and once set it
 * advances that upgrade until Update returns true, the upgrade is canceled or the armory is
 * destroyed.
 */
#include "battle/units/Armory.h"

#include "battle/faction/Faction.h"

void Armory::Start() { RandomizeTick(20); }

void Armory::FixedUpdate() {
  if (!initiated()) return;
  if (!activeUpgrade_) {
    if (!GetTick(DELAY) || !faction() || !faction()->upgradeManager) return;
    FactionUpgradeManager::Upgrade* upgrade = faction()->upgradeManager->GetAvailableUpgrade();
    if (!upgrade) return;
    activeUpgrade_ = upgrade;
    upgrade->Start(this, [this](FactionUpgradeManager::Upgrade* canceled) {
      if (activeUpgrade_ == canceled) activeUpgrade_ = nullptr;
    });
    return;
  }
  if (activeUpgrade_->Update(engine::Time::deltaTime())) activeUpgrade_ = nullptr;
}

void Armory::Destroy() {
  if (activeUpgrade_) {
    // Cleared before Abort, so the cancel callback, if it runs, matches nothing.
    FactionUpgradeManager::Upgrade* upgrade = activeUpgrade_;
    activeUpgrade_ = nullptr;
    upgrade->Abort();
  }
  Building::Destroy();
}
