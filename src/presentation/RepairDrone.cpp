/*
 * Runs a repair drone as a small state machine on frame time. SetTask picks a hover point and
 * starts Follow, arrival switches to Repair with the beam, sparks and sound, and the end of the
 * timer returns to None and calls the task's callback. That callback may hand over the next task
 * at once. Remove ends the cycle from any state and gives the object back to the pool.
 */
#include "presentation/RepairDrone.h"

#include <utility>

#include "battle/faction/Faction.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/SceneResources.h"
#include "presentation/BeamEffects.h"
#include "presentation/Effect.h"

using engine::Vector3;

RepairDrone* RepairDrone::Instantiate(const engine::Template& prefab, Vector3 position, engine::Quaternion rotation,
                                      engine::Transform* parent) {
  engine::GameObject* o = SceneResources::Pop(prefab, position, rotation);
  o->transform().SetParent(parent);
  o->SetActive(true);
  return o->GetComponent<RepairDrone>();
}

void RepairDrone::Init(Faction* faction) {
  if (lazer) lazer->Hide();
  if (effect) effect->Stop();
  if (sound) sound->Stop();
  state_ = State::None;
  UpdateBeam();
  if (faction && droneRenderer && faction->id >= 0 && static_cast<size_t>(faction->id) < colorsSchemes.size())
    droneRenderer->SetSharedMaterial(colorsSchemes[static_cast<size_t>(faction->id)]);
}

Vector3 RepairDrone::HoverPoint(Vector3 t, float heightRatio, float distance) {
  // The height of t is left out, so the push is straight away from the vertical axis. For t = (3,
  // 1, 4), h is (0.6, 0, 0.8); with ratio 1 and distance 1 the result is about (3.42, 1.71, 4.57).
  const Vector3 h = Vector3{t.x, 0, t.z}.normalized();
  const Vector3 d = Vector3{h.x, heightRatio, h.z}.normalized();
  return t + d * distance;
}

void RepairDrone::SetTask(Vector3 target, std::function<void(RepairDroneView*)> done) {
  target_ = target;
  callback = std::move(done);
  repairTime_ = engine::Random::Visual().Range(minRepairTime, maxRepairTime);
  destination_ = HoverPoint(target, repairHeightRatio, repairDistance);
  state_ = State::Follow;
}

void RepairDrone::SetVisible(bool value) {
  visible_ = value;
  for (engine::Renderer* r : renderers)
    if (r) r->SetEnabled(value);
  if (sound) sound->SetVisible(value);
  UpdateBeam();
}

void RepairDrone::UpdateBeam() {
  // The result depends on visible_ and state_ together, so whoever changes either must call this
  // afterwards.
  if (lazer && lazer->meshRenderer) lazer->meshRenderer->SetEnabled(visible_ && state_ == State::Repair);
}

void RepairDrone::Remove() {
  // Dropped first, so a removed drone no longer reports to whoever gave it the task.
  callback = nullptr;
  state_ = State::None;
  SetParent(nullptr);
  if (lazer) lazer->Hide();
  UpdateBeam();
  if (effect) effect->Stop();
  if (sound) sound->Stop();
  gameObject().SetActive(false);
  // Comes last, once the object is detached, silent and inactive, since the pool may hand it out
  // again.
  SceneResources::Push(&gameObject());
}

void RepairDrone::Update() {
  const float dt = engine::Time::deltaTime();
  // Also guards the division below: with no time passed, a drone already at its destination would
  // have a step and a distance of 0.
  if (dt <= 0) return;
  switch (state_) {
    case State::Follow: {
      const Vector3 at = localPosition();
      // At speed 2 a frame of 0.05 s gives a step of 0.1; with 0.5 left to go, the drone covers
      // 0.2 of the remaining arc.
      const float step = dt * speed;
      const float dist = Vector3::Distance(at, destination_);
      if (dist < step) {
        SetLocalPosition(destination_);
        Arrive();
      } else {
        // On an arc round the building's origin, not straight through its walls.
        SetLocalPosition(Vector3::Slerp(at, destination_, step / dist));
      }
      Face();
      break;
    }
    case State::Repair:
      timer_ -= dt;
      if (timer_ <= 0) Finish();
      break;
    case State::None:
      break;
  }
}

void RepairDrone::Arrive() {
  timer_ = repairTime_;
  state_ = State::Repair;
  engine::Transform* p = parent();
  // The target is in the parent's space, while the sparks and the beam are given a world point.
  const Vector3 w = p ? p->TransformPoint(target_) : target_;
  if (effect) effect->Play(w);
  if (lazer) lazer->Show(w, 0);
  UpdateBeam();
  if (sound) sound->Play();
}

void RepairDrone::Finish() {
  if (effect) effect->Stop();
  if (lazer) lazer->Hide();
  if (sound) sound->Stop();
  // Must be set before the callback, or it would overwrite the Follow state that a new task sets.
  state_ = State::None;
  UpdateBeam();
  // The controller hands out the next point, which sets a new callback: call a copy.
  if (auto done = callback) done(this);
}

void RepairDrone::Face() {
  if (!view) return;
  Vector3 look = target_ - localPosition();
  // Without the height the body turns only about the vertical and does not tip towards the point.
  look.y = 0;
  if (look.sqrMagnitude() < 1e-12f) return;
  view->SetLocalRotation(engine::Quaternion::LookRotation(look, Vector3::up()));
}
