// Interface animations: fades, fade-and-scale, moves and a cycling label. They
// advance on the unscaled frame step, so they go on while the game is paused.
// Each is a timer from its length down to 0, mapped to t = 1 - remaining /
// length in [0, 1] and fed through curves authored with the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "ui/UIElement.h"

class UIText;

/// The elements to fade under a root: every UIView, then every UIText, then
/// every UIProgressBar of the subtree, in that order.
std::vector<engine::Ref<UIElement>> CollectFadeElements(engine::Transform* root);

/// A transform held weakly, through its object.
class UITransformRef {
 public:
  UITransformRef() = default;
  UITransformRef(engine::Transform* t) : object_(t ? &t->gameObject() : nullptr) {}
  engine::Transform* get() const {
    engine::GameObject* o = object_.get();
    return o ? &o->transform() : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }

 private:
  engine::Ref<engine::GameObject> object_;
};

class UIAnimation : public engine::Component {
 public:
  engine::Event<UIAnimation*> onFinished;
  bool isPlaying = false;
  /// Called once when the animation finishes; replaced by the next Play.
  std::function<void()> finishCallback;

  /// Starts (or restarts) the animation; a replaced callback is never called.
  void Play(std::function<void()> callback = nullptr);
  /// Stops where it is: no callback, no event, the elements keep their values.
  void Abort() { isPlaying = false; }
  /// Stops, calls the callback (taken out first, so it may play again), raises onFinished.
  void Finish();

 protected:
  UIAnimation() = default;
  virtual void OnStart() {}
  virtual void OnUpdate(float) {}
  virtual void OnFinished() {}
  void Update() override;
  /// The shared timing: counts timer down by dt, returns t; a length of 0 or less is over at once.
  static float Progress(float& timer, float length, float dt);
};

/// Fades its elements by a curve of t.
class UIFadeAnimation : public UIAnimation {
 public:
  std::vector<engine::Ref<UIElement>> fadeElements;
  UITransformRef rootTransform;
  engine::AnimationCurve fadeAnimationCurve;
  float aminationTime = 1;
  float timer = 0;

  void GetElements() { fadeElements = CollectFadeElements(rootTransform.get()); }

 protected:
  void OnStart() override;
  void OnUpdate(float dt) override;
  void Apply(float t);
};

/// Scales its root uniformly and fades its elements, each by a curve of t.
class UIFadeScaleAnimation : public UIAnimation {
 public:
  std::vector<engine::Ref<UIElement>> fadeElements;
  UITransformRef rootTransform;
  engine::AnimationCurve scaleAnimationCurve;
  engine::AnimationCurve fadeAnimationCurve;
  float aminationTime = 0.1f;
  float timer = 0;

  void GetElements() { fadeElements = CollectFadeElements(rootTransform.get()); }

 protected:
  void OnStart() override;
  void OnUpdate(float dt) override;
  void Apply(float t);
};

/// Moves roots linearly from a start to an end local position and fades their elements.
class UIMoveAnimation : public UIAnimation {
 public:
  struct Element {
    std::string name = "None";
    UITransformRef rootTransform;
    bool moving = true;
    engine::Vector3 startPosition, endPosition;
    bool fade = true;
    std::vector<engine::Ref<UIElement>> fadeElements;
    engine::AnimationCurve fadeAnimationCurve;

    void GetViewElements() { fadeElements = CollectFadeElements(rootTransform.get()); }
    /// The root's local point in world space, or the point itself without a root.
    engine::Vector3 TransformPoint(engine::Vector3 point) const;
  };

  std::vector<Element> elements;
  float time = 0.1f;
  float timer = 0;

  void GetViewsElements() {
    for (Element& e : elements) e.GetViewElements();
  }

 protected:
  void OnStart() override;
  void OnUpdate(float dt) override;
  void Apply(float t);
};

/// Cycles a label through its lines, one every delay seconds of shown, unscaled time.
class UITextAnimation : public engine::Component {
 public:
  engine::Ref<UIText> textView;
  float delay = 1;
  std::vector<std::string> lines;
  float timer = 0;
  int index = 0;

 protected:
  void Update() override;
};
