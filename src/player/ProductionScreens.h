// The four production screens the HUD opens: the buildings on offer, one own
// building with repair and demolition, the mech designer, and the two upgrade
// lines. They are passive views over the player's faction: they refresh from
// its events while shown and raise events that the player's controller turns
// into payments, orders and commands. Every refusal is shown, never signalled:
// a disabled button, a red price, or the info view's message or list.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/faction/FactionUpgradeManager.h"
#include "battle/units/Mech.h"
#include "engine/core/event.h"
#include "player/ProductionViews.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIPanels.h"
#include "ui/UIWidgets.h"

class Building;
class BuildingTechnology;
class Faction;
class PlatformTechnology;
class Unit;
class UnitIconRenderer;
class WeaponTechnology;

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

/// The buildings on offer, by building type; raises the choice of one.
class BuildingsScreen : public ClosableScreen {
 public:
  static constexpr const char* QUEUE_IS_FULL = "No available orders slots";

  engine::Event<BuildingsScreen*, int> onButtonClicked;
  engine::Ref<InfoView> infoView;
  /// Position i stands for the building of type i; each look is a UIBuildingButtonView.
  std::vector<engine::Ref<UIButton>> buttons;
  std::vector<engine::Ref<LineConnector>> connectors;
  engine::Color defaultColor = engine::Color::white();
  engine::Color noMoneyColor{1, 0, 0, 1};
  /// Bit i set makes building i unavailable whatever the faction's technologies.
  int availabilityMask = 0;
  Faction* faction = nullptr;
  std::map<int, const BuildingTechnology*> buildingTechnologyMap;

  /// Once per battle: the buttons of the faction's buildings with their icons, names and prices.
  void Init(Faction* f, UnitIconRenderer* unitRenderer);
  void UpdateInfo();
  void ViewWillAppear() override;

 protected:
  void SetUpButtons() override;

 private:
  void Watch(Unit* unit);
};

/// One own building: its icon, name and health, repair and demolition.
class BuildingScreen : public ClosableScreen {
 public:
  static constexpr int DEFAULT_BUFFER = 16;

  engine::Event<BuildingScreen*, Building*> onDestroyBuildingClick, onRepairBuildingClick;
  engine::Ref<UIButton> repairButton, destroyButton;
  engine::Ref<UIText> headerLabel, statusLabel;
  std::string statusFormat = "{0}/{1}";
  engine::Ref<UIView> iconView;
  int iconSize = 160;
  std::shared_ptr<engine::RenderTexture> iconTexture;
  UnitIconRenderer* unitRenderer = nullptr;

  void Init(UnitIconRenderer* renderer);
  /// Selects the building, follows its health and loss, and shows the screen.
  void Show(Building* value);
  using UIScreen::Show;
  /// Deselects the building and stops following it, then closes.
  void Close() override;
  Building* building() const { return building_; }
  void SetDisableDestroyButton(bool value);

 protected:
  void SetUpButtons() override;

 private:
  void Refresh();
  void Release();
  Building* building_ = nullptr;
};

/// The mech designer: a platform tab and a weapon tab make the design on show.
class ConstructorScreen : public ClosableScreen {
 public:
  static constexpr const char* NOT_ENOUGH_MINERALS = "Not enough minerals";
  static constexpr const char* NOT_ENOUGH_SUPPLIES = "Not enough supplies";
  static constexpr const char* UNITS_CAPACITY_REACHED = "Units capacity reached";
  static constexpr const char* QUEUE_IS_FULL = "No available orders slots";
  static constexpr int DEFAULT_BUFFER = 16;

  engine::Event<ConstructorScreen*, Mech::Info> onConstructClicked;
  engine::Ref<UIView> iconView;
  int iconSize = 320;
  /// Its look shows the price as its title.
  engine::Ref<UIButton> constructButton;
  /// Position i stands for the weapon or platform of index i.
  std::vector<engine::Ref<UITabButton>> weaponsTabs, platformsTabs;
  engine::Ref<InfoView> infoView;
  engine::Ref<UIParamField> damageParam, targetParam, armorParam, speedParam;
  std::string priceFormat = "${0}";
  float speedRatio = 10;
  int selectedPlatform = 0, selectedWeapon = 0;
  std::shared_ptr<engine::RenderTexture> renderTexture;
  UnitIconRenderer* unitRenderer = nullptr;
  Faction* faction = nullptr;
  /// The design on show, with the faction's upgrades.
  Mech::Info mechInfo;
  std::map<int, const WeaponTechnology*> weaponsTechnologiesMap;
  std::map<int, const PlatformTechnology*> platformTechnologiesMap;
  /// The buildings the design still lacks.
  std::vector<const BuildingTechnology*> requirements;
  /// Indexed by weapon kind.
  std::vector<std::string> targetsType{"Any", "Gnd", "Air"};

  void Init(Faction* f, UnitIconRenderer* renderer);
  void ViewWillAppear() override;
  void SelectComponents(int platform, int weapon);
  void UpdateInfo(const PlatformTechnology* platform, const WeaponTechnology* weapon);
  /// UpdateInfo for the selected design.
  void UpdateInfo();

 protected:
  void SetUpButtons() override;

 private:
  void Watch(Unit* unit);
};

/// The two upgrade lines with their level bars and buy, cancel or done buttons.
class UpgradesScreen : public ClosableScreen {
 public:
  static constexpr const char* REQUIRED_ARMORY = "Required Armory";
  static constexpr const char* DONE = "Done";
  static constexpr const char* CANCEL = "Cancel";
  static constexpr int PRICE_ONLY = 1;
  static constexpr int PROGRESS_ONLY = 2;

  engine::Event<UpgradesScreen*, int> onUpgradeButtonClicked;
  engine::Ref<InfoView> infoView;
  /// Position = the upgrade line (damage, armor).
  std::vector<engine::Ref<UIUpgradeView>> upgradesViews;
  std::string priceFormat = "${0}";
  Faction* faction = nullptr;

  /// Stores the faction; a line keeps one level bar per level it has.
  void Init(Faction* f);
  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  void UpdateInfoView();
  /// Refreshes every line: fully (0), its price only or its progress only.
  void UpdateData(int level);
  void UpdateData(FactionUpgradeManager::Upgrade* upgrade, int level);

 protected:
  void SetUpButtons() override;

 private:
  bool hasArmory() const;
  FactionUpgradeManager* manager() const;
  bool listening_ = false;
};
