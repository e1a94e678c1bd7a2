/*
 * Joins one participant's HUD, camera, sounds and unit commands to the battle, either for a player
 * with a faction or for a watcher without one. Init wires events between the HUD's panels and
 * screens and the faction's order and upgrade managers. A purchase is tested, paid for and queued,
 * and then gets a button; the managers' events later update or remove that button. A finished
 * building is placed by dragging its button onto the map. When the scenario ends, the result is
 * saved, statistics follow after a delay, and the main scene loads from there.
 */
#include "player/PlayerController.h"

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/units/Building.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/Game.h"
#include "game/services/GameResources.h"
#include "game/services/Localizator.h"
#include "game/services/SoundManager.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MiniMapController.h"
#include "battle/units/MechComponent.h"
#include "player/AlertManager.h"
#include "player/BattleScreens.h"
#include "player/BuildingPreviewPlacement.h"
#include "player/DynamicCamera.h"
#include "player/HUD.h"
#include "player/InteractiveElementsController.h"
#include "player/PlayerMechsSelection.h"
#include "player/PlayerSeams.h"
#include "player/PlayerUnitsController.h"
#include "player/ProductionScreens.h"
#include "player/RallyPoint.h"
#include "player/UIOrderButtonView.h"
#include "presentation/ModelIcons.h"
#include "player/UIUnitButtonView.h"
#include "ui/LoadingScreen.h"
#include "ui/UIWorldMarkers.h"

using engine::Vector2;
using engine::Vector3;
using Sound = SoundManager::Sound;

namespace {

// Gives null when the slot is empty or holds another class of screen, so each screen is optional
// and callers test the result before use.
template <class T>
T* As(const engine::Ref<UIScreen>& screen) {
  return dynamic_cast<T*>(screen.get());
}

// Null covers a missing button, a button without a view and a view of another class; callers then
// skip the drawing but still handle the order.
UIOrderButtonView* OrderLook(UIDraggableButton* button) {
  return button ? dynamic_cast<UIOrderButtonView*>(button->view.get()) : nullptr;
}

// Looked up once in Init: without this building technology the HUD's upgrade button starts
// disabled.
constexpr int ARMORY = 3;

// What the constructor screen tests before it offers a design: the buildings its
// weapon and platform need, and the free supply for it.
bool DesignAvailable(const Faction& f, const Mech::Info& design) {
  const FactionConstructor* constructor = f.constructor;
  if (!constructor || design.platform < 0 || design.platform >= static_cast<int>(constructor->mechBases.size()))
    return false;
  const FactionConstructor::MechBase& base = constructor->mechBases[static_cast<size_t>(design.platform)];
  const PlatformTechnology* platform = base.platformTechnology;
  const WeaponTechnology* weapon = design.weapon >= 0 && design.weapon < static_cast<int>(base.weaponTechnologies.size())
                                       ? base.weaponTechnologies[static_cast<size_t>(design.weapon)]
                                       : nullptr;
  // Both availability checks append to this one list and their return values are not used, so the
  // design passes only if neither the weapon nor the platform reports a missing building.
  std::vector<const BuildingTechnology*> missing;
  if (weapon && platform) f.IsTechnologyAvailable(weapon, platform->kind, missing);
  if (platform) f.IsTechnologyAvailable(static_cast<const MechTechnology*>(platform), missing);
  // Equality passes: with 3 supply free, a design that needs 3 is accepted and one that needs 4 is
  // not.
  return missing.empty() && f.availableSupply() >= design.supply;
}

}  // namespace

// Takes a plain int and casts it back to the sound enum. Without a sound manager the call does
// nothing, so callers need no test of their own.
void PlayerController::Play(int sound) {
  if (soundManager_) soundManager_->PlaySound(static_cast<Sound>(sound));
}
void PlayerController::Play(int sound, Vector3 at) {
  if (soundManager_) soundManager_->PlaySound(static_cast<Sound>(sound), at);
}

// Both forms of Init call this before they use the camera, HUD or icons. A camera or icon renderer
// that is already set is kept.
void PlayerController::FindParts() {
  if (!dynamicCamera) dynamicCamera = DynamicCamera::Find();
  hud_ = hudRef ? hudRef : UIController::Find<HUD>();
  // unitRenderer is only a pointer to what ownIcons_ owns, so ownIcons_ must live as long as the
  // icons are used. ownBlankIcons_ is set only in the blank case, which lets OnMechsListUpdated
  // recognise it later.
  if (!unitRenderer) {
    // The scene's model icons when it has them (a battle drawn with looks), else blank icons.
    if (UnitRenderer* icons = UnitRenderer::Find())
      ownIcons_ = std::make_unique<ModelIconsOf>(icons, faction());
    else
      ownBlankIcons_ = static_cast<BlankIcons*>((ownIcons_ = std::make_unique<BlankIcons>()).get());
    unitRenderer = ownIcons_.get();
  }
}

