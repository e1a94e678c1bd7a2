// The battle's main screen: six buttons, the minimap, the resources bar, the
// two order panels, the notification panel, the edge scroller used while
// dragging, and the battlefield's gesture recogniser behind them all. It only
// raises events and exposes its parts; the player's controller wires them.
#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/render/material.h"
#include "player/ActionPanel.h"
#include "player/InteractiveElementsController.h"
#include "player/ResourcesBar.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIPanels.h"
#include "ui/UIWidgets.h"

class HUD : public UIScreen {
 public:
  engine::Event<HUD*> onBuildingButtonClicked, onConstructorButtonClicked, onUpgradeButtonClicked,
      onMenuButtonClicked, onRallyPointButtonClicked, onUnitsButtonClicked;

  engine::Ref<InteractiveElementsController> elementsController;
  engine::Ref<UIScreenScroller> screenScroller;
  engine::Ref<UIButton> menuButton, buildingButton, constructorButton, upgradeButton;
  engine::Ref<UIMiniMapView> miniMapView;
  engine::Ref<UIButton> rallyPointButton, unitsButton;
  engine::Ref<ResourcesBar> resurcesBar;
  engine::Ref<ActionPanel> buildingsPanel;
  engine::Ref<UIScreen> buildingsScreen, constructorScreen, upgradesScreen, buildingScreen;
  engine::Ref<UIScreen> statisticsScreen, menuScreen, finalScreen, loadingScreen;
  engine::Ref<ActionPanel> mechsPanel;
  engine::Ref<UINotificationPanel> notificationPanel;
  /// Tinted with the player's faction colour.
  std::shared_ptr<engine::Material> mainMaterial;

  /// Shown and not on its way out.
  bool interactable() const;
  void SetDisableUpgradeButton(bool value);
  void SetDisableUnitsButton(bool value);
  void SetDisableConstructorButton(bool value);
  /// Tints the main material, then shows the HUD's state.
  void Show(engine::Color color);
  using UIScreen::Show;
  /// Leaves the HUD's state for none.
  void Hide();

  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  /// Empty when each order panel holds at least its queue's limit of buttons; else why, naming the panel.
  std::string CheckPanels(int buildingOrders, int mechOrders) const;
  /// Subscribes to the buttons and the watched screens (also done before the first frame); once.
  void SetUp();

 protected:
  void Start() override { SetUp(); }

 private:
  bool setUp_ = false;
};
