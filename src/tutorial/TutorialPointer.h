// The tutorial's pointer: two corner-bracket markers in the world around the
// stage's target, an inner one that pulses and an outer one that zooms in when
// a target is chosen and then pulses with it. It follows a unit or stays on a
// fixed point, and animates on unscaled time, so it goes on while paused.
#pragma once

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/AObject.h"

class InteractiveElement;
class UICursor;

class TutorialPointer : public AObject {
 public:
  UICursor* cursor = nullptr;
  UICursor* marker = nullptr;
  engine::AnimationCurve cursorAnimationCurve;
  float cursorAnimationArea = 0.25f;
  float markerAnimationArea = 1;
  /// One pulse (0 -> 1 -> 0) lasts 2 / animationSpeed seconds.
  float animationSpeed = 1;
  engine::AnimationCurve markerAnimationCurve;
  /// The intro's length after each choice of a target, seconds.
  float animationTime = 0.25f;
  engine::AnimationCurve fadeAnimationCurve;

  /// A fixed point framed by a square of side bound; the colours stay as they were.
  void Select(engine::Vector3 point, float bound);
  void Select(engine::Vector3 point, float bound, engine::Color color);
  /// Follows the element; the marker's pulse goes on where it was.
  void Select(InteractiveElement* element);
  void Select(InteractiveElement* element, engine::Color color);
  void Hide();

  InteractiveElement* target() const { return target_.get(); }
  float area() const { return area_; }
  float cursorTimer() const { return cursorTimer_; }
  float markerTimer() const { return markerTimer_; }
  float animationTimer() const { return animationTimer_; }

 protected:
  void Update() override;

 private:
  void SetColor(engine::Color color);

  float cursorTimer_ = 0, markerTimer_ = 0, animationTimer_ = 0;
  float area_ = 0;
  engine::Ref<InteractiveElement> target_;
};
