/*
 * Frames the chosen target with two markers and animates them each frame. The Select overloads
 * store the place and size and restart the intro; Update then follows the element, if there is
 * one, and moves on from the intro to the steady pulse. Colours are set before the plain overload
 * runs.
 */
#include "tutorial/TutorialPointer.h"

#include "battle/units/InteractiveElement.h"
#include "engine/core/world.h"
#include "ui/UIWorldMarkers.h"

using engine::Color;
using engine::Vector3;

namespace {
/// 0 -> 1 -> 0 over every 2 units of t.
float PingPong(float t) { return engine::Mathf::PingPong(t, 1.0f); }
}  // namespace

void TutorialPointer::Select(Vector3 point, float bound) {
  // Without this, Update would move the pointer back to the element followed before.
  target_.reset(nullptr);
  cursorTimer_ = 0;
  markerTimer_ = 0;
  animationTimer_ = animationTime;
  SetPosition(point);
  area_ = bound;
  SetShow(true);
}

void TutorialPointer::Select(Vector3 point, float bound, Color color) {
  SetColor(color);
  Select(point, bound);
}

void TutorialPointer::Select(InteractiveElement* element) {
  if (!element) {
    Hide();
    return;
  }
  target_.reset(element);
  cursorTimer_ = 0;
  animationTimer_ = animationTime;
  SetPosition(element->position());
  area_ = element->bound;
  SetShow(true);
}

void TutorialPointer::Select(InteractiveElement* element, Color color) {
  SetColor(color);
  Select(element);
}

void TutorialPointer::Hide() {
  target_.reset(nullptr);
  SetShow(false);
}

void TutorialPointer::SetColor(Color color) {
  if (cursor) cursor->SetColor(color);
  if (marker) marker->SetColor(color);
}

void TutorialPointer::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  if (InteractiveElement* element = target_.get()) SetPosition(element->pivot());
  // With area_ 2, cursorAnimationArea 0.25 and a curve value of 1, the side is 2.25.
  const float side = area_ + cursorAnimationArea * cursorAnimationCurve.Evaluate(PingPong(cursorTimer_));
  if (cursor) cursor->SetArea({side, side});
  cursorTimer_ += dt * animationSpeed;
  if (animationTimer_ > 0) {
    // Runs from 0 up towards 1: with 0.1 s left of 0.25, t is 0.6. A zero animationTime would
    // divide by zero.
    const float t = animationTime > 0 ? 1 - animationTimer_ / animationTime : 1;
    const float alpha = fadeAnimationCurve.Evaluate(t);
    if (cursor) cursor->SetAlpha(alpha);
    if (marker) {
      marker->SetAlpha(alpha);
      const float m = markerAnimationCurve.Evaluate(t);
      marker->SetArea({m, m});
    }
    animationTimer_ -= dt;
  } else {
    const float m = markerAnimationArea * cursorAnimationCurve.Evaluate(PingPong(markerTimer_));
    if (marker) marker->SetArea({m, m});
    markerTimer_ += dt * animationSpeed;
  }
}
