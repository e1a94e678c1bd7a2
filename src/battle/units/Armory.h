// Armories research the faction's upgrades: an idle armory takes the first
// started upgrade that no armory works on and advances it each physics step.
#pragma once

#include "battle/units/Building.h"
#include "battle/faction/FactionUpgradeManager.h"

class Armory : public Building {
 public:
  static constexpr int DELAY = 5;

  FactionUpgradeManager::Upgrade* activeUpgrade() const { return activeUpgrade_; }

  /// The upgrade in research loses its timer and waits for another armory.
  void Destroy() override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  FactionUpgradeManager::Upgrade* activeUpgrade_ = nullptr;
};
