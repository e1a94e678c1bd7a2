/*
 * Marks where a command went and draws the line of a drag. SetPoint and SetTarget start a pulse by
 * setting its kind and timer, and Pulse plays it from Update until the timer runs out. SetLine
 * stores the element that UpdateLine redraws the line from on each frame. Starting one mark drops
 * the element or target of the one before, so the bracket and the line take turns.
 */
#include "player/PlayerCursor.h"

#include <cmath>

#include "battle/units/Unit.h"
#include "engine/render/camera.h"
#include "foundation/Utils.h"
#include "player/DynamicCamera.h"
#include "ui/UIWorldMarkers.h"

using engine::Vector2;
using engine::Vector3;

// A null element clears both references, since the cast of null gives null as well.
void PlayerCursor::Held::Set(InteractiveElement* e) {
  element.reset(e);
  auto* u = dynamic_cast<Unit*>(e);
  isUnit = u != nullptr;
  unit.reset(u);
}

InteractiveElement* PlayerCursor::Held::get() const {
  // Once a unit was stored, its own reference alone decides. Falling back to the plain element
  // would bring back a unit that has died while its object still exists.
  if (isUnit) return unit.get();
  return element.get();
}

InteractiveElement* PlayerCursor::element() const { return element_.get(); }
InteractiveElement* PlayerCursor::target() const { return target_.get(); }

// Null when the template yields no object or the object has no PlayerCursor; the caller then has
// to make its own.
PlayerCursor* PlayerCursor::Instantiate(const engine::Template& prefab, Vector3 point) {
  engine::GameObject* o = engine::World::current().Instantiate(prefab, point, engine::Quaternion::identity());
  auto* cursor = o ? o->GetComponent<PlayerCursor>() : nullptr;
  if (cursor) cursor->Clear();
  return cursor;
}

// Taken once and kept, so a camera that turns later is not followed. Update calls this again each
// frame until a camera is found; before that the direction is straight down.
void PlayerCursor::TakeCameraDirection() {
  if (hasCameraDirection_) return;
  engine::Camera* camera = nullptr;
  if (DynamicCamera* rig = DynamicCamera::Find()) camera = rig->gameCamera;
  if (!camera) camera = engine::Camera::main();
  if (!camera) return;
  cameraDirection_ = camera->transform().forward();
  hasCameraDirection_ = true;
  // The bracket faces the camera wherever it is put.
  if (pointCursor) pointCursor->SetRotation(camera->transform().rotation());
}

void PlayerCursor::Start() { TakeCameraDirection(); }

void PlayerCursor::Clear() {
  element_.Set(nullptr);
  target_.Set(nullptr);
  if (pointCursor) pointCursor->SetVisible(false);
  if (line) line->SetVisible(false);
}

void PlayerCursor::SetPoint(Vector3 point) {
  SetPosition(point);
  element_.Set(nullptr);
  target_.Set(nullptr);
  type_ = AnimationType::Point;
  timer_ = animationTime;
  if (pointCursor) {
    const float c = pointCursorAnimationCurve.Evaluate(0);
    pointCursor->SetArea({c, c});
    pointCursor->SetColor(defaultColor);
    pointCursor->SetAlpha(pointCursorFadeCurve.Evaluate(0));
    pointCursor->SetVisible(true);
  }
  if (line) line->SetShow(false);
}

void PlayerCursor::SetTarget(InteractiveElement* target) {
  // A null target leaves the current mark as it is.
  if (!target) return;
  target_.Set(target);
  SetPosition(target->pivot());
  element_.Set(nullptr);
  type_ = AnimationType::Target;
  timer_ = animationTime;
  if (pointCursor) {
    // The bracket starts outside the target: with a bound of 1 and the default curve it opens at
    // 2.5 and closes to 1.5.
    const float c = target->bound + pointCursorAnimationCurve.Evaluate(0);
    pointCursor->SetArea({c, c});
    pointCursor->SetColor(targetColor);
    pointCursor->SetAlpha(pointCursorFadeCurve.Evaluate(0));
    pointCursor->SetVisible(true);
  }
  if (line) line->SetShow(false);
}

void PlayerCursor::SetLine(InteractiveElement* element, Vector3 point) {
  element_.Set(element);
  SetPosition(point);
  target_.Set(nullptr);
  if (pointCursor) pointCursor->SetVisible(false);
  if (line) line->SetShow(true);
}

void PlayerCursor::Pulse() {
  if (type_ == AnimationType::None) return;
  InteractiveElement* framed = nullptr;
  if (type_ == AnimationType::Target) {
    framed = target_.get();
    // The target died, or Clear dropped it without resetting the type. Both end the pulse here.
    if (!framed) {
      if (pointCursor) pointCursor->SetVisible(false);
      type_ = AnimationType::None;
      return;
    }
    SetPosition(framed->pivot());
  }
  timer_ -= engine::Time::deltaTime();
  if (timer_ <= 0) {
    if (pointCursor) pointCursor->SetVisible(false);
    type_ = AnimationType::None;
    return;
  }
  // Progress from 0 to 1. With 0.2 of 0.5 seconds left it is 0.6, which the default curves turn
  // into a size of 0.9 and an alpha of 0.4. A zero length counts as finished and avoids the
  // division.
  const float s = animationTime > 0 ? 1 - timer_ / animationTime : 1;
  if (!pointCursor) return;
  const float c = (framed ? framed->bound : 0) + pointCursorAnimationCurve.Evaluate(s);
  pointCursor->SetArea({c, c});
  pointCursor->SetAlpha(pointCursorFadeCurve.Evaluate(s));
}

void PlayerCursor::UpdateLine() {
  InteractiveElement* from = element_.get();
  if (!from || !line) return;
  const Vector3 cursor = position();
  const Vector3 pivot = from->pivot();
  // Where the pivot is seen on the cursor's height; a camera looking level never meets it, and
  // the point straight below or above the pivot stands in.
  Vector3 q{pivot.x, cursor.y, pivot.z};
  if (std::abs(cameraDirection_.y) > 1e-4f) q = Utils::GetPointOnRay(pivot, cameraDirection_, cursor.y);
  // Closer than this the two trimmed ends would meet or cross, so there is no line to draw.
  if (Utils::IsRangeLow(q, cursor, from->bound + pointerOffset)) {
    line->SetVisible(false);
    return;
  }
  Vector3 v = cursor - q;
  v = v.normalized();
  line->SetVisible(true);
  // Both ends are trimmed. With a bound of 1, a gap of 0.5 and the finger 4 units from the
  // element, the line runs from 3.5 to 1.
  line->SetPoints(cursor - v * pointerOffset, q + v * from->bound, false);
}

void PlayerCursor::Update() {
  TakeCameraDirection();
  Pulse();
  // The plain reference still answers but the unit's does not, which tells a dead unit from no
  // element at all.
  if (element_.element.get() && !element_.get()) {
    // The dragged unit died: its line goes with it.
    element_.Set(nullptr);
    if (line) line->SetVisible(false);
  }
  UpdateLine();
}
