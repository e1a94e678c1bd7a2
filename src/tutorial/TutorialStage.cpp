/*
 * Holds the tutorial's stages, each of which waits for one thing the player has to do. Init stores
 * the scenario and callback, completes at once if the goal is already met or cannot be set, and
 * otherwise subscribes to game events and shows a hint. The event handlers check the goal, drop
 * their subscriptions and call Complete, which hands control back to the scenario. Stop drops the
 * subscriptions without completing, for a battle that ends in mid-stage. The base class's
 * accessors return null when a link on the way is absent, so the stages test what they get.
 */
#include "tutorial/TutorialStage.h"

#include <algorithm>
#include <cmath>

#include "battle/faction/Faction.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "game/services/Localizator.h"
#include "game/services/SoundManager.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "player/HUD.h"
#include "player/PlayerController.h"
#include "player/PlayerMechsSelection.h"
#include "player/PlayerUnitsController.h"
#include "player/ProductionScreens.h"
#include "tutorial/TutorialEnemyController.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialScenario.h"

using engine::Vector3;

// --- the base ---

void TutorialStage::Init(TutorialScenario* scenario, Callback callback) {
  // Stages call this first: the accessors below go through scenario_, and Complete needs the
  // callback even when it is reached inside Init.
  scenario_ = scenario;
  callback_ = std::move(callback);
}

void TutorialStage::Complete() {
  // The scenario treats the stage as over from here on, so handlers unsubscribe and clear the
  // screen before they call this.
  if (callback_) callback_(this);
}

PlayerController* TutorialStage::playerController() const { return scenario_ ? scenario_->playerController : nullptr; }
Faction* TutorialStage::playerFaction() const {
  PlayerController* c = playerController();
  return c ? c->faction() : nullptr;
}
HUD* TutorialStage::hud() const {
  PlayerController* c = playerController();
  return c ? c->hud() : nullptr;
}
TutorialPointer* TutorialStage::pointer() const { return scenario_ ? scenario_->pointer : nullptr; }
Map* TutorialStage::map() const { return scenario_ ? scenario_->map : nullptr; }

std::string TutorialStage::Format(const std::string& tag, int value) {
  std::string text = Localizator::GetTextByTag(tag);
  const std::string number = std::to_string(value);
  // The search goes on behind the inserted number, so each placeholder is replaced once: "{0} of
  // {0}" with 2 gives "2 of 2".
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
    text.replace(at, 3, number);
  return text;
}

void TutorialStage::ShowText(const std::string& text, bool sound) {
  if (HUD* h = hud())
    if (UINotificationPanel* panel = h->notificationPanel.get())
      if (UIStaticNotificationView* hint = panel->staticNotification.get()) hint->Show(text);
  // The sound does not depend on the hint: it plays even if the panel is absent.
  if (!sound) return;
  if (PlayerController* c = playerController())
    if (SoundManager* sounds = c->soundManager()) sounds->PlaySound(SoundManager::Sound::Notification);
}

void TutorialStage::RemoveNotification() {
  if (HUD* h = hud())
    if (UINotificationPanel* panel = h->notificationPanel.get())
      if (UIStaticNotificationView* hint = panel->staticNotification.get()) hint->Remove();
}

// --- order and place a building ---

FactionOrderManager* TutorialBuildingStage::orders() const {
  Faction* f = playerFaction();
  return f ? f->orderManager : nullptr;
}

// Orders are matched by technology index, so orders for other buildings do not move the stage on.
bool TutorialBuildingStage::Ours(const FactionOrderManager::BuildingOrder* order) const {
  return order && technology && order->type == technology->index;
}

// A set bit blocks the building with that index and a clear bit offers it, so -1 blocks them all.
void TutorialBuildingStage::SetAvailabilityMask(int mask) {
  if (HUD* h = hud())
    if (auto* screen = dynamic_cast<BuildingsScreen*>(h->buildingsScreen.get())) screen->availabilityMask = mask;
}