// Sets up a playing side. A null faction stops the work once the parts are found. Without a HUD
// the camera, rally point, alerts and unit commands are still set up, but no order, upgrade or
// resource handlers are added.
void PlayerController::Init(Scenario* s, Faction* f, const std::vector<std::string>& technologies) {
  PlayerControllerBase::Init(s, f, technologies);
  soundManager_ = SoundManager::Find();
  if (soundManager_) soundManager_->SetGameTheme();
  FindParts();
  if (!f) return;
  SpawnDefaultRefinery();
  InitTechnologies(technologies);

  if (previewPrefab) buildingPreview_ = BuildingPreviewPlacement::Instantiate(*previewPrefab);
  // Covers both a missing prefab and one that yields no preview, so dragging a building has
  // something to show.
  if (!buildingPreview_)
    buildingPreview_ = engine::World::current().CreateObject("BuildingPreview")->AddComponent<PlacementBox>();

  // The rally point starts at the home control point, from where GetOptimalRallyPoint may shift
  // it; with no home it starts at the world's origin.
  ControlPoint* home = f->mainControlPoint();
  Vector3 location = home ? home->position() : Vector3::zero();
  if (home) GetOptimalRallyPoint(*home, location);
  if (rallyPointPrefab) rallyPoint_ = RallyPoint::Instantiate(*rallyPointPrefab, location);
  if (!rallyPoint_) {
    rallyPoint_ = engine::World::current().CreateObject("RallyPoint")->AddComponent<RallyPoint>();
    // The qualified call places the object directly instead of through RallyPoint::SetPosition,
    // which may refuse a point.
    rallyPoint_->AObject::SetPosition(location);
  }
  rallyPoint_->Init(f);

  HUD* h = hud_;
  if (dynamicCamera && map() && home) {
    const float size = static_cast<float>(map()->data().size);
    dynamicCamera->Init(h ? h->elementsController.get() : InteractiveElementsController::Find(), home->position(),
                        {size, size});
  }
  if (dynamicCamera && miniMapCursor) {
    // Zooming changes how much ground is visible, so the cursor is resized on each zoom. The
    // direct call after it gives the first size, since the camera was set up before this handler
    // was added.
    dynamicCamera->onZoomUpdated.Add(this, [this](DynamicCamera*, float) { miniMapCursor->SetArea(MiniMapArea()); });
    miniMapCursor->SetArea(MiniMapArea());
    miniMapCursor->SetVisible(true);
  }
  if (alertManager) {
    alertManager->onEnemyDetected.Add(this, [this](AlertManager*, Unit*) {
      Play(static_cast<int>(Sound::EnemyDetected));
    });
    // Battle music is requested at once when tension rises, while the way back to the game theme
    // is given a delay. Both handlers are added before the alert manager's Init, so an event
    // raised there would already be heard.
    alertManager->onTensionModeUpdated.Add(this, [this](AlertManager*, bool on) {
      if (!soundManager_) return;
      if (on) soundManager_->SetBattleTheme();
      else soundManager_->SetGameTheme(BATTLE_THEME_DELAY);
    });
    alertManager->Init(this);
  }
  unitRenderer->Init(f->id);
  InitCommands();
  if (!h) return;
  // Runs before any order can be made from the HUD, so the queue limits already match the panels
  // when the first button is needed.
  CheckPanels();
  h->SetDisableUpgradeButton(!f->GetTechnologyByIndex<BuildingTechnology>(ARMORY));
  // Starts disabled because no mech is listed yet. OnMechsListUpdated enables it and also reads
  // this state to decide when to choose the icon.
  h->SetDisableUnitsButton(true);
  h->onUnitsButtonClicked.Add(this, [this](HUD*) {
    if (!unitsController || !unitsController->mechsSelection) return;
    unitsController->mechsSelection->SelectAllUnits();
    Play(static_cast<int>(Sound::GroupSelection));
  });

  if (UIButton* b = h->rallyPointButton.get())
    if (auto* look = dynamic_cast<UIOrderButtonView*>(b->view.get())) unitRenderer->RenderRallyPoint(look->icon());
  h->onRallyPointButtonClicked.Add(this, [this](HUD*) { OnRallyPointButton(); });
  if (spawnDefaultMech) SpawnDefaultMech(rallyPoint_->GetDestinationPoint(), 0, 0);
  InitMiniMap();

  if (auto* screen = As<BuildingsScreen>(h->buildingsScreen))
    h->onBuildingButtonClicked.Add(this, [screen](HUD*) { screen->Show(); });
  if (auto* screen = As<ConstructorScreen>(h->constructorScreen))
    h->onConstructorButtonClicked.Add(this, [screen](HUD*) { screen->Show(); });
  if (auto* screen = As<UpgradesScreen>(h->upgradesScreen))
    h->onUpgradeButtonClicked.Add(this, [screen](HUD*) { screen->Show(); });
  h->onMenuButtonClicked.Add(this, [this](HUD*) { Pause(); });
  // Closing the HUD itself counts as asking for the pause menu, the same as the menu button.
  h->onClosed.Add(this, [this](UIScreen*) { Pause(); });

  f->onControlPointAdded.Add(this, [this](ControlPoint* p) { Play(static_cast<int>(Sound::BeaconActivation), p->position()); });
  // The handlers from here on use hud_ without a test because they are added only after the null
  // check above; hud_ must stay set while they are registered.
  f->onResourcesUpdated.Add(this, [this](int value) {
    if (ResourcesBar* bar = hud_->resurcesBar.get()) bar->SetResources(value, true);
  });
  f->onSupplyUpdated.Add(this, [this](int supply, int limit) {
    if (ResourcesBar* bar = hud_->resurcesBar.get()) bar->SetSupply(supply, limit);
  });

  if (auto* menu = As<PauseMenuScreen>(h->menuScreen)) {
    using Tab = PauseMenuScreen::Sound;
    // Sound off wins over the music setting: with sound off and music on the tab is Off. With
    // sound on, music alone decides between All and Sfx.
    menu->SetSound(!Game::sound() ? Tab::Off : SoundManager::music() ? Tab::All : Tab::Sfx);
    menu->onSoundClicked.Add(this, [this](PauseMenuScreen* m, Tab value) {
      Game::SetSound(value != Tab::Off);
      // Choosing Off leaves the music setting untouched. For the other tabs the manager applies
      // the setting when there is one, otherwise only the static setting is changed.
      if (value != Tab::Off) {
        if (soundManager_) soundManager_->SetEnableMusic(value == Tab::All);
        else SoundManager::SetMusic(value == Tab::All);
      }
      m->SetSound(value);
    });
    menu->onResumeClicked.Add(this, [this](PauseMenuScreen* m) {
      Resume();
      m->Close();
    });
    menu->onSurrenderClicked.Add(this, [this](PauseMenuScreen*) {
      Resume();
      if (scenario) scenario->Surrender(this);
    });
  }

  FactionOrderManager* orders = f->orderManager;
  if (ActionPanel* panel = h->buildingsPanel.get()) {
    panel->onButtonDragging.Add(this, &PlayerController::OnElementButtonDragging);
    panel->onButtonDropped.Add(this, &PlayerController::OnElementButtonDropped);
    panel->onButtonReleased.Add(this, &PlayerController::OnElementButtonReleased);
    // A click cancels an order still in progress and returns its full price; a completed one
    // ignores clicks and waits to be dragged. The button's index and the order's id are used as
    // the same number throughout, so panel and queue must be filled and emptied together.
    panel->onButtonClicked.Add(this, [this, orders](ActionPanel* p, int index) {
      FactionOrderManager::BuildingOrder* order = orders ? orders->GetBuildingOrder(index) : nullptr;
      if (!order || order->completed()) return;
      // Copied first because the order is removed before the refund is made.
      const int price = order->price;
      p->RemoveElement(index);
      orders->RemoveBuildingOrder(order->id);
      faction()->Refund(price);
    });
  }
  if (orders)
    orders->onBuildingOrderUpdated.Add(this, [this](FactionOrderManager::BuildingOrder* order) {
      UIDraggableButton* button = hud_->buildingsPanel ? hud_->buildingsPanel->GetButtonByIndex(order->id) : nullptr;
      UIOrderButtonView* look = OrderLook(button);
      // Only completion makes the button draggable, which is what allows the building to be
      // placed; until then each update just moves the progress shown.
      if (order->completed()) {
        if (button) button->draggable = true;
        if (look) look->SetParams(static_cast<int>(UIOrderButtonView::State::Done));
        if (UINotificationPanel* n = hud_->notificationPanel.get()) n->ShowNotification(ORDER_COMPLETED);
        Play(static_cast<int>(Sound::OrderCompleted));
      } else if (look) {
        look->SetParams(order->progress());
      }
    });

  if (auto* screen = As<BuildingScreen>(h->buildingScreen)) {
    screen->onDestroyBuildingClick.Add(this, [](BuildingScreen* screenShown, Building* b) {
      screenShown->Close();
      if (b) b->Explose();
    });
    screen->onRepairBuildingClick.Add(this, [](BuildingScreen* screenShown, Building* b) {
      screenShown->Close();
      if (b) b->Repair();
    });
  }
  if (auto* screen = As<BuildingsScreen>(h->buildingsScreen))
    screen->onButtonClicked.Add(this, [this](BuildingsScreen*, int index) { OnBuildingsScreenButton(index); });

  if (orders) {
    orders->onMechOrderUpdated.Add(this, [this](FactionOrderManager::MechOrder* order) {
      if (UIOrderButtonView* look = OrderLook(hud_->mechsPanel ? hud_->mechsPanel->GetButtonByIndex(order->id) : nullptr))
        look->SetParams(order->progress());
    });
    // The new mech leaves the factory's spawn point for a destination the rally point gives for
    // that mech. The button is removed whether or not a mech was made.
    orders->onMechOrderCompleted.Add(this, [this](FactionOrderManager::MechOrder* order) {
      if (order->factory && faction()->constructor) {
        Mech* mech = faction()->constructor->ConstructMech(order->platform, order->weapon, order->factory->GetSpawnPoint());
        if (mech && rallyPoint_) mech->MoveTo(rallyPoint_->GetDestinationPoint(mech));
      }
      if (ActionPanel* p = hud_->mechsPanel.get()) p->RemoveElement(order->id);
    });
    // The refund belongs here and not in the panel's click handler, which only asks for the
    // cancel. A cancel from elsewhere is then refunded too, and a second refund at the click would
    // pay twice.
    orders->onMechOrderCanceled.Add(this, [this](FactionOrderManager::MechOrder* order) {
      faction()->Refund(order->price);
      if (ActionPanel* p = hud_->mechsPanel.get()) p->RemoveElement(order->id);
    });
  }
  if (FactionUpgradeManager* upgrades = f->upgradeManager)
    upgrades->onUpgradeCompleted.Add(this, [this](FactionUpgradeManager::Upgrade*) {
      if (UINotificationPanel* n = hud_->notificationPanel.get()) n->ShowNotification(UPGRADE_COMPLETED);
      Play(static_cast<int>(Sound::UpgradeCompleted));
    });

  f->onControlPointRemoved.Add(this, [this](ControlPoint*) {
    // Losing the last control point ends the battle for this player. The test needs the removed
    // point to be gone from the list by the time the event is raised.
    if (faction()->controlPoints().empty() && scenario) scenario->Surrender(this);
  });

  if (ActionPanel* panel = h->mechsPanel.get())
    panel->onButtonClicked.Add(this, [orders](ActionPanel*, int index) {
      if (orders && orders->GetMechOrder(index)) orders->CancelMechOrder(index);
    });
  if (auto* screen = As<ConstructorScreen>(h->constructorScreen))
    screen->onConstructClicked.Add(this, [this](ConstructorScreen*, Mech::Info design) { OnConstructClicked(design); });
  if (auto* screen = As<UpgradesScreen>(h->upgradesScreen))
    screen->onUpgradeButtonClicked.Add(this, [this](UpgradesScreen*, int index) { OnUpgradeButton(index); });

  // The events above report only later changes, so the starting values are written by hand.
  if (ResourcesBar* bar = h->resurcesBar.get()) {
    bar->SetResources(f->resources(), false);
    bar->SetSupply(f->supply(), f->supplyLimit());
  }
  if (auto* screen = As<BuildingScreen>(h->buildingScreen)) screen->Init(unitRenderer);
  if (auto* screen = As<BuildingsScreen>(h->buildingsScreen)) screen->Init(f, unitRenderer);
  if (auto* screen = As<ConstructorScreen>(h->constructorScreen)) screen->Init(f, unitRenderer);
  if (auto* screen = As<UpgradesScreen>(h->upgradesScreen)) screen->Init(f);
  // Shown last, once the screens have their faction and icon renderer and the bar has its numbers.
  h->Show(f->colorScheme);
}

