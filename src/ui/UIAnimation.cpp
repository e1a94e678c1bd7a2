/*
 * Runs timed interface effects from the frame update. Play stores the callback and calls OnStart,
 * which in the fade, scale and move effects sets the timer to the full length and applies t = 0.
 * Each Update then turns the frame step into t through Progress, applies it and calls Finish once
 * t reaches 1. The label cycler stands apart, with its own timer and no end.
 */
#include "ui/UIAnimation.h"

#include <algorithm>

#include "engine/core/world.h"
#include "ui/UIView.h"

namespace {
void Fade(const std::vector<engine::Ref<UIElement>>& elements, float alpha) {
  // Elements destroyed since the screen was built (pooled views, list items) are skipped.
  for (const auto& ref : elements)
    if (UIElement* e = ref.get(); e && !e->destroyed()) e->SetAlphaParam(alpha);
}
}  // namespace

std::vector<engine::Ref<UIElement>> CollectFadeElements(engine::Transform* root) {
  std::vector<engine::Ref<UIElement>> out;
  if (!root) return out;
  const engine::GameObject& o = root->gameObject();
  for (UIView* v : o.GetComponentsInChildren<UIView>(true)) out.emplace_back(v);
  for (UIText* t : o.GetComponentsInChildren<UIText>(true)) out.emplace_back(t);
  for (UIProgressBar* b : o.GetComponentsInChildren<UIProgressBar>(true)) out.emplace_back(b);
  return out;
}

// --- UIAnimation ---

void UIAnimation::Play(std::function<void()> callback) {
  finishCallback = std::move(callback);
  isPlaying = true;
  OnStart();
}

void UIAnimation::Finish() {
  isPlaying = false;
  OnFinished();
  // The callback may call Play and store a new one, so the member is emptied before the call;
  // emptying it afterwards would lose the new callback.
  std::function<void()> callback = std::move(finishCallback);
  finishCallback = nullptr;
  if (callback) callback();
  onFinished(this);
}

void UIAnimation::Update() {
  if (isPlaying) OnUpdate(engine::Time::unscaledDeltaTime());
}

float UIAnimation::Progress(float& timer, float length, float dt) {
  timer -= dt;
  if (!(length > 0)) return 1;
  // With length 0.5 and dt 0.1 the first step leaves 0.4 and returns 0.2. A step past the end is
  // clamped to exactly 1, which callers test for.
  return std::clamp(1 - timer / length, 0.0f, 1.0f);
}

// --- UIFadeAnimation ---

void UIFadeAnimation::Apply(float t) { Fade(fadeElements, fadeAnimationCurve.Evaluate(t)); }

void UIFadeAnimation::OnStart() {
  timer = aminationTime;
  Apply(0);
}

void UIFadeAnimation::OnUpdate(float dt) {
  float t = Progress(timer, aminationTime, dt);
  // Applied before the test, so the end values are in place when the callback runs.
  Apply(t);
  if (t >= 1) Finish();
}

// --- UIFadeScaleAnimation ---

void UIFadeScaleAnimation::Apply(float t) {
  if (engine::Transform* root = rootTransform.get()) {
    float s = scaleAnimationCurve.Evaluate(t);
    root->SetLocalScale({s, s, s});
  }
  Fade(fadeElements, fadeAnimationCurve.Evaluate(t));
}

void UIFadeScaleAnimation::OnStart() {
  timer = aminationTime;
  Apply(0);
}

void UIFadeScaleAnimation::OnUpdate(float dt) {
  float t = Progress(timer, aminationTime, dt);
  Apply(t);
  if (t >= 1) Finish();
}

// --- UIMoveAnimation ---

engine::Vector3 UIMoveAnimation::Element::TransformPoint(engine::Vector3 point) const {
  engine::Transform* root = rootTransform.get();
  return root ? root->TransformPoint(point) : point;
}

void UIMoveAnimation::Apply(float t) {
  for (Element& e : elements) {
    // Moving and fading are switched per element, but all elements share one timer.
    if (e.moving)
      if (engine::Transform* root = e.rootTransform.get())
        root->SetLocalPosition(e.startPosition + (e.endPosition - e.startPosition) * t);
    if (e.fade) Fade(e.fadeElements, e.fadeAnimationCurve.Evaluate(t));
  }
}

void UIMoveAnimation::OnStart() {
  timer = time;
  Apply(0);
}

void UIMoveAnimation::OnUpdate(float dt) {
  float t = Progress(timer, time, dt);
  Apply(t);
  if (t >= 1) Finish();
}

// --- UITextAnimation ---

void UITextAnimation::Update() {
  UIText* label = textView.get();
  if (!label || lines.empty() || !label->show()) return;
  timer += engine::Time::unscaledDeltaTime();
  if (timer < delay) return;
  timer = 0;
  // The index moves on before the text is set, so with three lines index 0 leads to lines[1] and
  // index 2 wraps to lines[0].
  index = (index + 1) % static_cast<int>(lines.size());
  label->SetText(lines[static_cast<size_t>(index)]);
}
