/*
 * Moves a fixed set of buttons between a waiting queue and a visible row, and passes their input
 * on by row position. SetUp fills the queue and the table of spots, AddElement and RemoveElement
 * shift buttons between queue and row, and both finish with Layout. Layout only sets target
 * positions, apart from the button just added; Update then brings the others there frame by frame.
 */
#include "player/ActionPanel.h"

#include <algorithm>

#include "engine/core/world.h"

void ActionPanel::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  for (UIDraggableButton* b : buttons) {
    if (!b) continue;
    // The position is looked up when the event fires, since it shifts as the row changes; a button
    // outside the row reports -1.
    b->onClicked.Add(this, [this](UIDraggableButton* x) { onButtonClicked.Invoke(this, IndexOf(x)); });
    b->onDragging.Add(this, [this](UIDraggableButton* x, engine::Vector2 p, bool outside) {
      if (!disableDragging) onButtonDragging.Invoke(this, IndexOf(x), p, outside);
    });
    b->onDropped.Add(this, [this](UIDraggableButton* x, engine::Vector2 p) {
      if (!disableDragging) onButtonDropped.Invoke(this, IndexOf(x), p);
    });
    b->onReleased.Add(this, [this](UIDraggableButton* x) {
      if (!disableDragging) onButtonReleased.Invoke(this, IndexOf(x));
    });
    // AddElement hands a button out without changing this flag.
    b->SetDisable(true);
    buttonsPool_.push_back(b);
    AnimatedSpot s;
    s.smooth = animationSmoothing;
    s.transform = &b->transform();
    // The authored place is the first target, so nothing moves before a layout.
    s.position = s.transform->localPosition();
    buttonsSpots_[b] = s;
  }
}

UIDraggableButton* ActionPanel::AddElement() {
  SetUp();
  if (buttonsPool_.empty()) return nullptr;
  UIDraggableButton* b = buttonsPool_.front();
  buttonsPool_.pop_front();
  activeButtons_.push_back(b);
  Layout(b);
  return b;
}

void ActionPanel::RemoveElement(int index) {
  UIDraggableButton* b = GetButtonByIndex(index);
  if (!b) return;
  // Freed buttons queue at the back, so the one just removed is reused last.
  buttonsPool_.push_back(b);
  activeButtons_.erase(activeButtons_.begin() + index);
  b->SetDisable(true);
  Layout(nullptr);
}

UIDraggableButton* ActionPanel::GetButtonByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(activeButtons_.size())) return nullptr;
  return activeButtons_[static_cast<size_t>(index)];
}

int ActionPanel::IndexOf(const UIDraggableButton* button) const {
  auto it = std::find(activeButtons_.begin(), activeButtons_.end(), button);
  return it == activeButtons_.end() ? -1 : static_cast<int>(it - activeButtons_.begin());
}

const ActionPanel::AnimatedSpot* ActionPanel::spot(const UIDraggableButton* button) const {
  auto it = buttonsSpots_.find(button);
  return it == buttonsSpots_.end() ? nullptr : &it->second;
}

// With an offset of 100 in x, three buttons get 100, 0 and -100; four start at 200 - 50 and get
// 150, 50, -50 and -150.
void ActionPanel::Layout(const UIDraggableButton* jumping) {
  const int n = static_cast<int>(activeButtons_.size());
  const engine::Vector3 o = buttonsOffset;
  // Centred on the panel's origin: from +start down to -start.
  const engine::Vector3 start = n % 2 == 1 ? o * static_cast<float>(n / 2) : o * static_cast<float>(n / 2) - o / 2;
  for (int i = 0; i < n; ++i) {
    UIDraggableButton* b = activeButtons_[static_cast<size_t>(i)];
    AnimatedSpot& s = buttonsSpots_[b];
    s.position = start - o * static_cast<float>(i);
    // A new button appears straight in its slot, and the leftover velocity from its last use is
    // dropped so it does not drift.
    if (b == jumping && s.transform) {
      s.transform->SetLocalPosition(s.position);
      s.velocity = {};
    }
  }
}

void ActionPanel::Update() {
  UIScreen::Update();
  if (!show()) return;
  const float dt = engine::Time::deltaTime();
  const float unscaled = engine::Time::unscaledDeltaTime();
  for (UIDraggableButton* b : activeButtons_) {
    AnimatedSpot& s = buttonsSpots_[b];
    if (!s.transform || s.transform->localPosition() == s.position) continue;
    // The smoothing time is the unscaled frame time multiplied by smooth, so a larger smooth makes
    // a slower glide.
    s.transform->SetLocalPosition(
        engine::SmoothDamp(s.transform->localPosition(), s.position, s.velocity, unscaled * s.smooth, dt));
  }
}