// Init calls this before its HUD test, so units can be commanded without a HUD; the handlers
// therefore look for hud_ when the event comes.
void PlayerController::InitCommands() {
  if (!unitsController) return;
  unitsController->Init(this);
  unitsController->onBuildingSelected.Add(this, [this](Building* building) {
    if (auto* screen = hud_ ? As<BuildingScreen>(hud_->buildingScreen) : nullptr) screen->Show(building);
  });
  if (PlayerMechsSelection* selection = unitsController->mechsSelection)
    selection->onMechsListUpdated.Add(this, [this](PlayerMechsSelection*) { OnMechsListUpdated(); });
}

// The disabled button doubles as the mark of an empty list. Going from 0 to 1 mechs picks an icon
// and enables the button; going from 1 to 5 changes only the count, and the icon stays until the
// list has been empty again.
void PlayerController::OnMechsListUpdated() {
  PlayerMechsSelection* selection = unitsController ? unitsController->mechsSelection : nullptr;
  UIButton* button = hud_ ? hud_->unitsButton.get() : nullptr;
  if (!selection || !button) return;
  auto* look = dynamic_cast<UIUnitButtonView*>(button->view.get());
  if (selection->mechsCount() == 0) {
    hud_->SetDisableUnitsButton(true);
  } else if (button->disable()) {
    // The first listed mech's design becomes the button's icon.
    Mech* first = selection->GetMech(0);
    // RenderMech wants positions in the constructor's lists, so they are searched for by comparing
    // technology pointers. Both are set together on a full match: a platform whose weapon is not
    // found leaves them at -1 and the search goes on. If nothing matches, the old icon stays.
    int platform = -1, weapon = -1;
    if (FactionConstructor* c = faction()->constructor; c && first->platform() && first->weapon())
      for (size_t p = 0; p < c->mechBases.size() && platform < 0; ++p) {
        const FactionConstructor::MechBase& base = c->mechBases[p];
        if (base.platformTechnology != first->platform()->technology) continue;
        for (size_t w = 0; w < base.weaponTechnologies.size(); ++w)
          if (base.weaponTechnologies[w] == first->weapon()->technology) {
            platform = static_cast<int>(p);
            weapon = static_cast<int>(w);
            break;
          }
      }
    // Without model icons the button keeps its pictogram rather than a blank texture.
    if (look && platform >= 0 && unitRenderer != ownBlankIcons_) unitRenderer->RenderMech(platform, weapon, look->icon());
    hud_->SetDisableUnitsButton(false);
  }
  if (look) look->SetParams(selection->mechsCount());
}

