/*
 * Runs unit upgrades as countdowns driven by armories and keeps the list of those in progress.
 * StartUpgrade loads the timer and the manager's handlers into a line and lists it; an armory then
 * claims it with Start and counts it down with Update. Finishing and aborting come back through
 * those handlers, which take the line off the list before the manager's event goes out, while
 * cancelling tells the armory alone. The armory list follows the faction's building events.
 */
#include "battle/faction/FactionUpgradeManager.h"

#include <algorithm>

#include "battle/units/Armory.h"
#include "battle/units/Building.h"
#include "battle/faction/Faction.h"


// --- one line ----------------------------------------------------------------

bool FactionUpgradeManager::Upgrade::completed() const {
  // The count of bought levels is also the index of the next one: with three levels, 0 to 2 can be
  // bought and 3 means completed. The other methods test this before indexing.
  return !data || level >= static_cast<int>(data->levels.size());
}

float FactionUpgradeManager::Upgrade::progress() const {
  if (timer_ <= 0 || completed()) return 0;
  float time = data->levels[static_cast<size_t>(level)].time;
  // With a level time of 40 and 10 seconds left this gives 1 - 10 / 40 = 0.75; the test keeps a
  // zero time from being a divisor.
  return time > 0 ? 1 - timer_ / time : 0;
}

int FactionUpgradeManager::Upgrade::price() const {
  return completed() ? 0 : data->levels[static_cast<size_t>(level)].price;
}

void FactionUpgradeManager::Upgrade::Init(Callback updatedCallback, Callback completedCallback,
                                          Callback abortCallback) {
  updatedCallback_ = std::move(updatedCallback);
  completedCallback_ = std::move(completedCallback);
  abortCallback_ = std::move(abortCallback);
  timer_ = completed() ? 0 : data->levels[static_cast<size_t>(level)].time;
}

void FactionUpgradeManager::Upgrade::Start(Armory* armory, Callback canceledCallback) {
  armory_ = armory;
  canceledCallback_ = std::move(canceledCallback);
}

bool FactionUpgradeManager::Upgrade::Update(float deltaTime) {
  if (timer_ <= 0) return true;
  timer_ -= deltaTime;
  if (timer_ > 0) {
    // Called through a copy, because a listener may cancel the line, and Clear would then empty
    // the stored handler while it is still running.
    if (Callback callback = updatedCallback_) callback(this);
    return false;
  }
  // Time beyond the end is dropped: 0.01 seconds left and a step of 0.02 raise the level once, and
  // Clear puts the timer back to 0.
  level += 1;
  // Copied before Clear empties it and called after, so a listener may start the next level at
  // once without that new timer being wiped.
  Callback callback = completedCallback_;
  Clear();
  if (callback) callback(this);
  return true;
}

void FactionUpgradeManager::Upgrade::Cancel() {
  // The armory's handler runs while the timer and the armory are still set; a line that nobody has
  // claimed has no handler and is just cleared.
  if (Callback callback = canceledCallback_) callback(this);
  Clear();
}

void FactionUpgradeManager::Upgrade::Abort() {
  // Cleared before the handler runs, so a listener may start the line again.
  Callback callback = abortCallback_;
  Clear();
  if (callback) callback(this);
}

void FactionUpgradeManager::Upgrade::Clear() {
  timer_ = 0;
  armory_ = nullptr;
  completedCallback_ = nullptr;
  updatedCallback_ = nullptr;
  canceledCallback_ = nullptr;
}

// --- the manager -------------------------------------------------------------

FactionUpgradeManager::FactionUpgradeManager() = default;
FactionUpgradeManager::~FactionUpgradeManager() = default;

// While the scene goes away every object is still there during OnDestroy, not in the destructor.
void FactionUpgradeManager::OnDestroy() {
  for (const ArmoryEntry& entry : entries_) entry.unit->onDestroyed.Remove(this, &FactionUpgradeManager::OnArmoryDestroyed);
  entries_.clear();
  if (faction_) faction_->onBuildingAdded.Remove(this, &FactionUpgradeManager::OnBuildingAdded);
  faction_ = nullptr;
}

