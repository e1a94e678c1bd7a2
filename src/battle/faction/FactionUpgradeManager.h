// A faction's two lines of unit upgrades, damage and armour, the upgrades started
// and not yet finished, and the faction's armories.
//
// The research is done by armories: an idle armory takes GetAvailableUpgrade(),
// claims it with Start, advances it with Update each physics step and calls
// Abort when it is destroyed while working. Callers pay the level's price before
// StartUpgrade and refund it themselves when they cancel.
#pragma once

#include <functional>
#include <vector>

#include "battle/technology/UnitUpgradeData.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

class Armory;
class Building;
class Faction;
class Unit;

class FactionUpgradeManager : public engine::Component {
 public:
  class Upgrade {
   public:
    enum class Type : int { Damage = 0, Armor = 1 };
    using Callback = std::function<void(Upgrade*)>;

    Type type = Type::Damage;
    /// The line's levels; a line without data has nothing to buy.
    const UnitUpgradeData* data = nullptr;
    /// Levels bought so far.
    int level = 0;

    /// Seconds of research left for the current level; 0 when not running.
    float timer() const { return timer_; }
    /// The armory working on it, or null.
    Armory* armory() const { return armory_; }
    /// Every level bought.
    bool completed() const;
    /// Started and not finished, whether or not an armory works on it.
    bool processing() const { return timer_ > 0; }
    /// 1 - timer / level time while running, else 0.
    float progress() const;
    /// The next level's price; read only while the line is not completed.
    int price() const;

    /// Takes the manager's handlers and starts the current level's timer.
    void Init(Callback updatedCallback, Callback completedCallback, Callback abortCallback);
    /// An armory takes the upgrade.
    void Start(Armory* armory, Callback canceledCallback);
    /// Counts the research down; true when there is nothing more to do for the armory.
    bool Update(float deltaTime);
    /// Tells the working armory, then clears; the level stays.
    void Cancel();
    /// The working armory was lost: tells the manager, then clears; the level stays.
    void Abort();
    void Release() { Clear(); }

   private:
    /// Stops the research; keeps the level and the abort handler.
    void Clear();

    float timer_ = 0;
    Armory* armory_ = nullptr;
    Callback completedCallback_;
    Callback updatedCallback_;
    Callback canceledCallback_;
    Callback abortCallback_;
  };

  /// An armory advanced an upgrade that has not finished.
  engine::Event<Upgrade*> onUpgradeUpdated;
  /// An upgrade reached its next level (already counted in level).
  engine::Event<Upgrade*> onUpgradeCompleted;
  /// The armory working on an upgrade was destroyed.
  engine::Event<Upgrade*> onUpgradeAborted;
  engine::Event<FactionUpgradeManager*> onArmoriesListUpdated;

  /// The upgrade lines; position = Upgrade::Type value. Not resized once Init has run.
  std::vector<Upgrade> upgrades;

  /// Which of the faction's buildings are armories. Left empty, the Armory script
  /// kind decides; set, it decides instead (tests stand in armories with it).
  std::function<Armory*(Building*)> armoryOf;

  FactionUpgradeManager();
  ~FactionUpgradeManager() override;

 protected:
  void OnDestroy() override;

 public:

  /// The faction's living armories, in order of joining.
  const std::vector<Armory*>& armories() const { return armories_; }
  /// Started and not yet finished, cancelled or aborted, in start order.
  const std::vector<Upgrade*>& activeUpgrades() const { return activeUpgrades_; }

  /// Follows the faction's buildings for its armories. Called by Faction::Init.
  void Init(Faction& faction);

  /// The line at that position; null when there is none.
  Upgrade* GetUpgrade(int index);
  Upgrade* GetUpgrade(Upgrade::Type type) { return GetUpgrade(static_cast<int>(type)); }
  /// Starts the line's current level; nothing when it is completed or already active.
  void StartUpgrade(Upgrade* upgrade);
  void StartUpgrade(Upgrade::Type type) { StartUpgrade(GetUpgrade(type)); }
  /// Stops an active upgrade and lets its armory go; raises nothing.
  void CancelUpgrade(Upgrade* upgrade);
  void CancelUpgrade(Upgrade::Type type) { CancelUpgrade(GetUpgrade(type)); }
  /// The first active, unfinished upgrade that no armory works on; null when none.
  Upgrade* GetAvailableUpgrade() const;

 private:
  struct ArmoryEntry {
    Armory* armory;
    Unit* unit;
  };
  Armory* AsArmory(Building* building) const;
  void OnBuildingAdded(Building* building);
  void OnArmoryDestroyed(Unit* unit);
  void OnUpgradeUpdated(Upgrade* upgrade);
  void OnUpgradeCompleted(Upgrade* upgrade);
  void OnUpgradeAborted(Upgrade* upgrade);

  Faction* faction_ = nullptr;
  std::vector<ArmoryEntry> entries_;
  std::vector<Armory*> armories_;
  std::vector<Upgrade*> activeUpgrades_;
};