void PlayerController::CheckPanels() {
  // A paid order must always find its button: the queues are held to what the panels can show.
  FactionOrderManager* orders = faction() ? faction()->orderManager : nullptr;
  if (!orders) return;
  // An empty answer means the panels can hold the full queues and the limits stay as they are.
  const std::string why = hud_->CheckPanels(orders->maxBuildingOrders, orders->maxMechsOrders);
  if (why.empty()) return;
  engine::Log::Error("The battle's orders are limited to its HUD: " + why + ".");
  // Limits are only ever lowered: 6 orders with a panel of 4 buttons become 4, and with no panel
  // they become 0, which leaves no room for an order without a button.
  if (ActionPanel* p = hud_->buildingsPanel.get())
    orders->maxBuildingOrders = std::min(orders->maxBuildingOrders, static_cast<int>(p->buttons.size()));
  else
    orders->maxBuildingOrders = 0;
  if (ActionPanel* p = hud_->mechsPanel.get())
    orders->maxMechsOrders = std::min(orders->maxMechsOrders, static_cast<int>(p->buttons.size()));
  else
    orders->maxMechsOrders = 0;
}

// Sets up a watcher, who has no faction: no orders, rally point or resources, just the camera, the
// minimap and the end of the battle. A scenario without factions stops before the HUD is shown.
void PlayerController::Init(Scenario* s) {
  PlayerControllerBase::Init(s);
  soundManager_ = SoundManager::Find();
  if (soundManager_) soundManager_->SetGameTheme();
  if (!s || s->factions.empty()) return;
  FindParts();
  // Drawn from the presentation's generator: watching a battle never changes it.
  const int index = engine::Random::Visual().Range(0, static_cast<int>(s->factions.size()));
  // The chosen faction only decides where the camera starts, at its main control point; the
  // watcher does not take it over.
  Faction* over = s->factions[static_cast<size_t>(index)];
  if (dynamicCamera && s->map && over && over->mainControlPoint()) {
    const float size = static_cast<float>(s->map->data().size);
    dynamicCamera->Init(hud_ ? hud_->elementsController.get() : InteractiveElementsController::Find(),
                        over->mainControlPoint()->position(), {size, size});
  }
  if (dynamicCamera && miniMapCursor) {
    dynamicCamera->onZoomUpdated.Add(this, [this](DynamicCamera*, float) { miniMapCursor->SetArea(MiniMapArea()); });
    miniMapCursor->SetArea(MiniMapArea());
    miniMapCursor->SetVisible(true);
  }
  InitMiniMap();
  // A watcher gets the statistics after the same delay as a player, but with no final message and
  // no recorded result.
  s->onCompleted.Add(this, [this](Scenario*) {
    if (hud_) hud_->Hide();
    Invoke("ShowStatistics", STATISTICS_DELAY, [this] { ShowStatistics(); });
  });
  // The qualified call reaches the base version, which needs no colour scheme; a watcher has no
  // faction to take one from.
  if (hud_) hud_->UIScreen::Show();
}

