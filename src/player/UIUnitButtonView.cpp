/*
 * Switches the button's parts from two flags, shown and not disabled, at once and without
 * animation, and writes the count into the label.
 */
#include "player/UIUnitButtonView.h"

#include <string>

std::shared_ptr<engine::RenderTexture> UIUnitButtonView::icon() {
  if (!renderTexture_) {
    renderTexture_ = std::make_shared<engine::RenderTexture>(iconSize, iconSize, DEFAULT_BUFFER);
    if (UIView* v = iconView.get()) v->SetTexture(renderTexture_);
  }
  return renderTexture_;
}

void UIUnitButtonView::ShowParts() {
  const bool on = isVisible && !isDisable;
  if (UIView* v = iconView.get()) v->SetShow(on);
  if (UIView* v = normalView.get()) v->SetShow(on);
  if (UIText* t = textView.get()) t->SetShow(on);
  // The pressed look does not outlast a change of either flag; it returns with the next Press.
  if (UIView* v = pressedView.get()) v->SetShow(false);
}

void UIUnitButtonView::Show(bool value) {
  isVisible = value;
  ShowParts();
}

void UIUnitButtonView::Press(bool value) {
  const bool on = isVisible && !isDisable;
  // The normal and pressed views swap places; while the button is off both stay hidden, whatever
  // the value.
  if (UIView* v = normalView.get()) v->SetShow(on && !value);
  if (UIView* v = pressedView.get()) v->SetShow(on && value);
}

void UIUnitButtonView::Disable(bool value) {
  isDisable = value;
  ShowParts();
}

void UIUnitButtonView::SetParams(int value) {
  if (UIText* t = textView.get()) t->SetText(std::to_string(value));
}