// Walks through three steps, each with its own subscriptions: wait for the order, wait for it to
// be completed or removed, wait for the building to stand. A removed order leads back to the first
// step.
void TutorialBuildingStage::Init(TutorialScenario* scenario, Callback callback) {
  TutorialStage::Init(scenario, std::move(callback));
  Faction* faction = playerFaction();
  FactionOrderManager* manager = orders();
  // Nothing to build, or it stands already.
  if (!technology || !faction || !manager || faction->CheckTechnology(technology)) {
    Complete();
    return;
  }
  manager->onBuildingOrderAdded.Add(this, &TutorialBuildingStage::OnBuildingOrderAdded);
  // Clears just this building's bit: index 2 gives ~4, which blocks everything but bit 2. The
  // limit keeps the shift out of int's sign bit.
  SetAvailabilityMask(technology->index < 31 ? ~(1 << technology->index) : -1);
  ShowText(Localizator::GetTextByTag(orderDescription));
}

void TutorialBuildingStage::OnBuildingOrderAdded(FactionOrderManager::BuildingOrder* order) {
  if (!Ours(order)) return;
  FactionOrderManager* manager = orders();
  // Further orders of the same kind are not counted; OnBuildingOrderRemoved asks the manager about
  // them instead.
  manager->onBuildingOrderAdded.Remove(this, &TutorialBuildingStage::OnBuildingOrderAdded);
  manager->onBuildingOrderUpdated.Add(this, &TutorialBuildingStage::OnBuildingOrderUpdated);
  manager->onBuildingOrderRemoved.Add(this, &TutorialBuildingStage::OnBuildingOrderRemoved);
  RemoveNotification();
}

void TutorialBuildingStage::OnBuildingOrderUpdated(FactionOrderManager::BuildingOrder* order) {
  // Updates also arrive for an order still in progress, and those are passed over.
  if (!Ours(order) || !order->completed()) return;
  FactionOrderManager* manager = orders();
  manager->onBuildingOrderUpdated.Remove(this, &TutorialBuildingStage::OnBuildingOrderUpdated);
  // From here on a removal of the finished order no longer sends the stage back to its first step.
  manager->onBuildingOrderRemoved.Remove(this, &TutorialBuildingStage::OnBuildingOrderRemoved);
  ShowText(Localizator::GetTextByTag(buildDescription), false);
  playerFaction()->onBuildingAdded.Add(this, &TutorialBuildingStage::OnBuildingAdded);
}

void TutorialBuildingStage::OnBuildingOrderRemoved(FactionOrderManager::BuildingOrder* order) {
  if (!Ours(order)) return;
  FactionOrderManager* manager = orders();
  // Another order of the kind is still on its way.
  if (manager->CheckBuildingOrder(order->type)) return;
  // Back to the first step: a new order is awaited and the hint to place one returns.
  manager->onBuildingOrderAdded.Add(this, &TutorialBuildingStage::OnBuildingOrderAdded);
  manager->onBuildingOrderUpdated.Remove(this, &TutorialBuildingStage::OnBuildingOrderUpdated);
  manager->onBuildingOrderRemoved.Remove(this, &TutorialBuildingStage::OnBuildingOrderRemoved);
  ShowText(Localizator::GetTextByTag(orderDescription));
}

void TutorialBuildingStage::OnBuildingAdded(Building* building) {
  // The technology is compared by pointer, so a building of another kind leaves the stage waiting.
  if (!building || building->technology != technology) return;
  RemoveNotification();
  // Closes the list again until another stage opens it.
  SetAvailabilityMask(-1);
  playerFaction()->onBuildingAdded.Remove(this, &TutorialBuildingStage::OnBuildingAdded);
  Complete();
}