// Links the minimap both ways: the map's minimap controller draws into the view's texture, and
// touches on the view move the battle camera. The touch handlers are added even when that
// controller is absent.
void PlayerController::InitMiniMap() {
  if (!hud_ || !hud_->miniMapView) return;
  UIMiniMapView* view = hud_->miniMapView.get();
  if (auto* mini = map() ? dynamic_cast<MiniMapController*>(map()->miniMapController) : nullptr) {
    mini->SetRenderTexture(view->renderTexture());
    if (map()->fogController) mini->SetBackgroundFogTexture(map()->fogController->fogTexture());
  }
  view->onMiniMapTouch.Add(this, [this](UIMiniMapView*, Vector2 p) {
    if (dynamicCamera) dynamicCamera->MoveTo(MiniMapWorldPoint(p), true);
  });
  view->onMiniMapMove.Add(this, [this](UIMiniMapView*, Vector2 p, Vector2 delta) {
    // The drag's target is the reported point plus its movement.
    if (dynamicCamera) dynamicCamera->MoveTo(MiniMapWorldPoint(p + delta), true);
  });
}

Vector2 PlayerController::MiniMapArea() const {
  Vector2 area = dynamicCamera ? dynamicCamera->size() : Vector2{};
  // A view wider than the map would frame nothing the minimap shows: the frame stops at the map's edge.
  if (Map* m = map()) {
    const float side = static_cast<float>(m->data().size);
    // Each side is capped on its own: a view of 80 by 40 over a map of side 64 gives 64 by 40.
    area = {std::min(area.x, side), std::min(area.y, side)};
  }
  return area;
}

