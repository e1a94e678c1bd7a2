/*
 * Turns button clicks into the HUD's own events and shows the HUD again when one of the screens it
 * watches closes. SetUp makes all these subscriptions, and each click then passes the interactable
 * check before its event is raised. The appear and disappear hooks switch dragging in the
 * buildings panel. Parts left unset are skipped.
 */
#include "player/HUD.h"

bool HUD::interactable() const { return show() && !disappearing(); }

void HUD::SetDisableUpgradeButton(bool value) {
  if (UIButton* b = upgradeButton.get()) b->SetDisable(value);
}
void HUD::SetDisableUnitsButton(bool value) {
  if (UIButton* b = unitsButton.get()) b->SetDisable(value);
}
void HUD::SetDisableConstructorButton(bool value) {
  if (UIButton* b = constructorButton.get()) b->SetDisable(value);
}

void HUD::Show(engine::Color color) {
  if (mainMaterial) mainMaterial->color = color;
  UIScreen::Show();
}

void HUD::Hide() {
  // Without a states controller at the root this does nothing.
  if (auto* states = dynamic_cast<UIStatesController*>(rootControler.get())) states->Show("None");
}

// Neither raises onAppear or onDisappear: nothing listens to the HUD's.
void HUD::ViewWillAppear() {
  if (ActionPanel* p = buildingsPanel.get()) p->disableDragging = false;
}
void HUD::ViewWillDisappear() {
  if (ActionPanel* p = buildingsPanel.get()) p->disableDragging = true;
}

void HUD::SetUp() {
  // Start calls this too, so without the flag an early caller would leave each click raising its
  // event twice.
  if (setUp_) return;
  setUp_ = true;
  const std::pair<UIButton*, engine::Event<HUD*>*> buttons[] = {
      {buildingButton.get(), &onBuildingButtonClicked}, {constructorButton.get(), &onConstructorButtonClicked},
      {upgradeButton.get(), &onUpgradeButtonClicked},   {menuButton.get(), &onMenuButtonClicked},
      {rallyPointButton.get(), &onRallyPointButtonClicked}, {unitsButton.get(), &onUnitsButtonClicked}};
  for (auto [button, event] : buttons)
    if (button)
      button->onClicked.Add(this, [this, event = event](UIButton*) {
        // Tested at each click, not at subscription, so a click during the closing transition is
        // dropped.
        if (interactable()) event->Invoke(this);
      });
  for (UIScreen* s : {buildingsScreen.get(), constructorScreen.get(), buildingScreen.get(), upgradesScreen.get(),
                      menuScreen.get()})
    if (s) s->onClosed.Add(this, [this](UIScreen*) { UIScreen::Show(); });
}

std::string HUD::CheckPanels(int buildingOrders, int mechOrders) const {
  auto check = [](const ActionPanel* panel, int limit, const char* name) -> std::string {
    // A missing panel counts as zero buttons, so it passes only when its limit is zero or less.
    const int n = panel ? static_cast<int>(panel->buttons.size()) : 0;
    if (n >= limit) return {};
    return std::string("the HUD's ") + name + " holds " + std::to_string(n) + " buttons, fewer than its queue's " +
           std::to_string(limit) + " orders";
  };
  std::string why = check(buildingsPanel.get(), buildingOrders, "buildings panel");
  return why.empty() ? check(mechsPanel.get(), mechOrders, "mechs panel") : why;
}
