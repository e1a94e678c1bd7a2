// The command marker on the battlefield: a bracket that pulses on a ground
// point the selection was sent to, or follows and frames an attacked target,
// and a line from a mech (or the rally point) under the finger to where the
// finger is while it is dragged.
#pragma once

#include "battle/units/UnitRef.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "foundation/AObject.h"

class InteractiveElement;
class UICursor;
class UILine;

class PlayerCursor : public AObject {
 public:
  enum class AnimationType { None = 0, Point = 1, Target = 2 };

  UICursor* pointCursor = nullptr;
  /// Over the pulse, input 0..1: the bracket's size and its alpha.
  engine::AnimationCurve pointCursorAnimationCurve = engine::AnimationCurve::Linear(0, 1.5f, 1, 0.5f);
  engine::AnimationCurve pointCursorFadeCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
  UILine* line = nullptr;
  /// The gap between the finger and the line's end.
  float pointerOffset = 0.5f;
  /// A pulse's length, seconds.
  float animationTime = 0.5f;
  engine::Color defaultColor = engine::Color::white();
  engine::Color targetColor = engine::Color::red();

  /// A new cursor from the template at the point, cleared.
  static PlayerCursor* Instantiate(const engine::Template& prefab, engine::Vector3 point);

  void Clear();
  void SetPoint(engine::Vector3 point);
  void SetLine(InteractiveElement* element, engine::Vector3 point);
  void SetTarget(InteractiveElement* target);

  AnimationType type() const { return type_; }
  float timer() const { return timer_; }
  /// The element the line is drawn from, or null; a unit that died since counts as none.
  InteractiveElement* element() const;
  /// The framed target, or null; a unit that died since counts as none.
  InteractiveElement* target() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  /// An element remembered with the life it had, when it is a unit.
  struct Held {
    engine::Ref<InteractiveElement> element;
    UnitRef unit;
    bool isUnit = false;
    void Set(InteractiveElement* e);
    InteractiveElement* get() const;
  };
  void TakeCameraDirection();
  void Pulse();
  void UpdateLine();

  AnimationType type_ = AnimationType::None;
  float timer_ = 0;
  Held element_, target_;
  engine::Vector3 cameraDirection_{0, -1, 0};
  bool hasCameraDirection_ = false;
};