void TutorialBuildingStage::Stop() {
  // The stage does not record which step it is in, so all the subscriptions it could hold are
  // dropped.
  if (FactionOrderManager* manager = orders()) {
    manager->onBuildingOrderAdded.RemoveAll(this);
    manager->onBuildingOrderUpdated.RemoveAll(this);
    manager->onBuildingOrderRemoved.RemoveAll(this);
  }
  if (Faction* f = playerFaction()) f->onBuildingAdded.RemoveAll(this);
}

// --- build mechs ---

int TutorialMechStage::GetMechCount() const {
  Faction* f = playerFaction();
  if (!f) return 0;
  // Buildings share this list with the mechs, so the cast sorts them out.
  return static_cast<int>(std::count_if(f->units().begin(), f->units().end(),
                                        [](Unit* u) { return dynamic_cast<Mech*>(u) != nullptr; }));
}

void TutorialMechStage::ShowCount(int count) {
  // With mechsCount 3 and one mech, 2 are missing and the plural text is used; with two mechs, 1
  // is missing and the singular one is.
  const int missing = mechsCount - count;
  ShowText(Format(missing > 1 ? pluralDescription : singleDescription, missing));
}

void TutorialMechStage::Init(TutorialScenario* scenario, Callback callback) {
  TutorialStage::Init(scenario, std::move(callback));
  const int count = GetMechCount();
  Faction* f = playerFaction();
  // Mechs the player already has count towards the goal.
  if (count >= mechsCount || !f) {
    Complete();
    return;
  }
  f->onMechAdded.Add(this, &TutorialMechStage::OnMechAdded);
  ShowCount(count);
}

void TutorialMechStage::OnMechAdded(Mech*) {
  // Counts afresh instead of adding one, so mechs lost in the meantime have to be replaced.
  const int count = GetMechCount();
  if (count < mechsCount) {
    ShowCount(count);
    return;
  }
  RemoveNotification();
  playerFaction()->onMechAdded.Remove(this, &TutorialMechStage::OnMechAdded);
  Complete();
}

void TutorialMechStage::Stop() {
  if (Faction* f = playerFaction()) f->onMechAdded.RemoveAll(this);
}

// --- select a group ---

PlayerMechsSelection* TutorialSelectionStage::selection() const {
  PlayerController* c = playerController();
  return c && c->unitsController ? c->unitsController->mechsSelection : nullptr;
}

// Picks the mech with the largest connected group, so that the pointer leads to a selection of
// several. On a tie the first in the list stays, and without a selection object each mech counts
// as 1, so the first one wins.
Mech* TutorialSelectionStage::FindOptimalMech() const {
  Faction* f = playerFaction();
  PlayerMechsSelection* s = selection();
  if (!f) return nullptr;
  Mech* best = nullptr;
  size_t most = 0;
  for (Unit* u : f->units()) {
    auto* mech = dynamic_cast<Mech*>(u);
    if (!mech) continue;
    const size_t connected = s ? s->GetConnectedMechs(mech).size() : 1;
    // The test for no best yet lets a mech with an empty group be chosen when there is no better
    // one.
    if (!best || connected > most) {
      best = mech;
      most = connected;
    }
  }
  return best;
}

void TutorialSelectionStage::Init(TutorialScenario* scenario, Callback callback) {
  TutorialStage::Init(scenario, std::move(callback));
  ShowText(Localizator::GetTextByTag(description));
  if (PlayerMechsSelection* s = selection()) s->onGroupSelected.Add(this, &TutorialSelectionStage::OnGroupSelected);
  Choose();
}

