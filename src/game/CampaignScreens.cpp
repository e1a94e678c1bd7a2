/*
 * Fills the campaign's screens from the values handed in and turns button presses into events or a
 * stored callback, leaving the decisions to whoever listens. Start wires the buttons, Show fills
 * in the widgets before it calls the base Show, and Hide goes through the states controller the
 * screens share. Widget references are resolved and tested just before use, so a layout may leave
 * widgets out. On the corporation screen the selected index and the new-game choice are kept
 * together, and both travel with the select event.
 */
#include "game/CampaignScreens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/MenuScreens.h"

namespace {

/// The word at index i, or "-" for an index with none (a stored value gone wrong).
const std::string& Word(const std::vector<std::string>& words, int i) {
  // Static because a reference is returned: a local string would be gone before the caller could
  // read it.
  static const std::string none = DominationScreen::NONE;
  return i >= 0 && i < static_cast<int>(words.size()) ? words[static_cast<size_t>(i)] : none;
}

void SetField(engine::Ref<UIParamField>& field, const std::string& value) {
  if (UIParamField* f = field.get()) f->SetValue(value);
}

// Hides by asking the root controller to show the state "None". A screen whose root is not a
// states controller stays as it is.
void HideScreens(UIController& screen) {
  if (auto* states = dynamic_cast<UIStatesController*>(screen.rootControler.get())) states->Show("None");
}

}  // namespace

// --- UICorporationTabView ---

void UICorporationTabView::Show(bool value) {
  isVisible = value;
  if (UIElement* v = view.get()) v->SetShow(value);
}

void UICorporationTabView::Select(bool value) {
  isSelected = value;
  if (UIIndicator* b = background.get()) b->SetState(value ? 1 : 0);
}

void UICorporationTabView::SetParams(int value) {
  if (UIText* t = textView.get()) t->SetText(std::to_string(value) + "%");
}

// --- CorporationScreen ---

std::shared_ptr<engine::RenderTexture> CorporationScreen::CorporationView::TechView::icon() {
  // The size is read only when the texture is made, so a change to iconSize after the first call
  // has no effect.
  if (!renderTexture_) {
    renderTexture_ = std::make_shared<engine::RenderTexture>(iconSize, iconSize, DEFAULT_BUFFER);
    if (UIView* v = iconView.get()) v->SetTexture(renderTexture_);
  }
  return renderTexture_;
}

void CorporationScreen::CorporationView::TechView::SetTitle(const std::string& value) {
  if (UIText* t = titleLabel.get()) t->SetText(value);
}

void CorporationScreen::CorporationView::SetTitle(const std::string& value) {
  if (UIText* t = titleLabel.get()) t->SetText(value);
}

void CorporationScreen::CorporationView::SetText(const std::string& value) {
  // The limit is raised to at least 1 before the cast, since a negative maxLineLength would turn
  // into a huge size_t and no line would be broken.
  if (UIText* t = textLabel.get()) t->SetText(WrapText(value, static_cast<size_t>(std::max(1, maxLineLength))));
}

void CorporationScreen::Start() {
  UIScreen::Start();
  if (UIButton* b = closeButton.get()) b->onClicked.Add(this, [this](UIButton*) { Close(); });
  if (UIButton* b = selectButton.get())
    b->onClicked.Add(this, [this](UIButton*) {
      // A second tap while the screen fades out would enter the campaign again.
      if (!show() || disappearing()) return;
      onSelectClicked(this, selectedCorporation_, isNewGame_);
    });
  if (UIToggleButton* t = newGameButton.get())
    t->onClicked.Add(this, [this](UIToggleButton* toggle) {
      // The flag leads and the button follows it, so SelectCorporation can clear both without a
      // press.
      isNewGame_ = !isNewGame_;
      toggle->SetSelected(isNewGame_);
    });
  // Each handler holds its own copy of i, which is both the button's place in the list and the
  // corporation it selects. An empty slot gets no handler but still keeps its number.
  for (size_t i = 0; i < corporationsButtons.size(); ++i)
    if (UITabButton* tab = corporationsButtons[i].get())
      tab->onClicked.Add(this, [this, i](UITabButton*) { SelectCorporation(static_cast<int>(i)); });
}

