/*
 * Turns the phases of a touch into press feedback on the view and into the onFocused and onClicked
 * events. Contains gates a touch by flags and rectangle; SetEvent then marks focus at Began and
 * lets later phases act only while that mark stands. Operations work without a view, because the
 * reference is tested on each use.
 */
#include "ui/UIButton.h"

void UIButton::SetShow(bool value) {
  UIElement::SetShow(value);
  if (UIButtonView* v = view.get()) v->Show(value);
}

void UIButton::SetDisable(bool value) {
  if (UIButtonView* v = view.get()) v->Disable(value);
  isDisabled = value;
}

void UIButton::SetSelected(bool value) {
  if (UIButtonView* v = view.get()) v->Select(value);
  isSelected = value;
}

void UIButton::SetBlink(bool value) {
  if (UIButtonView* v = view.get()) v->Blink(value);
}

engine::Rect UIButton::bound() const {
  engine::Vector3 p = position();
  return {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
}

bool UIButton::Contains(const engine::Ray& ray) {
  if (isDisabled || !show()) return false;
  return Inside(ray);
}

bool UIButton::SetEvent(UITouch touch) {
  UIButtonView* v = view.get();
  switch (touch.phase) {
    case UITouch::Phase::Began:
      isFocused = true;
      if (v) v->Press(true);
      // A selected button still takes the touch and shows the press, but raises neither event.
      if (!isSelected) OnFocused();
      break;
    case UITouch::Phase::Moved:
      // Sliding off releases the look without dropping focus, so sliding back presses it again: at
      // centre x 100 and width 64, x 140 releases and x 131 presses.
      if (isFocused && v) v->Press(Inside(touch.ray));
      break;
    case UITouch::Phase::Stationary:
      break;
    case UITouch::Phase::Ended:
      if (isFocused) {
        if (v) v->Press(false);
        if (Inside(touch.ray) && !isSelected) OnClicked();
        isFocused = false;
      }
      break;
    case UITouch::Phase::Canceled:
      if (isFocused) {
        if (v) v->Press(false);
        isFocused = false;
      }
      break;
  }
  return true;
}

void UIButton::OnFocused() {
  if (!onFocused.empty()) onFocused(this);
}

void UIButton::OnClicked() {
  if (!onClicked.empty()) onClicked(this);
}

void UIDefaultButtonView::SetState(State s) {
  // Stored even while hidden, so that Show(true) can bring back the latest state.
  state = s;
  for (size_t i = 0; i < states.size(); ++i)
    if (UIElement* e = states[i].get()) e->SetShow(visible && static_cast<int>(i) == static_cast<int>(s));
}

void UIDefaultButtonView::Show(bool value) {
  visible = value;
  if (value) {
    SetState(state);
  } else {
    for (auto& s : states)
      if (UIElement* e = s.get()) e->SetShow(false);
  }
}