// Points at a mech, or waits for one if the player has none. It runs again when a mech arrives
// during the wait and when the pointed mech is lost, so it has to leave exactly the subscriptions
// its outcome needs.
void TutorialSelectionStage::Choose() {
  selectedMech_ = FindOptimalMech();
  Faction* f = playerFaction();
  if (!selectedMech_) {
    // Nothing to select yet: the stage waits for the player's next mech.
    if (f && !waitingForMech_) f->onMechAdded.Add(this, &TutorialSelectionStage::OnMechAdded);
    // The flag keeps repeated failed tries from subscribing more than once.
    waitingForMech_ = f != nullptr;
    if (TutorialPointer* p = pointer()) p->Hide();
    return;
  }
  // Once a mech is chosen, later arrivals must not move the pointer to another.
  if (waitingForMech_ && f) f->onMechAdded.Remove(this, &TutorialSelectionStage::OnMechAdded);
  waitingForMech_ = false;
  // A pointed mech that is lost makes way for another.
  selectedMech_->onDestroyed.Add(this, &TutorialSelectionStage::OnSelectedMechDestroyed);
  if (TutorialPointer* p = pointer()) p->Select(selectedMech_);
}

void TutorialSelectionStage::Release() {
  // Leaves selectedMech_ as it is; a caller that goes on to choose again clears it.
  if (selectedMech_) selectedMech_->onDestroyed.Remove(this, &TutorialSelectionStage::OnSelectedMechDestroyed);
}

void TutorialSelectionStage::OnMechAdded(Mech*) { Choose(); }

void TutorialSelectionStage::OnSelectedMechDestroyed(Unit*) {
  Release();
  selectedMech_ = nullptr;
  Choose();
}

void TutorialSelectionStage::OnGroupSelected(PlayerMechsSelection* s, const std::vector<Mech*>& mechs) {
  // Any group will do as long as the pointed mech is in it; other selections leave the stage
  // waiting.
  if (!selectedMech_ || std::find(mechs.begin(), mechs.end(), selectedMech_) == mechs.end()) return;
  RemoveNotification();
  s->onGroupSelected.Remove(this, &TutorialSelectionStage::OnGroupSelected);
  Release();
  if (TutorialPointer* p = pointer()) p->Hide();
  Complete();
}

void TutorialSelectionStage::Stop() {
  if (PlayerMechsSelection* s = selection()) s->onGroupSelected.RemoveAll(this);
  if (Faction* f = playerFaction()) f->onMechAdded.RemoveAll(this);
  waitingForMech_ = false;
  Release();
}

// --- capture a control point ---

ControlPoint* TutorialCaptureStage::FindClosestControlPoint() const {
  Map* m = map();
  Faction* f = playerFaction();
  if (!m || !f || !f->mainControlPoint()) return nullptr;
  const Vector3 home = f->mainControlPoint()->position();
  ControlPoint* closest = nullptr;
  float nearest = 0;
  for (ControlPoint* point : m->controlPoints) {
    if (!point || point->faction() == f) continue;
    // Squared lengths order the points just as lengths do: offsets of 3 and 4 along two axes give
    // 25 for a distance of 5.
    const float d = (point->position() - home).sqrMagnitude();
    if (!closest || d < nearest) {
      closest = point;
      nearest = d;
    }
  }
  return closest;
}

void TutorialCaptureStage::Init(TutorialScenario* scenario, Callback callback) {
  TutorialStage::Init(scenario, std::move(callback));
  target_ = FindClosestControlPoint();
  // With no point left to take, or no base to measure from, the stage is passed over.
  if (!target_) {
    Complete();
    return;
  }
  target_->onFactionUpdated.Add(this, &TutorialCaptureStage::OnFactionUpdated);
  ShowText(Localizator::GetTextByTag(description));
  // The point stands still, so the pointer gets a fixed place raised above it and has no element
  // to follow.
  if (TutorialPointer* p = pointer())
    p->Select(target_->position() + Vector3::up() * POINTER_HEIGHT, POINTER_BOUND);
}

void TutorialCaptureStage::OnFactionUpdated(ControlPoint* point, Faction* owner) {
  // A point that turns neutral or goes to another faction keeps the stage waiting.
  if (owner == nullptr || owner != playerFaction()) return;
  RemoveNotification();
  point->onFactionUpdated.Remove(this, &TutorialCaptureStage::OnFactionUpdated);
  if (TutorialPointer* p = pointer()) p->Hide();
  Complete();
}