// Turns a point of the minimap view into a world position for the camera; without a map the answer
// is the origin.
Vector3 PlayerController::MiniMapWorldPoint(Vector2 p) const {
  Map* m = map();
  if (!m) return Vector3::zero();
  if (auto* mini = dynamic_cast<MiniMapController*>(m->miniMapController)) return mini->GetWorldPoint(p);
  // Without the drawn minimap (headless) its camera would see the map square, north up.
  const float half = static_cast<float>(m->data().size) / 2;
  // Here the view's coordinates run from -1 to 1. On a map of side 64, half is 32, so -1 gives 0,
  // 0 gives 32 and 1 gives 64, before the map's own transform is applied.
  return m->goTransform().TransformPoint(Vector3{half + p.x * half, 0, half + p.y * half});
}

void PlayerController::Pause() {
  Game::SetPause(true);
  if (soundManager_) soundManager_->SetPauseTheme(true);
  if (hud_ && hud_->menuScreen) hud_->menuScreen->Show();
}

// Does not close the menu; the resume button's handler does that itself after this call.
void PlayerController::Resume() {
  Game::SetPause(false);
  if (soundManager_) soundManager_->SetPauseTheme(false);
}

void PlayerController::OnRallyPointButton() {
  Map* m = map();
  Vector3 point;
  // The search for a discovered point starts from this controller's own position and is limited by
  // the given range; if none is found, the rally point stays where it is.
  if (!m || !rallyPoint_ || !m->FindDiscoveredPoint(position(), point, RALLY_POINT_FIND_RANGE)) return;
  // A point off the ground mesh is refused: then nothing moved and nothing sounds.
  if (rallyPoint_->SetPosition(point, true)) Play(static_cast<int>(Sound::RallyPoint));
}

void PlayerController::OnBuildingsScreenButton(int index) {
  Faction* f = faction();
  FactionOrderManager* orders = f->orderManager;
  if (!orders || !orders->isBuildingOrderAvailable()) return;
  const BuildingTechnology* technology = f->GetTechnologyByIndex<BuildingTechnology>(index);
  // The screen's tests again: it may be showing a state that has just changed.
  const auto* screen = As<BuildingsScreen>(hud_->buildingsScreen);
  // A set bit blocks the building at that index: a mask of 5 blocks 0 and 2. The bound of 31 keeps
  // the shift within a positive int, so higher indices are never blocked by the mask.
  const bool masked = screen && index >= 0 && index < 31 && (screen->availabilityMask & (1 << index)) != 0;
  // Payment comes last because it takes the money: a failed test before it costs nothing, and the
  // free place in the queue was checked earlier still.
  if (!technology || masked || !f->IsTechnologyAvailable(technology) || !f->Payment(technology->price)) return;
  orders->AddBuildingOrder(technology->index, technology->price, technology->time);
  AddBuildingOrderButton(technology->index);
}

