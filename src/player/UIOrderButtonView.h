// The look of every order button: the icon of the ordered building or mech, a
// progress bar while the order is processed, a highlight once it is done, and
// a grow-and-fade when the button joins its row or leaves it.
#pragma once

#include <memory>

#include "engine/core/curve.h"
#include "engine/render/texture.h"
#include "ui/UIButton.h"
#include "ui/UIView.h"

class UIOrderButtonView : public UIButtonView {
 public:
  using UIButtonView::SetParams;
  enum class State { Processing = 0, Done = 1 };
  enum class AnimationState { None = 0, Appear = 1, Disappear = 2 };
  static constexpr int DEFAULT_BUFFER = 16;

  engine::Ref<UIView> normalView, pressedView, highlightView, iconView;
  engine::Ref<UIProgressBar> progressBar;
  engine::Ref<UIView> progressBarBackground;
  int iconSize = 120;
  engine::Transform* animationTransform = nullptr;
  engine::AnimationCurve scaleAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::AnimationCurve fadeAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float animationTime = 0.25f;

  State state = State::Processing;
  bool isDisable = false;
  bool isVisible = false;
  AnimationState animationState = AnimationState::None;
  float animationTimer = 0;

  /// The icon texture, made on first use for the model icons to draw into.
  std::shared_ptr<engine::RenderTexture> icon();

  void Press(bool value) override;
  void Disable(bool value) override;
  void Show(bool value) override;
  /// The order's progress.
  void SetParams(float value) override;
  /// The order's state.
  void SetParams(int value) override;
  /// One animation step over an unscaled time step of dt seconds (the per-frame work).
  void Step(float dt);

 protected:
  void Update() override;

 private:
  void ShowStateViews();
  void SetAlpha(float a);
  void SetScale(float s);
  std::shared_ptr<engine::RenderTexture> renderTexture_;
};