void TutorialCaptureStage::Stop() {
  if (target_) target_->onFactionUpdated.RemoveAll(this);
}

// --- destroy the station ---

Faction* TutorialDestroyStage::enemyFaction() const {
  TutorialScenario* s = scenario();
  return s && s->enemyController ? s->enemyController->faction : nullptr;
}

// Tells whether ground units could walk from the player's base to the point: both ends must be
// found on the ground mesh within SNAP, and the path between them must have a finite length.
bool TutorialDestroyStage::Reachable(Vector3 point) const {
  Map* m = map();
  Faction* f = playerFaction();
  if (!m || !f || !f->mainControlPoint()) return false;
  // Areas are passed as a bit mask, here with the ground's bit alone.
  constexpr int GROUND = 1 << Map::GROUND_AREA;
  constexpr float SNAP = 2;
  Vector3 from = f->mainControlPoint()->position();
  if (!m->CheckNavMeshPoint(from, GROUND, SNAP) || !m->CheckNavMeshPoint(point, GROUND, SNAP)) return false;
  return std::isfinite(m->GetNavMeshDistance(from, point, GROUND));
}

// Chooses where the enemy station will stand, preferring a reachable spot the player cannot see at
// the moment. It fails only without a map or without spots, and then leaves the argument
// untouched.
bool TutorialDestroyStage::FindSpot(Vector3& spot) const {
  Map* m = map();
  if (!m || m->data().spots.empty()) return false;
  std::vector<Vector3> spots;
  for (const Map::Point& p : m->data().spots)
    if (Reachable(m->MapToWorldPoint(p, true))) spots.push_back(m->MapToWorldPoint(p, false));
  // If no spot can be reached, all of them are considered, so the stage still gets its station.
  if (spots.empty())
    for (const Map::Point& p : m->data().spots) spots.push_back(m->MapToWorldPoint(p, false));
  FogOfWarController* fog = m->fogController;
  for (const Vector3& s : spots) {
    spot = s;
    // The first hidden spot wins; without fog that is simply the first in the list.
    if (!fog || !fog->GetVisibility(spot)) return true;
  }
  return true;  // every spot is seen: the last one
}

void TutorialDestroyStage::Init(TutorialScenario* scenario, Callback callback) {
  TutorialStage::Init(scenario, std::move(callback));
  Vector3 spot;
  Faction* enemy = enemyFaction();
  if (!enemy || !FindSpot(spot)) {
    Complete();
    return;
  }
  // Subscribed before the spawn, so that the station is caught even if the faction announces it
  // during the call.
  enemy->onBuildingAdded.Add(this, &TutorialDestroyStage::OnTargetAdded);
  scenario->enemyController->SpawnStation(spot);
}

void TutorialDestroyStage::OnTargetAdded(Building* building) {
  if (!building) return;
  // The first building to arrive becomes the target; later ones must not replace it.
  enemyFaction()->onBuildingAdded.Remove(this, &TutorialDestroyStage::OnTargetAdded);
  target_ = building;
  building->onDestroyed.Add(this, &TutorialDestroyStage::OnTargetDestroyed);
  ShowText(Localizator::GetTextByTag(description));
  if (TutorialPointer* p = pointer()) p->Select(building, color);
}

void TutorialDestroyStage::OnTargetDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &TutorialDestroyStage::OnTargetDestroyed);
  // Stop must not reach for a building that is gone.
  target_ = nullptr;
  RemoveNotification();
  if (TutorialPointer* p = pointer()) p->Hide();
  Complete();
}

void TutorialDestroyStage::Stop() {
  // Covers both steps: the station may still be awaited, or already stand as the target.
  if (Faction* enemy = enemyFaction()) enemy->onBuildingAdded.RemoveAll(this);
  if (target_) target_->onDestroyed.RemoveAll(this);
  target_ = nullptr;
}
