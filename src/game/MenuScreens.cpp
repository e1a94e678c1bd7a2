#include "game/MenuScreens.h"

#include <utility>

// --- MainScreen ---

void MainScreen::Start() {
  UIScreen::Start();
  auto raise = [this](engine::Ref<UIButton>& button, engine::Event<MainScreen*>& event) {
    if (UIButton* b = button.get()) b->onClicked.Add(this, [this, &event](UIButton*) { event(this); });
  };
  raise(quickGameButton, onQuickGameButtomClicked);
  raise(dominationButton, onDominationGameButtomClicked);
  raise(customGameButton, onCustomGameButtonClicked);
  raise(moreGamesButton, onMoreGameButtomClicked);
}

void MainScreen::SetVersion(const std::string& value) {
  if (UIText* label = versionLabel.get()) label->SetText(value);
}

// --- ConfirmDialog ---

void ConfirmDialog::Start() {
  UIScreen::Start();
  if (UIButton* b = confirmButton.get())
    b->onClicked.Add(this, [this](UIButton*) {
      if (confirmCallback_) confirmCallback_(this);
    });
  if (UIButton* b = cancelButton.get())
    b->onClicked.Add(this, [this](UIButton*) {
      if (cancelCallback_) cancelCallback_(this);
    });
}

void ConfirmDialog::Show(const std::string& header, const std::string& text, Callback confirm, Callback cancel) {
  transform().SetLocalScale({1, 1, 1});
  if (UIText* h = headerLabel.get()) h->SetText(header);
  engine::Vector2 area{};
  if (UIMessageView* m = messageView.get()) {
    m->SetText(text);
    if (UIText* t = m->textView.get()) area = t->GetTextArea();
  }
  const Border& b = backgroundBorder;
  const engine::Vector2 size{area.x + b.side, area.y + b.top + b.bottom};
  const engine::Vector2 half{size.x / 2, size.y / 2};
  if (MeshEditor* e = backgroundEditor.get()) e->SetSize(size);
  if (UIMessageView* m = messageView.get()) m->transform().SetLocalPosition({b.textOffset.x, b.textOffset.y, 0});
  if (UIText* h = headerLabel.get())
    h->transform().SetLocalPosition({b.headerOffset.x - half.x, half.y - b.headerOffset.y, 0});
  const float buttonsY = b.buttonsOffset.y + b.bottom * 0.5f - half.y;
  if (UIButton* c = confirmButton.get()) c->transform().SetLocalPosition({b.buttonsOffset.x, buttonsY, 0});
  if (UIButton* c = cancelButton.get()) c->transform().SetLocalPosition({-b.buttonsOffset.x, buttonsY, 0});
  confirmCallback_ = std::move(confirm);
  cancelCallback_ = std::move(cancel);
  UIScreen::Show();
}

void ConfirmDialog::Close() {
  UIScreen::Close();
  if (cancelCallback_) cancelCallback_(this);
}
