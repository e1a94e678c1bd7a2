#include "player/ProductionScreens.h"

#include <string>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/technology/BuildingTechnology.h"

void ClosableScreen::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  if (UIButton* close = closeButton.get()) close->onClicked.Add(this, [this](UIButton*) { Close(); });
  SetUpButtons();
}

namespace {
template <class S, class F>
void Each(S* screen, const std::vector<engine::Ref<UIButton>>& buttons, F raise) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (UIButton* b = buttons[i].get()) b->onClicked.Add(screen, [raise, i](UIButton*) { raise(static_cast<int>(i)); });
}
}  // namespace

void BuildingsScreen::SetUpButtons() {
  Each(this, buttons, [this](int i) { onButtonClicked.Invoke(this, i); });
}

void BuildingsScreen::Init(Faction* f, UnitIconRenderer*) {
  faction = f;
  for (size_t i = 0; i < buttons.size(); ++i) {
    UIButton* b = buttons[i].get();
    if (!b) continue;
    const BuildingTechnology* t = f ? f->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(i)) : nullptr;
    b->SetDisable(!t);
    if (t && b->view) b->view->SetParams(t->name + " $" + std::to_string(t->price));
  }
}

void ConstructorScreen::SetUpButtons() {
  if (UIButton* b = constructButton.get())
    b->onClicked.Add(this, [this](UIButton*) {
      if (faction && faction->constructor)
        onConstructClicked.Invoke(this, faction->constructor->GetMechInfo(selectedPlatform, selectedWeapon));
    });
}

void UpgradesScreen::SetUpButtons() {
  Each(this, upgradeButtons, [this](int i) { onUpgradeButtonClicked.Invoke(this, i); });
}

void BuildingScreen::Show(Building* value) {
  building_ = value;
  UIScreen::Show();
}

void UpgradesScreen::UpdateData(FactionUpgradeManager::Upgrade* upgrade, int) {
  if (!upgrade) return;
  const int line = static_cast<int>(upgrade->type);
  if (line >= 0 && line < 2) ++refreshed[line];
}
