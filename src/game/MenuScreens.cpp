/*
 * Turns button and tab clicks of the menu's screens into events or stored callbacks, and fills the
 * screens with what they are given. Each Start runs the base Start and then subscribes to the
 * widgets already set. The screens decide nothing themselves: listeners act on the events and call
 * back, for instance with SetPlanet.
 */
#include "game/MenuScreens.h"

#include "ui/UIPlanetView.h"

#include <algorithm>
#include <utility>

// --- MainScreen ---

void MainScreen::Start() {
  UIScreen::Start();
  auto raise = [this](engine::Ref<UIButton>& button, engine::Event<MainScreen*>& event) {
    // The event parameter refers to a member of this screen, so the captured reference stays valid
    // after the helper has returned.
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
      // The callback is read at click time, so this single subscription serves every later Show.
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
    // The limit is raised to at least 1 before the cast, because a negative length would become a
    // huge unsigned one.
    m->SetText(WrapText(text, static_cast<size_t>(std::max(1, maxLineLength))));
    // Measured after the text is set, since the wrapped lines decide the dialog's size.
    if (UIText* t = m->textView.get()) area = t->GetTextArea();
  }
  const Border& b = backgroundBorder;
  // Never narrower than the two buttons side by side, however short the message.
  float buttons = 0;
  // With the default border and a button 160 wide this is 2 * (110 + 80) + 40 = 420, so a message
  // 300 wide, needing only 380, still gets 420.
  if (UIButton* c = confirmButton.get()) buttons = 2 * (b.buttonsOffset.x + c->size.x / 2) + b.side / 2;
  const engine::Vector2 size{std::max(area.x + b.side, buttons), area.y + b.top + b.bottom};
  const engine::Vector2 half{size.x / 2, size.y / 2};
  if (MeshEditor* e = backgroundEditor.get()) e->SetSize(size);
  if (UIMessageView* m = messageView.get()) m->transform().SetLocalPosition({b.textOffset.x, b.textOffset.y, 0});
  if (UIText* h = headerLabel.get())
    h->transform().SetLocalPosition({b.headerOffset.x - half.x, half.y - b.headerOffset.y, 0});
  // Positions count from the dialog's centre. For a text 60 high the height is 250, and the
  // buttons sit at 50 - 125 = -75, the middle of the bottom border.
  const float buttonsY = b.buttonsOffset.y + b.bottom * 0.5f - half.y;
  if (UIButton* c = confirmButton.get()) c->transform().SetLocalPosition({b.buttonsOffset.x, buttonsY, 0});
  if (UIButton* c = cancelButton.get()) c->transform().SetLocalPosition({-b.buttonsOffset.x, buttonsY, 0});
  // Stored before the dialog appears, replacing the previous question's callbacks.
  confirmCallback_ = std::move(confirm);
  cancelCallback_ = std::move(cancel);
  UIScreen::Show();
}

void ConfirmDialog::Close() {
  UIScreen::Close();
  // Closing counts as a refusal; the base closes first, then the callback runs.
  if (cancelCallback_) cancelCallback_(this);
}

// --- CustomGameScreen ---

void CustomGameScreen::Start() {
  UIScreen::Start();
  if (UIButton* b = closeButton.get()) b->onClicked.Add(this, [this](UIButton*) { Close(); });
  if (UIButton* b = startButton.get()) b->onClicked.Add(this, [this](UIButton*) { onStartButtonClicked(this); });
  // The number is a step, not a planet's index: -1 back, 1 forward. The picture changes only when
  // SetPlanet is called.
  if (UIButton* b = leftButton.get()) b->onClicked.Add(this, [this](UIButton*) { onPlanetUpdated(this, -1); });
  if (UIButton* b = rightButton.get()) b->onClicked.Add(this, [this](UIButton*) { onPlanetUpdated(this, 1); });
  auto tabs = [this](engine::Ref<UITabPanel>& panel, engine::Event<CustomGameScreen*, int>& event) {
    if (UITabPanel* p = panel.get())
      p->onTabClicked.Add(this, [this, &event](UITabPanel* clicked, int index) {
        // The tab is selected before the event goes out, so listeners find the panel already up to
        // date.
        clicked->SetSelect(index);
        event(this, index);
      });
  };
  tabs(corporationTabPanel, onCorpotarionUpdated);
  tabs(modeTabPanel, onModeUpdated);
  tabs(difficultyTabPanel, onDifficultyUpdated);
}

void CustomGameScreen::Show(int player, int mode, int difficulty, int setting, int size) {
  if (UITabPanel* p = corporationTabPanel.get()) p->SetSelect(player);
  if (UITabPanel* p = modeTabPanel.get()) p->SetSelect(mode);
  if (UITabPanel* p = difficultyTabPanel.get()) p->SetSelect(difficulty);
  SetPlanet(setting, size);
  UIScreen::Show();
}

void CustomGameScreen::SetPlanet(int setting, int size) {
  auto tag = [](const std::vector<std::string>& tags, int i) {
    // An index outside the list gives an empty name.
    return i >= 0 && i < static_cast<int>(tags.size()) ? tags[static_cast<size_t>(i)] : std::string();
  };
  if (UIPlanetView* picture = planetView.get()) {
    // The type is set first because both names are then read from the picture.
    picture->SetType(setting, size);
    if (UIParamField* f = planetTypeParam.get()) f->SetValue(picture->GetTypeTag());
    if (UIParamField* f = planetSizeParam.get()) f->SetValue(picture->GetSizeTag());
    return;
  }
  if (UIParamField* f = planetTypeParam.get()) f->SetValue(tag(typesTags, setting));
  if (UIParamField* f = planetSizeParam.get()) f->SetValue(tag(sizeTags, size));
}
