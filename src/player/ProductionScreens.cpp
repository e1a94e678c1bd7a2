#include "player/ProductionScreens.h"

void ClosableScreen::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  if (UIButton* close = closeButton.get()) close->onClicked.Add(this, [this](UIButton*) { Close(); });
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