void FactionUpgradeManager::Init(Faction& faction) {
  faction_ = &faction;
  entries_.clear();
  armories_.clear();
  activeUpgrades_.clear();
  faction.onBuildingAdded.Add(this, &FactionUpgradeManager::OnBuildingAdded);
}

Armory* FactionUpgradeManager::AsArmory(Building* building) const {
  if (armoryOf) return armoryOf(building);
  return dynamic_cast<Armory*>(building);
}

void FactionUpgradeManager::OnBuildingAdded(Building* building) {
  Armory* armory = AsArmory(building);
  if (!armory) return;
  // Both pointers are kept because onDestroyed hands over a Unit, while armoryOf may name an
  // armory that is not the building itself.
  entries_.push_back({armory, building});
  armories_.push_back(armory);
  building->onDestroyed.Add(this, &FactionUpgradeManager::OnArmoryDestroyed);
  onArmoriesListUpdated(this);
}

void FactionUpgradeManager::OnArmoryDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &FactionUpgradeManager::OnArmoryDestroyed);
  auto it = std::find_if(entries_.begin(), entries_.end(), [unit](const ArmoryEntry& e) { return e.unit == unit; });
  if (it == entries_.end()) return;
  // The entry leads from the lost unit to its armory. Both lists are shortened before the event,
  // so listeners no longer see that armory.
  auto listed = std::find(armories_.begin(), armories_.end(), it->armory);
  if (listed != armories_.end()) armories_.erase(listed);
  entries_.erase(it);
  onArmoriesListUpdated(this);
}

FactionUpgradeManager::Upgrade* FactionUpgradeManager::GetUpgrade(int index) {
  if (index < 0 || index >= static_cast<int>(upgrades.size())) return nullptr;
  // Points into the vector, and activeUpgrades_ stores such pointers, so resizing upgrades would
  // leave them dangling.
  return &upgrades[static_cast<size_t>(index)];
}

void FactionUpgradeManager::StartUpgrade(Upgrade* upgrade) {
  if (!upgrade || upgrade->completed()) return;
  // A second start would set a running timer back to the full time and list the line twice.
  // Nothing is returned to tell the caller that a start was refused.
  if (std::find(activeUpgrades_.begin(), activeUpgrades_.end(), upgrade) != activeUpgrades_.end()) return;
  upgrade->Init([this](Upgrade* u) { OnUpgradeUpdated(u); }, [this](Upgrade* u) { OnUpgradeCompleted(u); },
                [this](Upgrade* u) { OnUpgradeAborted(u); });
  activeUpgrades_.push_back(upgrade);
}

void FactionUpgradeManager::CancelUpgrade(Upgrade* upgrade) {
  auto it = std::find(activeUpgrades_.begin(), activeUpgrades_.end(), upgrade);
  if (it == activeUpgrades_.end()) return;
  upgrade->Cancel();
  // Found again: the armory's handler may have changed the list.
  std::erase(activeUpgrades_, upgrade);
}

FactionUpgradeManager::Upgrade* FactionUpgradeManager::GetAvailableUpgrade() const {
  // The earliest started line goes first. An aborted one has left the list, so another armory does
  // not pick it up until it is started again.
  for (Upgrade* upgrade : activeUpgrades_)
    if (!upgrade->completed() && !upgrade->armory()) return upgrade;
  return nullptr;
}

void FactionUpgradeManager::OnUpgradeUpdated(Upgrade* upgrade) { onUpgradeUpdated(upgrade); }

void FactionUpgradeManager::OnUpgradeCompleted(Upgrade* upgrade) {
  // Erased before the event because StartUpgrade refuses a listed line, and a listener may want to
  // start the next level right away.
  std::erase(activeUpgrades_, upgrade);
  onUpgradeCompleted(upgrade);
}

void FactionUpgradeManager::OnUpgradeAborted(Upgrade* upgrade) {
  std::erase(activeUpgrades_, upgrade);
  onUpgradeAborted(upgrade);
}
