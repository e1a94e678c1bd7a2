/*
 * Turns the values handed down by the screens into what their child views show, skipping child
 * views that are not set. The info view remembers its last content to avoid needless layout, and
 * the building button works out its face from two separate flags. Connectors must be initialised
 * after the buttons they lead to have been switched on or off.
 */
#include "player/ProductionViews.h"

#include <algorithm>

#include "game/services/Localizator.h"

// The screens refresh on every change of the minerals: the same message or list
// again is left as it is, since laying out a text is the costly part.
void InfoView::ShowMessage(const std::string& text) {
  // The stage is compared as well as the text: after Hide the same message has to be brought back.
  if (stage() == MESSAGE_STAGE && shownMessage_ == text) return;
  shownMessage_ = text;
  if (UIMessageView* m = messageView.get()) m->SetText(text);
  if (UIIndicator* c = content.get()) c->SetState(MESSAGE_STAGE);
}

void InfoView::ShowList(const std::vector<std::string>& list) {
  if (stage() == LIST_STAGE && shownList_ == list) return;
  shownList_ = list;
  if (UIListView* l = listView.get()) l->SetList(list);
  if (UIIndicator* c = content.get()) c->SetState(LIST_STAGE);
}

void InfoView::Hide() {
  if (UIIndicator* c = content.get()) c->SetState(HIDE_STAGE);
}

// Without content the view counts as hidden.
int InfoView::stage() const { return content ? content->state : HIDE_STAGE; }

std::string InfoView::message() const {
  if (stage() != MESSAGE_STAGE || !messageView || !messageView->textView) return {};
  return messageView->textView->text();
}

// One texture is kept for the view's lifetime, so a later change of iconSize has no effect on it.
std::shared_ptr<engine::RenderTexture> UIBuildingButtonView::icon() {
  if (!renderTexture_) {
    renderTexture_ = std::make_shared<engine::RenderTexture>(iconSize, iconSize, DEFAULT_BUFFER);
    if (UIView* v = iconView.get()) v->SetTexture(renderTexture_);
  }
  return renderTexture_;
}

int UIBuildingButtonView::state() const { return normalView ? normalView->state : DEFAULT; }

void UIBuildingButtonView::Show(bool value) {
  isVisible = value;
  if (UIIndicator* n = normalView.get()) n->SetShow(value);
  if (UIView* v = iconView.get()) v->SetShow(value);
  if (UIText* t = headerLabel.get()) t->SetShow(value);
  if (UIText* t = priceLabel.get()) t->SetShow(value);
  // Hidden either way, so the button reappears unpressed.
  if (UIElement* p = pressedView.get()) p->SetShow(false);
}

void UIBuildingButtonView::Press(bool value) {
  if (UIIndicator* n = normalView.get()) n->SetShow(isVisible && !value);
  if (UIElement* p = pressedView.get()) p->SetShow(isVisible && value);
}

// While the building is unavailable the flag is only remembered: after Disable(true),
// SetParams(true) brings up the disabled face, not the default one.
void UIBuildingButtonView::Disable(bool value) {
  isDisable = value;
  if (isAvailable)
    if (UIIndicator* n = normalView.get()) n->SetState(value ? DISABLED : DEFAULT);
}

void UIBuildingButtonView::SetParams(bool flag) {
  isAvailable = flag;
  if (UIIndicator* n = normalView.get()) n->SetState(!flag ? UNAVAILABLE : (isDisable ? DISABLED : DEFAULT));
}

void UIBuildingButtonView::SetParams(engine::Color color) {
  if (UIText* t = priceLabel.get()) t->SetColor(color);
}

void UIBuildingButtonView::SetParams(const std::string& title, int value) {
  if (UIText* t = headerLabel.get()) t->SetText(title);
  if (UIText* t = priceLabel.get()) t->SetText(Localizator::Format(priceFormat, {std::to_string(value)}));
}

void LineConnector::Connect::SetShow(bool value) const {
  if (UIElement* c = connector.get()) c->SetShow(value);
}

void LineConnector::Init() {
  for (Connect& c : connections) {
    // Reads the button's activity once; a missing button leaves the line as it was set.
    UIElement* e = c.element.get();
    if (e) c.hidden = !e->isActiveAndEnabled();
  }
}

void LineConnector::SetShow(bool value) {
  UIElement::SetShow(value);
  bool any = false;
  for (const Connect& c : connections) {
    const bool on = value && !c.hidden;
    c.SetShow(on);
    any = any || on;
  }
  // The stem shows only if at least one line does, so it never leads nowhere.
  if (UIElement* r = rootConnector.get()) r->SetShow(value && any);
}

void UIUpgradeView::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  if (UIButton* b = button.get()) b->onClicked.Add(this, [this](UIButton*) { onClicked(this); });
}

void UIUpgradeView::SetDisable(bool value) {
  if (UIButton* b = button.get()) b->SetDisable(value);
}

void UIUpgradeView::SetProgress(float value) {
  for (size_t i = 0; i < levels.size(); ++i) {
    UIProgressBar* bar = levels[i].get();
    if (!bar) continue;
    const float level = static_cast<float>(i + 1);
    // For a value of 1.5 and three bars: the first is full, the second gets 1.5 - 1 = 0.5, and the
    // third's -0.5 is raised to 0.
    bar->SetProgress(level <= value ? 1.0f : std::max(value - (level - 1), 0.0f));
  }
}

void UIUpgradeView::SetButtonParams(const std::string& text) {
  if (UIButton* b = button.get())
    if (UIButtonView* v = b->view.get()) v->SetParams(text);
}
