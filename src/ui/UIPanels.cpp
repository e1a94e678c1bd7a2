/*
 * Sizes backgrounds to the text they carry and runs two kinds of message. The panel lends
 * transient views from a pool: ShowNotification takes one, the view's Update counts down, hides it
 * and calls back, and the callback returns it to the pool. Meanwhile the panel's Update eases the
 * views in use towards their slots, which start one step further while the hint is visible. The
 * hint is a small state machine that fades in, rests and fades out. Both kinds show their parts
 * only while they are not hidden and their container is shown.
 */
#include "ui/UIPanels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace {
template <class T>
void ShowIf(const engine::Ref<T>& r, bool v) {
  if (T* e = r.get()) e->SetShow(v);
}
template <class T>
void AlphaOf(const engine::Ref<T>& r, float v) {
  if (T* e = r.get()) e->SetAlphaParam(v);
}
}  // namespace

// --- UIDynamicContainer ---

float UIDynamicContainer::Background::Config::GetSize(float v) const {
  float s = border + v;
  // With border 20 and limits 100 to 250, a content of 300 gives 320 and is cut to 250, and one of
  // 50 gives 70 and is raised to 100.
  return limited ? std::max(min, std::min(max, s)) : s;
}

void UIDynamicContainer::SetBackgroundSize(engine::Vector2 value) {
  MeshEditor* e = backgroundEditor.get();
  if (!e) return;
  // Starts from the present size, so an axis that is not dynamic keeps it.
  engine::Vector2 size = e->size();
  if (backgroundConfig.dynamicWidth) size.x = backgroundConfig.width.GetSize(value.x);
  if (backgroundConfig.dynamicHeigth) size.y = backgroundConfig.heigth.GetSize(value.y);
  e->SetSize(size);
}

// --- messages, lists, fields ---

void UIMessageView::SetText(const std::string& text) {
  UIText* t = textView.get();
  if (!t) return;
  t->SetText(text);
  if (isDynamicBackground()) SetBackgroundSize(t->GetTextArea());
}

void UIListView::SetList(const std::vector<std::string>& list) {
  std::string joined;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) joined += "\n";
    joined += list[i];
  }
  if (UIText* t = listText.get()) t->SetText(joined);
  UpdateView();
}

void UIListView::UpdateView() {
  UIText* list = listText.get();
  UIText* header = headerText.get();
  if (!list) return;
  engine::Vector2 a = list->GetTextArea();
  // The header's distance counts as extra height: with text 100 high and a header 40 away, the
  // content moves to y 70 and the background is sized for 140.
  float d = header ? (header->position() - list->position()).magnitude() : 0;
  if (UIContainer* c = content.get())
    c->SetLocalPosition({0, static_cast<float>(engine::Mathf::RoundToInt((a.y + d) / 2)), 0});
  if (isDynamicBackground()) SetBackgroundSize({a.x, a.y + d});
}

void UIParamField::SetTitle(const std::string& value) {
  if (UIText* t = titleLabel.get()) t->SetText(value);
}
void UIParamField::SetValue(const std::string& value) {
  if (UIText* t = valueLabel.get()) t->SetText(value);
}

// --- UINotificationView ---

void UINotificationView::Show(const std::string& message, float seconds,
                              std::function<void(UINotificationView*)> done) {
  hidden = false;
  time = timer = seconds;
  callback = std::move(done);
  if (UIText* t = textView.get()) {
    t->SetText(message);
    if (isDynamicBackground()) SetBackgroundSize(t->GetTextArea());
  }
  SetAlphaParam(fadeAnimationCurve.Evaluate(0));
  // While the container is not shown the message still counts as live, so a later SetShow(true)
  // can bring it out.
  bool shown = show();
  ShowIf(textView, shown);
  ShowIf(backgroundView, shown);
}

void UINotificationView::Hide() {
  hidden = true;
  timer = 0;
  ShowIf(textView, false);
  ShowIf(backgroundView, false);
}

void UINotificationView::SetShow(bool value) {
  UIContainer::SetShow(value);
  ShowIf(textView, value && !hidden);
  ShowIf(backgroundView, value && !hidden);
}

void UINotificationView::SetAlphaParam(float v) {
  AlphaOf(textView, v);
  AlphaOf(backgroundView, v);
}