void PlayerController::AddBuildingOrderButton(int type) {
  if (UIOrderButtonView* look = AddOrderButton(hud_ ? hud_->buildingsPanel.get() : nullptr))
    unitRenderer->RenderBuilding(type, look->icon());
}

void PlayerController::AddMechOrderButton(const Mech::Info& design) {
  if (UIOrderButtonView* look = AddOrderButton(hud_ ? hud_->mechsPanel.get() : nullptr))
    unitRenderer->RenderMech(design.platform, design.weapon, look->icon());
}

// Claims a button for a new order and resets it. Null means no panel, no button to give or a view
// of another class, and the caller then draws no icon.
UIOrderButtonView* PlayerController::AddOrderButton(ActionPanel* panel) {
  UIDraggableButton* button = panel ? panel->AddElement() : nullptr;
  if (!button) return nullptr;
  UIOrderButtonView* look = OrderLook(button);
  if (look) {
    // The argument's type picks the overload: a float is progress and an int is a state. Writing 0
    // instead of 0.0f would set a state.
    look->SetParams(0.0f);
    look->SetParams(static_cast<int>(UIOrderButtonView::State::Processing));
  }
  // Stays off until the building order's completion handler turns it on, so an unfinished building
  // cannot be dragged out.
  button->draggable = false;
  button->SetDisable(false);
  return look;
}

void PlayerController::OnConstructClicked(const Mech::Info& design) {
  Faction* f = faction();
  FactionOrderManager* orders = f->orderManager;
  // As with buildings, the queue, the design's needs and the supply are tested before Payment, so
  // money leaves only for an order that will be added.
  if (!orders || !orders->isMeshOrderAvailable() || !DesignAvailable(*f, design) || !f->Payment(design.price)) return;
  orders->AddMechOrder(design);
  AddMechOrderButton(design);
}

// One button does both jobs: it cancels a running upgrade with a refund, or pays for and starts
// one that is idle. A completed upgrade ignores it.
void PlayerController::OnUpgradeButton(int index) {
  FactionUpgradeManager* upgrades = faction()->upgradeManager;
  FactionUpgradeManager::Upgrade* upgrade = upgrades ? upgrades->GetUpgrade(index) : nullptr;
  if (!upgrade) return;
  auto* screen = As<UpgradesScreen>(hud_->upgradesScreen);
  if (upgrade->processing()) {
    // Read before the cancel changes the upgrade's state, so the refund is the price it had while
    // running.
    const int price = upgrade->price();
    upgrades->CancelUpgrade(upgrade);
    faction()->Refund(price);
    if (screen) screen->UpdateData(upgrade, 0);
    return;
  }
  if (upgrade->completed() || !faction()->Payment(upgrade->price())) return;
  upgrades->StartUpgrade(upgrade);
  if (screen) screen->UpdateData(upgrade, 0);
  Play(static_cast<int>(Sound::StartResearch));
}

// Called as the button moves. Back inside the panel the preview is hidden; outside, the camera may
// scroll at the screen's edge and the preview follows the ground under the pointer.
void PlayerController::OnElementButtonDragging(ActionPanel*, int id, Vector2 point, bool outside) {
  if (!buildingPreview_ || !hud_) return;
  if (!outside) {
    if (buildingPreview_->shown()) buildingPreview_->Hide();
    return;
  }
  Vector3 direction;
  // The scroll's screen x and y become x and z in the camera's own space, so scrolling follows the
  // way the camera faces.
  if (dynamicCamera && hud_->screenScroller && hud_->screenScroller->CheckScroll(point, direction))
    dynamicCamera->MoveTo(dynamicCamera->position() + dynamicCamera->TransformVector({direction.x, 0, direction.y}),
                          true);
  Vector3 hit, cell;
  InteractiveElementsController* picker = hud_->elementsController.get();
  // When the ray hits nothing the preview keeps its last place and colour.
  if (!picker || !map() || !picker->Raycast(point, &hit)) return;
  const bool valid = map()->CheckBuildingLocation(hit, faction()->zones(), cell);
  // The first valid or invalid hit shows the preview with the order's building; later ones only
  // move it. Availability is set again every time because it depends on the cell.
  if (!buildingPreview_->shown()) {
    FactionOrderManager::BuildingOrder* order = faction()->orderManager->GetBuildingOrder(id);
    buildingPreview_->Show(cell, order ? faction()->GetTechnologyByIndex<BuildingTechnology>(order->type) : nullptr);
  } else {
    buildingPreview_->SetPosition(cell, true);
  }
  buildingPreview_->SetAvailability(valid);
}

