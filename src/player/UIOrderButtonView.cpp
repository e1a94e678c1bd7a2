/*
 * Decides which parts of an order button are drawn from three things: whether it is shown, whether
 * it is disabled, and the order's state. Show, Press and the state setter switch the parts
 * directly. Disable instead starts an animation that Step advances each frame, and there the alpha
 * decides whether the parts are on.
 */
#include "player/UIOrderButtonView.h"

#include "engine/core/world.h"

namespace {
void ShowView(UIElement* e, bool value) {
  if (e) e->SetShow(value);
}
}  // namespace

std::shared_ptr<engine::RenderTexture> UIOrderButtonView::icon() {
  if (!renderTexture_) {
    renderTexture_ = std::make_shared<engine::RenderTexture>(iconSize, DEFAULT_BUFFER);
    if (UIView* v = iconView.get()) v->SetTexture(renderTexture_);
  }
  return renderTexture_;
}

void UIOrderButtonView::ShowStateViews() {
  const bool on = isVisible && !isDisable;
  ShowView(normalView.get(), on && state == State::Processing);
  ShowView(progressBar.get(), on && state == State::Processing);
  ShowView(progressBarBackground.get(), on && state == State::Processing);
  ShowView(highlightView.get(), on && state == State::Done);
}

void UIOrderButtonView::Show(bool value) {
  isVisible = value;
  ShowStateViews();
  ShowView(iconView.get(), isVisible && !isDisable);
  ShowView(pressedView.get(), false);
}

void UIOrderButtonView::Press(bool value) {
  ShowView(normalView.get(), isVisible && state == State::Processing && !value);
  ShowView(highlightView.get(), isVisible && state == State::Done && !value);
  ShowView(pressedView.get(), value && isVisible);
}

void UIOrderButtonView::SetParams(float value) {
  if (UIProgressBar* bar = progressBar.get()) bar->SetProgress(value);
}

void UIOrderButtonView::SetParams(int value) {
  // A value other than 0 or 1 is stored as it comes and shows neither the processing nor the done
  // parts.
  state = static_cast<State>(value);
  ShowStateViews();
}

void UIOrderButtonView::Disable(bool value) {
  // Repeating the current value must not restart the animation.
  if (value == isDisable) return;
  isDisable = value;
  // Nothing is on screen to fade, so a button that is not shown skips the disappearing.
  if (value && !isVisible) {
    animationState = AnimationState::None;
    return;
  }
  animationState = value ? AnimationState::Disappear : AnimationState::Appear;
  animationTimer = 0;
  // The first frame is applied at once, at the curves' end for leaving and their start for
  // joining, so the old look does not linger until the next Step.
  const float s = value ? 1.0f : 0.0f;
  SetAlpha(fadeAnimationCurve.Evaluate(s));
  SetScale(scaleAnimationCurve.Evaluate(s));
}

void UIOrderButtonView::Step(float dt) {
  if (animationState == AnimationState::None) return;
  animationTimer += dt;
  const float t = animationTimer / animationTime;
  if (animationState == AnimationState::Appear) {
    SetAlpha(fadeAnimationCurve.Evaluate(t));
    SetScale(scaleAnimationCurve.Evaluate(t));
    if (t >= 1) animationState = AnimationState::None;
  } else {
    // Leaving plays the same curves backwards: after 0.1 of 0.25 seconds t is 0.4, so both are
    // read at 0.6.
    const float u = 1 - t;
    SetAlpha(fadeAnimationCurve.Evaluate(u));
    SetScale(scaleAnimationCurve.Evaluate(u));
    if (u <= 0) {
      animationState = AnimationState::None;
      isDisable = true;
    }
  }
}

// Unscaled time keeps the animation running while game time is slowed or stopped.
void UIOrderButtonView::Update() { Step(engine::Time::unscaledDeltaTime()); }

void UIOrderButtonView::SetAlpha(float a) {
  if (a > 0) {
    // Only isVisible is asked here, since isDisable is already true while the button fades out;
    // testing it would blank the button from the first frame.
    ShowView(iconView.get(), isVisible);
    ShowView(normalView.get(), isVisible && state == State::Processing);
    ShowView(progressBar.get(), isVisible && state == State::Processing);
    ShowView(progressBarBackground.get(), isVisible && state == State::Processing);
    ShowView(highlightView.get(), isVisible && state == State::Done);
    if (UIView* v = highlightView.get()) v->SetAlpha(a);
    if (UIProgressBar* v = progressBar.get()) v->SetAlpha(a);
    if (UIView* v = progressBarBackground.get()) v->SetAlpha(a);
    if (UIView* v = iconView.get()) v->SetAlpha(a);
  } else {
    ShowView(normalView.get(), false);
    ShowView(highlightView.get(), false);
    ShowView(iconView.get(), false);
    ShowView(progressBar.get(), false);
    ShowView(progressBarBackground.get(), false);
  }
}

void UIOrderButtonView::SetScale(float s) {
  if (animationTransform) animationTransform->SetLocalScale({s, s, s});
}