void UINotificationView::Update() {
  if (hidden) return;
  if (timer > 0) {
    // Time left over life runs from 1 to 0, so the curve is read backwards: 1.5 s left of 3 reads
    // it at 0.5.
    timer -= engine::Time::unscaledDeltaTime();
    // A life of 0 (or less) ends at the first frame instead of never.
    SetAlphaParam(fadeAnimationCurve.Evaluate(time > 0 ? std::max(0.0f, timer) / time : 0));
  }
  if (timer <= 0) {
    Hide();
    // Taken out before the call, because the callback hands the view back for use, and a Show made
    // from it would set a new callback that clearing afterwards would lose.
    auto done = std::move(callback);
    callback = nullptr;
    if (done) done(this);
  }
}

// --- UIStaticNotificationView ---

void UIStaticNotificationView::SetText(const std::string& message) {
  if (UIText* t = textView.get()) {
    t->SetText(message);
    if (isDynamicBackground()) SetBackgroundSize(t->GetTextArea());
  }
}

void UIStaticNotificationView::ShowParts(bool value) {
  ShowIf(textView, value);
  ShowIf(backgroundView, value);
}

void UIStaticNotificationView::Show(const std::string& message) {
  hidden_ = false;
  timer = 0;
  state = State::FaceIn;
  SetText(message);
  SetAlphaParam(fadeAnimationCurve.Evaluate(0));
  ShowParts(show());
}

void UIStaticNotificationView::UpdateText(const std::string& message) { SetText(message); }

void UIStaticNotificationView::Remove() {
  timer = 0;
  // Only starts the fade: hidden() stays false, and the hint keeps the base slot, until Update
  // reaches Hide.
  state = State::FadeOut;
}

void UIStaticNotificationView::Hide() {
  hidden_ = true;
  state = State::None;
  ShowParts(false);
}

void UIStaticNotificationView::SetShow(bool value) {
  UIContainer::SetShow(value);
  ShowParts(value && !hidden_);
}

void UIStaticNotificationView::SetAlphaParam(float v) {
  AlphaOf(textView, v);
  AlphaOf(backgroundView, v);
}

void UIStaticNotificationView::Update() {
  if (state == State::None) return;
  timer += engine::Time::deltaTime();
  // A fade time of 0 (or less) completes the fade at once.
  float t = fadeTime > 0 ? std::min(1.0f, timer / fadeTime) : 1.0f;
  if (state == State::FaceIn) {
    SetAlphaParam(fadeAnimationCurve.Evaluate(t));
    // None stops the clock but not the display: the hint stays until Remove or Hide.
    if (t >= 1) state = State::None;
  } else {
    // The same curve backwards: 0.1 s into a 0.3 s fade reads it at 0.67.
    SetAlphaParam(fadeAnimationCurve.Evaluate(1 - t));
    if (t >= 1) Hide();
  }
}

// --- UINotificationPanel ---

engine::Vector3 UINotificationPanel::Base() const {
  UIStaticNotificationView* hint = staticNotification.get();
  return hint && !hint->hidden() ? offset : engine::Vector3{};
}

void UINotificationPanel::Start() {
  if (UIStaticNotificationView* hint = staticNotification.get()) hint->Hide();
  notificationsPool.clear();
  for (auto& n : notifications)
    if (UINotificationView* v = n.get()) {
      v->Hide();
      notificationsPool.push_back(n);
    }
}

void UINotificationPanel::ShowNotification(const std::string& text) {
  while (!notificationsPool.empty() && !notificationsPool.front()) notificationsPool.pop_front();
  if (notificationsPool.empty()) return;
  engine::Ref<UINotificationView> ref = notificationsPool.front();
  notificationsPool.pop_front();
  UINotificationView* view = ref.get();
  view->SetLocalPosition(Base());
  view->Show(text, time, [this](UINotificationView* done) {
    auto it = std::find_if(dynamicNotifications.begin(), dynamicNotifications.end(),
                           [done](const engine::Ref<UINotificationView>& r) { return r.get() == done; });
    if (it != dynamicNotifications.end()) dynamicNotifications.erase(it);
    notificationsPool.emplace_back(done);
  });
  // The newest takes index 0, and Update moves the older ones a step on: with the default offset
  // and no hint, two older views head for y -50 and -100.
  dynamicNotifications.insert(dynamicNotifications.begin(), ref);
}

void UINotificationPanel::Update() {
  engine::Vector3 base = Base();
  float smoothTime = engine::Time::unscaledDeltaTime() * smooth;
  float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < dynamicNotifications.size(); ++i) {
    UINotificationView* v = dynamicNotifications[i].get();
    // A view that is gone is skipped but still holds its slot.
    if (!v) continue;
    engine::Vector3 target = base + offset * static_cast<float>(i);
    engine::Vector3 p = v->localPosition();
    if (p == target) continue;
    v->SetLocalPosition(engine::SmoothDamp(p, target, velocity, smoothTime, dt));
  }
}
