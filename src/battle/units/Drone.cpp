#include "battle/units/Drone.h"

#include "battle/faction/Faction.h"
#include "battle/units/Movement.h"
#include "battle/units/UnitPresentation.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarObserver.h"
#include "map/Map.h"

using engine::Quaternion;
using engine::Vector3;

void Drone::Awake() {
  // Once for the object's life: the subscription outlives every trip through the pool.
  if (movement) movement->onDestinationReached.Add(this, &Drone::OnDestinationReached);
}

void Drone::Init(Refinery* home) {
  Faction* owner = home ? home->faction() : nullptr;
  if (view) view->Init(owner ? owner->id : 0);
  if (movement) movement->Init(speed, kind);
  // A drone out of the pool has carried nothing yet in this life.
  minerals_ = 0;
  timer_ = 0;
  mineralPoint_ = FindMineralPoint();
  state_ = mineralPoint_ ? State::None : State::Disable;
  if (!statusBar_) statusBar_ = UnitStatusBarView::Instantiate(statusBarPrefab, goTransform());
  if (statusBar_) statusBar_->Init(statusBarOffset);
  if (owner && owner->ally()) {
    SetVisible(true);
  } else if (observer) {
    observer->InitAsListener([this](bool value) { SetVisible(value); });
  } else {
    // Nothing watches the fog for this drone: it is in plain sight.
    SetVisible(true);
  }
  // Keeps the refinery and joins its faction (Unit::Init).
  RefineryDrone::Init(home);
}

MineralPoint* Drone::FindMineralPoint() {
  Map* m = map();
  ControlPoint* point = m ? m->GetControlPoint(position()) : nullptr;
  if (!point) return nullptr;
  MineralPoint* best = nullptr;
  float bestDistance = 0;
  for (MineralPoint* field : point->mineralsPoints()) {
    if (!field) continue;
    float d = Vector3::SqrDistance(field->position(), position());
    if (!best || d < bestDistance) {
      best = field;
      bestDistance = d;
    }
  }
  return best;
}

void Drone::FixedUpdate() {
  if (!GetTick(DELAY) || !initiated()) return;
  const float elapsed = static_cast<float>(DELAY) * engine::Time::deltaTime();
  MineralPoint* field = mineralPoint_.get();
  switch (state_) {
    case State::None:
      if (!field) return;
      miningSpot_ = field->GetMiningSpot();
      SetAvoidancePriority(followPriority);
      state_ = State::Follow;
      Travel(miningSpot_.position);
      break;
    case State::Mining:
      timer_ -= elapsed;
      if (timer_ > 0) return;
      minerals_ = field ? field->Extract(miningSpot_.id, mineralsCapacity) : 0;
      SetAvoidancePriority(returnPriority);
      state_ = State::Return;
      if (view) view->Loaded();
      Travel(refinery() ? refinery()->GetUploadPoint(position()) : position());
      break;
    case State::Uploading:
      timer_ -= elapsed;
      if (timer_ > 0) return;
      if (refinery()) refinery()->Load(minerals_);
      if (view) view->Release();
      state_ = State::None;
      break;
    case State::Follow:
    case State::Return:
    case State::Disable: break;
  }
}

void Drone::Update() {
  if (state_ != State::Mining || !initiated()) return;
  const Vector3 point = miningSpot_.point;
  const Vector3 look{point.x - position().x, 0, point.z - position().z};
  // Standing right over the crystal's point there is no direction to face.
  float angle = 0;
  Quaternion goal = rotation();
  if (look.sqrMagnitude() > 0) {
    goal = Quaternion::LookRotation(look, Vector3::up());
    angle = Quaternion::Angle(rotation(), goal);
  }
  if (angle > MIN_MINNING_ANGLE) {
    const float t = engine::Mathf::Clamp01(rotateSpeed * engine::Time::deltaTime() / angle);
    SetRotation(Quaternion::Slerp(rotation(), goal, t));
    if (view) view->Release();
  } else if (view) {
    view->Mining(point);
  }
}

void Drone::OnDestinationReached(Movement*) {
  if (movement) movement->Stop();
  switch (state_) {
    case State::Return:
      SetAvoidancePriority(uploadingPriority);
      timer_ = uploadingTime;
      state_ = State::Uploading;
      break;
    case State::Follow:
      SetAvoidancePriority(miningPriority);
      timer_ = miningTime;
      state_ = State::Mining;
      break;
    default: break;
  }
}

void Drone::Travel(Vector3 point) {
  if (movement) movement->MoveTo(point);
  // The movement does not set off for a point within its stopping distance, and
  // would then never report the arrival: the drone would wait there for ever.
  if (!movement || movement->state() != Movement::State::Moving) OnDestinationReached(movement);
}

void Drone::SetAvoidancePriority(int32_t value) {
  if (movement) movement->SetAvoidancePriority(value);
}

void Drone::Destroy() {
  // A second destruction of a drone already in the pool changes nothing.
  if (!initiated() && !gameObject().activeSelf()) return;
  if (movement) movement->Release();
  if (observer) observer->Release();
  RefineryDrone::Destroy();
}

void Drone::Mark(float time) {
  if (statusBar_) statusBar_->Mark(time);
}

void Drone::Explose() {
  if (visible()) UnitExplosionView::Instantiate(explosionEffect, *this);
  RefineryDrone::Explose();
}

void Drone::OnHealthUpdated() {
  if (statusBar_) statusBar_->SetStatus(heathRate());
  RefineryDrone::OnHealthUpdated();
}

void Drone::SetVisible(bool value) {
  RefineryDrone::SetVisible(value);
  if (statusBar_) statusBar_->SetVisible(value);
  if (view) view->SetVisible(value);
}
