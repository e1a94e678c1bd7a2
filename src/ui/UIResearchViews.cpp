/*
 * Keeps a research entry's look in three flags, visible, disabled and selected, from which
 * ApplyFaces works out the face to show; the setters store a flag and reapply, so their order does
 * not matter. Below that are an icon texture made on first use and a line connector that shows
 * only its first pieces.
 */
#include "ui/UIResearchViews.h"

#include <algorithm>

namespace {

void SetShown(UIElement* e, bool value) {
  if (e) e->SetShow(value);
}

}  // namespace

// --- UIResearchLook ---

void UIResearchLook::ApplyFaces() const {
  // The three face conditions exclude each other, and disabled beats selected; isSelected is kept
  // meanwhile and counts again once the entry is enabled.
  SetShown(normalView.get(), isVisible && !isDisable && !isSelected);
  SetShown(selectedView.get(), isVisible && !isDisable && isSelected);
  SetShown(disabledView.get(), isVisible && isDisable);
  SetShown(countLabel.get(), isVisible && !isDisable);
}

void UIResearchLook::Disable(bool value) {
  isDisable = value;
  ApplyFaces();
}

void UIResearchLook::Show(bool value) {
  isVisible = value;
  ApplyFaces();
  SetShown(iconElement(), isVisible);
  SetShown(titleLabel.get(), isVisible);
}

void UIResearchLook::Select(bool value) {
  isSelected = value;
  ApplyFaces();
}

void UIResearchLook::SetParams(const std::string& title, int count) {
  if (UIText* t = titleLabel.get())
    t->SetText(titleLineLength > 0 ? WrapText(title, static_cast<size_t>(titleLineLength)) : title);
  if (UIText* c = countLabel.get()) c->SetText(std::to_string(count));
}

void UIResearchLook::SetParams(const std::string& title, int count, bool researched) {
  SetParams(title, count);
  if (UIIndicator* d = disabledView.get())
    d->SetState(researched ? UIResearchFaces::RESEARCHED : UIResearchFaces::LOCKED);
}

void UIResearchLook::SetParams(engine::Color color) {
  if (UIText* c = countLabel.get()) c->SetColor(color);
}

// --- UIResearchTabView ---

std::shared_ptr<engine::RenderTexture> UIResearchTabView::icon() {
  // While the texture exists, a changed iconSize has no effect.
  if (!renderTexture_) {
    const int side = std::max(1, iconSize);
    renderTexture_ = std::make_shared<engine::RenderTexture>(side, side, DEFAULT_BUFFER);
    if (UIView* v = iconView.get()) v->SetTexture(renderTexture_);
  }
  return renderTexture_;
}

// --- UIResearchIconTabView ---

void UIResearchIconTabView::SetParams(const std::string& title, int icon, int count, bool researched) {
  SetParams(title, count, researched);
  if (UIIndicator* i = iconView.get()) i->SetState(icon);
}

// --- DynamicLineConnector ---

void DynamicLineConnector::SetShow(bool value) {
  UIElement::SetShow(value);
  for (const Connect& c : connects) SetShown(c.element.get(), value && !c.hidden);
}

// With 5 pieces and a count of 2, pieces 0 and 1 show and 2 to 4 stay hidden; a connector that is
// itself hidden only remembers the flags until SetShow(true).
void DynamicLineConnector::ShowPieces(int count) {
  for (size_t i = 0; i < connects.size(); ++i) connects[i].hidden = static_cast<int>(i) >= count;
  SetShow(show());
}