void CorporationScreen::Show(const std::vector<GameResourcesData::DominationGame>& games, int selected) {
  for (size_t i = 0; i < corporationsButtons.size(); ++i) {
    UITabButton* tab = corporationsButtons[i].get();
    if (!tab || !tab->view) continue;
    // A progress of 0.125 gives 12.5 and shows 12%, while 0.375 gives 37.5 and shows 38%.
    const float progress = i < games.size() ? games[i].progress() : 0.0f;
    // Halves go to the even neighbour, as everywhere in the game's rounding.
    tab->view->SetParams(static_cast<int>(std::nearbyint(progress * 100)));
  }
  // Selecting raises onCorporationSelect, so the listeners can fill in the description and the
  // technologies before the screen appears.
  SelectCorporation(selected);
  UIScreen::Show();
}

// Does its full work even when value is already selected. The fields are written before the event
// is raised, so a handler that asks the screen sees the new state. A value with no button leaves
// all of them unselected.
void CorporationScreen::SelectCorporation(int value) {
  selectedCorporation_ = value;
  isNewGame_ = false;
  if (UIToggleButton* t = newGameButton.get()) t->SetSelected(false);
  for (size_t i = 0; i < corporationsButtons.size(); ++i)
    if (UITabButton* tab = corporationsButtons[i].get()) tab->SetSelected(static_cast<int>(i) == value);
  onCorporationSelect(this, value);
}

void CorporationScreen::Hide() { HideScreens(*this); }

// --- DominationScreen ---

void DominationScreen::Start() {
  UIScreen::Start();
  if (UIButton* b = closeButton.get()) b->onClicked.Add(this, [this](UIButton*) { Close(); });
  if (UIButton* b = startButton.get()) b->onClicked.Add(this, [this](UIButton*) { onStartClicked(this); });
  if (UIButton* b = researchButton.get())
    b->onClicked.Add(this, [this](UIButton*) { onResearchButtonClicked(this); });
}

void DominationScreen::PlanetPanel::SetParams(const std::string& titleText, const std::string& typeText,
                                              const std::string& sizeText, const std::string& difficultyText,
                                              int researchValue, int resourcesValue) {
  auto plus = [](int v) { return v > 0 ? "+" + std::to_string(v) : std::string(NONE); };
  if (UIText* t = title.get()) t->SetText(titleText);
  SetField(type, typeText);
  SetField(size, sizeText);
  SetField(difficulty, difficultyText);
  SetField(research, plus(researchValue));
  SetField(resources, plus(resourcesValue));
}

void DominationScreen::SetPlanet(const Planet::Data* planet, int difficulty, bool available) {
  if (!planet) {
    planetPanel.SetParams(NONE, NONE, NONE, NONE, 0, 0);
  } else {
    // The type, size and difficulty are indices into the word lists. With the default lists type 2
    // reads "Ice" and type 3 reads "-".
    planetPanel.SetParams(planet->name, Word(types, planet->type), Word(sizes, planet->size),
                          Word(difficulties, difficulty), planet->research, planet->resources);
  }
  if (UIButton* b = startButton.get()) b->SetDisable(!planet || !available);
}

void DominationScreen::Hide() { HideScreens(*this); }

// --- DominationResourcesBar ---

void DominationResourcesBar::SetResources(int value) {
  if (UIParamField* f = resourcesLabel.get()) f->SetValue(std::to_string(value));
}

void DominationResourcesBar::SetResearch(int value) {
  if (UIParamField* f = reserchLabel.get()) f->SetValue(std::to_string(value));
}

void DominationResourcesBar::SetVaues(int resources, int research) {
  SetResources(resources);
  SetResearch(research);
}

// --- CongratulationScreen ---

void CongratulationScreen::Start() {
  UIScreen::Start();
  if (UIButton* b = doneButton.get())
    b->onClicked.Add(this, [this](UIButton*) {
      // Nothing here hides the screen after the press; that is left to the callback. An empty
      // callback is allowed and does nothing.
      if (callback_) callback_();
    });
}

void CongratulationScreen::Show(int iconIndex, const std::string& text, std::function<void()> callback) {
  // Replaces the callback of an earlier Show, and does so before the screen appears, so the button
  // runs the one that belongs to this text.
  callback_ = std::move(callback);
  if (UIIndicator* i = iconIndicator.get()) i->SetState(iconIndex);
  if (UIText* t = textLabel.get()) t->SetText(WrapText(text, 40));
  UIScreen::Show();
}

void CongratulationScreen::Hide() { HideScreens(*this); }
