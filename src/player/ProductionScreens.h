// The four production screens as the HUD and the player's controller see them:
// the events the controller answers and the set-up calls it makes. Their lists,
// tabs, icons and texts are not drawn yet; each is a plain screen with a title
// and a close button, so the battle can be played and tested end to end.
#pragma once

#include <vector>

#include "battle/units/Mech.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "engine/core/event.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"

class Building;
class Faction;
class UnitIconRenderer;

/// A screen that its close button closes.
class ClosableScreen : public UIScreen {
 public:
  engine::Ref<UIButton> closeButton;
  /// Subscribes to the close button and the screen's own buttons (also done before the first frame); once.
  void SetUp();

 protected:
  void Start() override { SetUp(); }
  virtual void SetUpButtons() {}

 private:
  bool setUp_ = false;
};

/// The buildings on offer; raises the choice of one by its building type.
class BuildingsScreen : public ClosableScreen {
 public:
  engine::Event<BuildingsScreen*, int> onButtonClicked;
  /// Position i stands for the building of type i; titled with its name and price, disabled without its technology.
  std::vector<engine::Ref<UIButton>> buttons;
  Faction* faction = nullptr;
  void Init(Faction* f, UnitIconRenderer*);

 protected:
  void SetUpButtons() override;
};

/// One own building, with repair and demolition.
class BuildingScreen : public ClosableScreen {
 public:
  engine::Event<BuildingScreen*, Building*> onDestroyBuildingClick, onRepairBuildingClick;
  void Init(UnitIconRenderer*) {}
  void Show(Building* value);
  using UIScreen::Show;
  Building* building() const { return building_; }

 private:
  Building* building_ = nullptr;
};

/// The mech designer; raises the design to order.
class ConstructorScreen : public ClosableScreen {
 public:
  engine::Event<ConstructorScreen*, Mech::Info> onConstructClicked;
  /// Raises the design of the selected platform and weapon.
  engine::Ref<UIButton> constructButton;
  int selectedPlatform = 0, selectedWeapon = 0;
  Faction* faction = nullptr;
  void Init(Faction* f, UnitIconRenderer*) { faction = f; }

 protected:
  void SetUpButtons() override;
};

/// The two upgrade lines; raises the line clicked by its position.
class UpgradesScreen : public ClosableScreen {
 public:
  engine::Event<UpgradesScreen*, int> onUpgradeButtonClicked;
  /// Position = the upgrade line.
  std::vector<engine::Ref<UIButton>> upgradeButtons;
  Faction* faction = nullptr;
  /// How many times each line's row was refreshed (a line's position indexes it).
  int refreshed[2] = {0, 0};
  void Init(Faction* f) { faction = f; }
  /// Refreshes the line's row.
  void UpdateData(FactionUpgradeManager::Upgrade* upgrade, int level);

 protected:
  void SetUpButtons() override;
};
