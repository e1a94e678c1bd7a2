/*
 * Follows the visibility of a faction's targets and raises an alert for those that appear out of
 * the camera's sight. Init subscribes to the faction and takes in the targets it already has; each
 * target then reports through OnTargetVisibilityUpdated until it is destroyed. That handler feeds
 * two separate records: alert points, which age in FixedUpdate and hold back nearby alerts, and
 * the list of enemies in view, which drives the tension event. The marks live on their own,
 * counting down in Update and returning to the scene pool.
 */
#include "player/AlertManager.h"

#include <algorithm>
#include <string>

#include "battle/faction/Faction.h"
#include "battle/units/Building.h"
#include "battle/units/Drone.h"
#include "battle/units/Unit.h"
#include "foundation/SceneResources.h"
#include "foundation/Utils.h"
#include "player/DynamicCamera.h"
#include "player/PlayerController.h"
#include "presentation/UnitViews.h"
#include "ui/UIWorldMarkers.h"

using engine::Vector3;

// --- AlertMark ---------------------------------------------------------------

AlertMark* AlertMark::Instantiate(const engine::Template& prefab, Vector3 position) {
  // Null comes back when the pool gives no object or the object carries no AlertMark. The
  // countdown only starts with Show.
  engine::GameObject* o = SceneResources::Pop(prefab, position, engine::Quaternion::identity());
  if (!o) return nullptr;
  o->SetActive(true);
  return o->GetComponent<AlertMark>();
}

std::string AlertMark::CheckSettings(float value) {
  // Written as a negation so that a NaN is refused as well.
  if (!(value > 0)) return "time must be above 0 (a mark of no time would stay on the map)";
  return {};
}

void AlertMark::Show(engine::Color color) {
  // Set before the cursor check, so a mark without a cursor still runs out and returns to the
  // pool.
  timer_ = time;
  if (!cursor) return;
  cursor->SetColor(color);
  cursor->SetArea(startArea);
  cursor->SetVisible(true);
}

void AlertMark::Remove() {
  gameObject().SetActive(false);
  SceneResources::Push(&gameObject());
}

void AlertMark::Update() {
  if (timer_ <= 0) return;
  timer_ -= engine::Time::deltaTime();
  // With a time of 1.5 and 0.5 left, s is 1 - 0.5 / 1.5, about 0.67. The clamp makes the last
  // frame land on exactly 1.
  const float s = time > 0 ? 1 - std::max(timer_, 0.0f) / time : 1;
  if (cursor) cursor->SetArea(Utils::Vector2Lerp(startArea, endArea, animationCurve.Evaluate(s)));
  if (timer_ <= 0) Remove();
}

// --- AlertManager ------------------------------------------------------------

void AlertManager::Init(PlayerController* controller) {
  Init(controller ? controller->faction() : nullptr, controller ? controller->dynamicCamera : nullptr);
}

void AlertManager::Init(Faction* faction, DynamicCamera* camera) {
  // Set before the targets are taken in, because a visible one is judged against this camera at
  // once.
  dynamicCamera_ = camera;
  if (!faction) return;
  faction->onTargetAdded.Add(this, &AlertManager::OnTargetAdded);
  // A copy: a report may bring more units into the list.
  const std::vector<Unit*> targets = faction->targets();
  for (Unit* target : targets) OnTargetAdded(target);
}

void AlertManager::OnTargetAdded(Unit* target) {
  target->onDestroyed.Add(this, &AlertManager::OnTargetDestroyed);
  target->onVisibilityUpdated.Add(this, &AlertManager::OnTargetVisibilityUpdated);
  // Mechs and drones are told what the fog shows before they join their faction: a unit made in
  // sight would never report it again.
  if (target->visible()) OnTargetVisibilityUpdated(target, true);
}

void AlertManager::OnTargetDestroyed(Unit* target) {
  target->onDestroyed.Remove(this, &AlertManager::OnTargetDestroyed);
  target->onVisibilityUpdated.Remove(this, &AlertManager::OnTargetVisibilityUpdated);
  // Drops the pointer before the unit is gone, and may end the tension.
  RemoveEnemy(target);
}

// Decides on the alert alone: drones, units on screen and discovered buildings raise none, yet
// they still count as enemies in view.
bool AlertManager::ShouldAlert(Unit* target) const {
  if (dynamic_cast<Drone*>(target)) return false;
  if (dynamicCamera_ && dynamicCamera_->CheckVisibility(target->position())) return false;
  if (auto* building = dynamic_cast<Building*>(target))
    if (auto* view = dynamic_cast<BuildingView*>(building->view); view && view->isDiscovered()) return false;
  return true;
}

void AlertManager::OnTargetVisibilityUpdated(Unit* target, bool visible) {
  if (!visible) {
    RemoveEnemy(target);
    return;
  }
  if (ShouldAlert(target)) {
    const Vector3 at = target->position();
    // One recent point in range is enough to hold back the alert, whichever unit raised it.
    const bool near = std::any_of(alertPoints_.begin(), alertPoints_.end(),
                                  [&](const AlertPoint& p) { return Utils::IsRangeLow(p.position, at, alertRange); });
    if (!near) {
      if (alertMarkPrefab)
        if (AlertMark* mark = AlertMark::Instantiate(*alertMarkPrefab, at))
          mark->Show(target->faction() ? target->faction()->colorScheme : engine::Color::red());
      // Recorded even without a mark prefab, so the spacing of onEnemyDetected does not depend on
      // the mark.
      alertPoints_.push_back({at, alertTime});
      // Raised before AddEnemy, so a newly seen target is not yet in enemies() when listeners run.
      onEnemyDetected(this, target);
    }
  }
  AddEnemy(target);
}

void AlertManager::AddEnemy(Unit* enemy) {
  // Listed once: a second report in view must not outlive the hidden one.
  if (std::find(enemies_.begin(), enemies_.end(), enemy) != enemies_.end()) return;
  enemies_.push_back(enemy);
  // Only the step from none to one reports tension; further enemies change nothing.
  if (enemies_.size() == 1) onTensionModeUpdated(this, true);
}

void AlertManager::RemoveEnemy(Unit* enemy) {
  auto it = std::find(enemies_.begin(), enemies_.end(), enemy);
  if (it == enemies_.end()) return;
  enemies_.erase(it);
  if (enemies_.empty()) onTensionModeUpdated(this, false);
}

void AlertManager::FixedUpdate() {
  if (!GetTick(DELAY)) return;
  // The whole interval is taken off at once: with a physics step of 0.02 s that is 0.2 s, so an
  // alert of 8 s lasts about 40 agings.
  const float step = static_cast<float>(DELAY) * engine::Time::fixedDeltaTime();
  for (AlertPoint& p : alertPoints_) p.time -= step;
  std::erase_if(alertPoints_, [](const AlertPoint& p) { return p.time <= 0; });
}