void PlayerController::OnElementButtonDropped(ActionPanel* panel, int id, Vector2 point) {
  Vector3 hit, cell;
  InteractiveElementsController* picker = hud_ ? hud_->elementsController.get() : nullptr;
  if (picker && map() && picker->Raycast(point, &hit)) {
    // The place is tested again at the drop, not taken from the preview. A refused place sounds
    // the error and keeps the order, so the button can be dragged again.
    if (map()->CheckBuildingLocation(hit, faction()->zones(), cell)) {
      FactionOrderManager* orders = faction()->orderManager;
      FactionOrderManager::BuildingOrder* order = orders->GetBuildingOrder(id);
      if (order && order->completed()) {
        // The id is kept because the order is removed before its button, and order must not be
        // read after that. The building is constructed first, while the order's type can still be
        // read.
        const int orderId = order->id;
        if (faction()->constructor) faction()->constructor->ConstructBuilding(order->type, cell, true);
        orders->RemoveBuildingOrder(orderId);
        if (panel) panel->RemoveElement(orderId);
        Play(static_cast<int>(Sound::Select));
      }
    } else {
      Play(static_cast<int>(Sound::Error));
    }
  }
  // Runs for every outcome of the drop, including a pointer that hit no ground.
  if (buildingPreview_ && buildingPreview_->shown()) buildingPreview_->Hide();
}

void PlayerController::OnElementButtonReleased(ActionPanel*, int) {
  if (buildingPreview_ && buildingPreview_->shown()) buildingPreview_->Hide();
}

// Ends the battle for a player. The result is recorded straight away and only the statistics wait,
// so the save does not depend on the delayed call.
void PlayerController::ScenarioComplete(bool successful) {
  if (hud_)
    if (auto* screen = As<FinalScreen>(hud_->finalScreen))
      screen->Show(Localizator::GetTextByTag(successful ? VICTORY : DEFEAT), FINAL_MESSAGE_TIME);
  if (soundManager_) soundManager_->SetMenuTheme();
  RecordResult(successful);
  Invoke("ShowStatistics", STATISTICS_DELAY, [this] { ShowStatistics(); });
}

void PlayerController::RecordResult(bool successful) {
  GameResources* resources = GameResources::Find();
  if (!resources || !scenario) return;
  GameResourcesData& data = resources->data;
  // The tutorial is kept apart: a win marks it completed, a loss saves nothing, and neither counts
  // in the statistics.
  if (scenario->tutorial()) {
    if (!successful) return;
    data.tutorialCompleted = true;
    resources->Save();
    return;
  }
  switch (scenario->mode()) {
    // A lost domination battle changes nothing in that game's own data, but still reaches the
    // statistics below, as do the modes handled by default.
    case Scenario::Mode::Domination:
      if (successful)
        if (auto* game = data.dominationGame()) game->PlanetCaptured();
      break;
    case Scenario::Mode::Ranking:
      if (successful) data.quickGame.Vicroty();
      else data.quickGame.Lose();
      break;
    default:
      break;
  }
  data.statistics.Update(successful);
  // Written at once, so a crash before the next pause keeps the result.
  resources->Save();
}

// Lists the player's own faction first and then those of the bots. A watcher has no faction, so
// the list then holds only the bots'.
void PlayerController::ShowStatistics() {
  std::vector<Faction*> factions;
  if (faction()) factions.push_back(faction());
  if (scenario)
    for (FactionController* bot : scenario->bots)
      if (bot && bot->faction()) factions.push_back(bot->faction());
  if (hud_)
    if (auto* screen = As<StatisticsScreen>(hud_->statisticsScreen))
      screen->Show(factions, [this](StatisticsScreen*) {
        // The menu loads once the loading screen covers the view.
        if (auto* loading = hud_ ? As<LoadingScreen>(hud_->loadingScreen) : nullptr)
          loading->Show([] { Game::LoadScene("Main"); });
        else
          Game::LoadScene("Main");
      });
  // Reached even when there is no statistics screen. It pauses the game directly, without the
  // pause menu or its music.
  Game::SetPause(true);
}

// FromJson writes over a default Player, and Save turns the same type back into text, so the two
// must agree on the format.
Player Player::Load(const std::string& text) {
  Player p;
  engine::json::FromJson(text, p);
  return p;
}

std::string Player::Save() const { return engine::json::ToJson(*this); }
