/*
 * Implements looks that translate button operations into the visibility, colour, text or texture
 * of their elements. Visibility is worked out from stored flags, or from a stored state and the
 * visible flag, so a disable made while hidden still counts at the next Show(true). Element
 * references are optional: ShowIf and the other accesses skip an empty one. Colours are set
 * directly and are not recomputed by Show.
 */
#include "ui/UIButtonViews.h"

namespace {
template <class T>
void ShowIf(const engine::Ref<T>& element, bool value) {
  if (T* e = element.get()) e->SetShow(value);
}
}  // namespace

// --- UITextButtonView ---

const std::string& UITextButtonView::text() const {
  static const std::string kEmpty;
  UIText* l = label.get();
  return l ? l->text() : kEmpty;
}
void UITextButtonView::SetText(const std::string& value) {
  if (UIText* l = label.get()) l->SetText(value);
}
void UITextButtonView::SetColor(engine::Color value) {
  if (UIText* l = label.get()) l->SetColor(value);
}

void UITextButtonView::SetState(State s) {
  state = s;
  for (size_t i = 0; i < states.size(); ++i) ShowIf(states[i], visible && static_cast<int>(i) == static_cast<int>(s));
  // The label belongs to no single state: it stays up in all of them unless hideTextOnDisable is
  // set and the state is Disabled.
  ShowIf(label, visible && (!hideTextOnDisable || s != State::Disabled));
}

void UITextButtonView::Show(bool value) {
  visible = value;
  if (value) {
    SetState(state);
    return;
  }
  for (auto& s : states) ShowIf(s, false);
  ShowIf(label, false);
}

void UITextButtonView::Disable(bool value) {
  // Acts only when the disabled state really changes, so Disable(false) on a pressed button leaves
  // it Pressed instead of resetting it to Normal.
  if (value && state != State::Disabled)
    SetState(State::Disabled);
  else if (!value && state == State::Disabled)
    SetState(State::Normal);
}

// --- UIColorButtonView ---

void UIColorButtonView::Show(bool value) {
  isVisible = value;
  ShowIf(backgroundView, value && (!hideOnDisabled || !isDisabled));
}

void UIColorButtonView::Disable(bool value) {
  isDisabled = value;
  // The two modes are exclusive: hiding leaves the colour alone, and recolouring leaves visibility
  // alone.
  if (hideOnDisabled) {
    ShowIf(backgroundView, isVisible && !value);
  } else if (UIView* b = backgroundView.get()) {
    b->SetColor(value ? disableColor : defaultColor);
  }
}

void UIColorButtonView::Press(bool value) {
  if (UIView* b = backgroundView.get()) b->SetColor(value ? pressedColor : defaultColor);
}

void UIColorButtonView::SetParams(engine::Color value) {
  if (UIView* b = backgroundView.get()) b->SetColor(value);
}

// --- UIColorIconButtonView ---

void UIColorIconButtonView::Apply() {
  ShowIf(normalView, isVisible && !isDisable);
  ShowIf(iconView, isVisible && !isDisable);
  // A show or disable change ends any press display, so the pressed face does not stay up beside
  // the normal one.
  ShowIf(pressedView, false);
}

void UIColorIconButtonView::Show(bool value) {
  isVisible = value;
  Apply();
}

void UIColorIconButtonView::Disable(bool value) {
  isDisable = value;
  Apply();
}

void UIColorIconButtonView::Press(bool value) {
  ShowIf(pressedView, value);
  ShowIf(normalView, !value);
}

// --- tabs ---

void UITabFrames::Apply(bool visible, bool isSelected, bool isDisabled) const {
  // Disabled outranks selected, so at most one condition holds: visible, selected and disabled
  // together show just the disabled frame, or no frame if that reference is empty.
  ShowIf(normal, visible && !isSelected && !isDisabled);
  ShowIf(selected, visible && isSelected && !isDisabled);
  ShowIf(disabled, visible && isDisabled);
}

void UIIconTabButtonView::Show(bool value) {
  isVisible = value;
  ShowIf(iconView, value && !isDisabled);
  Frames();
}
void UIIconTabButtonView::Select(bool value) {
  isSelected = value;
  Frames();
}
void UIIconTabButtonView::Disable(bool value) {
  isDisabled = value;
  ShowIf(iconView, isVisible && !value);
  Frames();
}
void UIIconTabButtonView::SetParams(Icon icon) {
  if (UIView* v = iconView.get()) v->SetTexture(std::move(icon));
}

void UITextTabButtonView::Show(bool value) {
  isVisible = value;
  ShowIf(textLabel, value && !isDisabled);
  Frames();
}
void UITextTabButtonView::Select(bool value) {
  isSelected = value;
  Frames();
}
void UITextTabButtonView::Disable(bool value) {
  isDisabled = value;
  ShowIf(textLabel, isVisible && !value);
  Frames();
}
void UITextTabButtonView::SetParams(const std::string& title) {
  if (UIText* t = textLabel.get()) t->SetText(title);
}

// --- UITextToggleButtonView ---

void UITextToggleButtonView::Faces() const {
  ShowIf(normal, isVisible && !isDisabled && !isSelected);
  ShowIf(selected, isVisible && !isDisabled && isSelected);
}

void UITextToggleButtonView::Content() const {
  ShowIf(textView, isVisible && !isDisabled);
  ShowIf(backgroundView, isVisible && !isDisabled);
}

void UITextToggleButtonView::Show(bool value) {
  isVisible = value;
  Faces();
  Content();
}
void UITextToggleButtonView::Select(bool value) {
  isSelected = value;
  // Content does not depend on selection, so only the faces need refreshing here.
  Faces();
}
void UITextToggleButtonView::Disable(bool value) {
  isDisabled = value;
  Faces();
  Content();
}
