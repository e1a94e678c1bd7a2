/*
 * Builds the battle's screens as objects under one root and joins them by pointers.
 * BuildBattleInterface makes the states controller first, because the screens are created against
 * it, then the HUD, the dialogs and the loading screen, using the helpers above it for buttons,
 * panels and dialog frames. Some screens are filled after their first hiding, so a last pass hides
 * them again once complete. Only then does the HUD receive its pointers to the other screens, and
 * each screen its named state. Among the parts of a screen, a larger z lies further back.
 */
#include "content/ui/BattleHud.h"

#include <cmath>

#include "content/ui/ButtonLooks.h"
#include "content/ui/ProductionLayouts.h"
#include "content/ui/ScreenBuilder.h"
#include "content/ui/UIAtlas.h"
#include "content/ui/UIFactory.h"
#include "content/ui/Widgets.h"
#include "battle/units/Building.h"
#include "player/BattleScreens.h"
#include "player/HUD.h"
#include "player/ProductionScreens.h"
#include "player/UIOrderButtonView.h"
#include "player/UIUnitButtonView.h"
#include "ui/LoadingScreen.h"
#include "ui/UIManager.h"

namespace content::ui {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using A = RelativeLayout::Rule::Alignment;


// Places an object with two separate rules, one for each axis. The offsets used below are half the
// object's size plus a margin: the 60 wide menu button is pinned at 46, which leaves 16 to the
// edge.
void Pin2(engine::GameObject& o, A h, float x, A v, float y) {
  Pin(o, h, x);
  Pin(o, v, y);
}

/// A square button with a pictogram over its face.
UIButton* PictogramButton(engine::Transform* parent, const std::string& name, Vector2 size, const std::string& icon) {
  return MakeColorIconButton(parent, name, {0, 0, 1}, size, UIAtlas::Shared().Copy(icon));
}

engine::GameObject& GroupOf(UIButton* b) { return b->gameObject(); }

/// An order button: its face, the drawn icon, the progress bar and the done highlight.
UIDraggableButton* OrderButton(engine::Transform* parent, const std::string& name, Vector3 at, float side) {
  // The button and its view component sit on the outer object, while the drawn parts hang under
  // the child "look". The view is given that child as its animation transform, so the scale
  // animation has a node of its own, apart from the one that carries the button.
  engine::GameObject* o = CreateElementObject(parent, name, at);
  auto* button = o->AddComponent<UIDraggableButton>();
  button->size = {side, side};
  button->draggable = false;
  engine::GameObject* look = CreateElementObject(&o->transform(), "look", {});
  auto* view = o->AddComponent<UIOrderButtonView>();
  view->animationTransform = &look->transform();
  view->animationTime = 0.25f;
  view->scaleAnimationCurve = engine::AnimationCurve::EaseInOut(0, 0.4f, 1, 1);
  view->fadeAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::Transform* t = &look->transform();
  view->normalView = AddPanel(t, "normal", {}, {side, side}, "order_button");
  view->pressedView = AddPanel(t, "pressed", {}, {side, side}, "button_pressed");
  view->highlightView = AddPanel(t, "highlight", {}, {side, side}, "button_selected");
  // The icon starts with no image; an order's picture has to be set on the view later.
  view->iconView = AddIcon(t, "icon", {0, 4, -0.02f}, {side - 18, side - 18}, nullptr);
  // The bar runs under the face: atlas images that overlap another atlas image are not drawn over it.
  const float barWidth = side - 8;
  // For a side of 70 the track is 62 by 7, centred at y -42. It spans -45.5 to -38.5 and so clears
  // the face, which ends at -35. The bar is 2 smaller each way, leaving a rim of 1, and its
  // slightly smaller z puts it in front of the track.
  view->progressBarBackground = AddView(t, "progressBack", {0, -side / 2 - 7, -0.03f}, {barWidth, 7}, "white",
                                        {0.05f, 0.07f, 0.1f, 0.9f});
  view->progressBar = AddLinearBar(t, "progress", {0, -side / 2 - 7, -0.04f}, {barWidth - 2, 5}, 0,
                                   MutablePlaneEditor::UVAnchor::Left, {0.45f, 0.85f, 1, 1});
  // The view is complete before the button gets it, and the button has its view before it is told
  // to show.
  button->view = view;
  button->SetShow(true);
  return button;
}

// Makes a row of order buttons with a layer sized to hold them: 3 buttons of side 70 at a step of
// -78 give 3 * 78 + 20 = 254 by 90. The step's sign sets the direction of the row, so the width
// uses its absolute value.
ActionPanel* Panel(engine::Transform* parent, const std::string& name, int count, float side, float step) {
  engine::GameObject* o = CreateElementObject(parent, name, {0, 0, 1});
  auto* panel = o->AddComponent<ActionPanel>();
  panel->view = AddLayer(*o, {std::abs(step) * static_cast<float>(count) + 20, side + 20}, true);
  panel->buttonsOffset = {step, 0, 0};
  panel->animationSmoothing = 6;
  // The buttons are all created at the panel's origin; their spacing is known only through
  // buttonsOffset. Their order in the list is their creation order, and the number in the name
  // matches the index.
  for (int i = 0; i < count; ++i)
    panel->buttons.push_back(OrderButton(&o->transform(), name + ".Button" + std::to_string(i), {}, side));
  return panel;
}

// The dialog's panel and title; its contents come after.
void DialogFrame(UIScreen* screen, Vector2 size, const std::string& title) {
  engine::Transform* t = &screen->view->transform();
  AddPanel(t, "panel", {0, 0, 1}, size);
  AddLabel(t, "title", {0, size.y / 2 - 30, 0.5f}, title, 24, engine::TextAnchor::MiddleCenter,
           engine::TextAlignment::Center, kText);
}

// Frames a screen whose contents the caller adds after this returns. The hiding done here
// therefore covers just the frame, and BuildBattleInterface hides the screen once more at the end.
UIScreen* Dialog(UIScreen* screen, Vector2 size, const std::string& title) {
  DialogFrame(screen, size, title);
  AddFades(*screen, 0.2f);
  CollectFades(*screen);
  screen->SetShow(false);
  return screen;
}

// Makes a production dialog in one go. The layout function gets the concrete screen type, so it
// can fill that type's own fields, and it runs after the frame exists but before the fades are
// collected and the screen is hidden, so its parts are present for both steps.
template <class T, class Layout>
T* ProductionScreen(engine::Transform* root, const std::string& name, const std::string& title, Vector2 size,
                    UIStatesController* states, Layout layOut) {
  T* screen = MakeLayerScreen<T>(root, name, states, 3, false);
  DialogFrame(screen, size, title);
  layOut(*screen);
  AddFades(*screen, 0.2f);
  CollectFades(*screen);
  screen->SetShow(false);
  return screen;
}

// Fills the HUD's view and stores each part in the HUD's fields. Depth decides what lies in front:
// the gesture area is at z 9, the scroller at 8, the bar, minimap and notifications at 2, and the
// buttons at 1. A new part needs a z below 8 to stay in front of the first two.
void BuildHudParts(HUD* hud) {
  engine::Transform* h = &hud->view->transform();
  // The battlefield's gestures come from behind every other part of the HUD.
  engine::GameObject* picker = CreateElementObject(h, "InteractiveElementsController", {0, 0, 9});
  auto* elements = picker->AddComponent<InteractiveElementsController>();
  elements->size = {100000, 100000};  // the whole screen, whatever its size
  hud->elementsController = elements;

  auto* scroller = CreateElementObject(h, "ScreenScroller", {0, 0, 8})->AddComponent<UIScreenScroller>();
  // Without a current UIManager the scroller keeps the camera it was created with, so the manager
  // should exist before the interface is built.
  if (UIManager* m = UIManager::current()) scroller->uiCamera = m->uiCamera;
  scroller->border = 40;
  hud->screenScroller = scroller;

  // Top left: minerals and supply.
  ResourcesBar* bar = CreateElementObject(h, "ResourcesBar", {0, 0, 2})->AddComponent<ResourcesBar>();
  bar->view = bar->gameObject().AddComponent<UIContainer>();
  engine::Transform* b = &bar->transform();
  AddPanel(b, "panel", {0, 0, 0.5f}, {240, 46});
  bar->resourcesLabel = AddLabel(b, "resources", {-104, 0, 0}, "$0", 22, engine::TextAnchor::MiddleLeft,
                                 engine::TextAlignment::Left, {1, 0.86f, 0.4f, 1});
  bar->supplyLabel = AddLabel(b, "supply", {104, 0, 0}, "0/0", 22, engine::TextAnchor::MiddleRight,
                              engine::TextAlignment::Right, kText);
  bar->defaultSupplyColor = kText;
  bar->warningSupplyColor = {1, 0.35f, 0.3f, 1};
  bar->animationSmooth = 4;
  // The panel is 240 by 46, so 136 = 120 + 16 and 39 = 23 + 16 leave the same margin of 16 at the
  // left and the top. Resizing the panel means changing these offsets too.
  Pin2(bar->gameObject(), A::Left, 136, A::Top, 39);
  hud->resurcesBar = bar;

  hud->menuButton = PictogramButton(h, "MenuButton", {60, 60}, "icon_menu");
  Pin2(GroupOf(hud->menuButton.get()), A::Right, 46, A::Top, 46);

  // Bottom right: the three production buttons, the building orders above them, the mech orders above those.
  hud->upgradeButton = PictogramButton(h, "UpgradeButton", {76, 76}, "icon_upgrades");
  hud->constructorButton = PictogramButton(h, "ConstructorButton", {76, 76}, "icon_constructor");
  hud->buildingButton = PictogramButton(h, "BuildingButton", {76, 76}, "icon_buildings");
  // The centres are 86 apart and the buttons 76 wide, which leaves gaps of 10. The building button
  // ends up leftmost, at 224.
  Pin2(GroupOf(hud->upgradeButton.get()), A::Right, 52, A::Bottom, 52);
  Pin2(GroupOf(hud->constructorButton.get()), A::Right, 138, A::Bottom, 52);
  Pin2(GroupOf(hud->buildingButton.get()), A::Right, 224, A::Bottom, 52);
  // The negative step runs the row from right to left, and 78 against a side of 70 leaves 8
  // between buttons. The two panels are pinned 80 apart in height, so the mech faces start 10
  // above the building faces; the mechs' progress bars hang in that space.
  hud->buildingsPanel = Panel(h, "BuildingsPanel", kBuildingButtons, 70, -78);
  Pin2(hud->buildingsPanel->gameObject(), A::Right, 138, A::Bottom, 140);
  hud->mechsPanel = Panel(h, "MechsPanel", kMechButtons, 70, -78);
  Pin2(hud->mechsPanel->gameObject(), A::Right, 214, A::Bottom, 220);

  // Bottom left: the minimap (the camera's frame on it is a world marker), the rally-point and units buttons beside it.
  const float side = 176;
  hud->miniMapView = MakeMiniMapView(h, "MiniMap", {0, 0, 2}, {side, side}, 256);
  // Half the map plus 14 puts its right edge at 190. The buttons beside it are centred at 176 + 62
  // = 238 and are 64 wide, so they start at 206, 16 further on. Both follow from side, so the
  // column moves along if the map is resized.
  Pin2(hud->miniMapView->gameObject(), A::Left, side / 2 + 14, A::Bottom, side / 2 + 14);

  hud->rallyPointButton = PictogramButton(h, "RallyPointButton", {64, 64}, "icon_rally");
  Pin2(GroupOf(hud->rallyPointButton.get()), A::Left, side + 62, A::Bottom, 46);
  {
    // Put together by hand instead of through PictogramButton, because its view also carries a
    // text label for the count.
    engine::GameObject* o = CreateElementObject(h, "UnitsButton", {0, 0, 1});
    auto* button = o->AddComponent<UIButton>();
    button->size = {64, 64};
    auto* look = o->AddComponent<UIUnitButtonView>();
    look->normalView = AddPanel(&o->transform(), "normal", {}, {64, 64}, "button_normal");
    look->pressedView = AddPanel(&o->transform(), "pressed", {}, {64, 64}, "button_pressed");
    look->iconView = AddIcon(&o->transform(), "icon", {0, 4, -0.02f}, {38, 38}, UIAtlas::Shared().Copy("icon_units"));
    look->textView = AddLabel(&o->transform(), "count", {18, -20, -0.03f}, "0", 16, engine::TextAnchor::MiddleCenter,
                              engine::TextAlignment::Center, kText);
    button->view = look;
    button->SetShow(true);
    Pin2(*o, A::Left, side + 62, A::Bottom, 122);
    hud->unitsButton = button;
  }

  hud->notificationPanel = MakeNotificationPanel(h, "Notifications", {0, 0, 2}, 3, 3);
  Pin(hud->notificationPanel->gameObject(), A::Top, 110);
  // The strip under the resources bar shows the player's colour.
  UIView* team = AddIcon(&bar->transform(), "team", {0, -27, 0}, {226, 5}, UIAtlas::Shared().Copy("white"));
  // The HUD gets the material the strip itself draws with, so a colour set through mainMaterial
  // shows on the strip. If the strip has no renderer or no material, mainMaterial is left as it
  // was.
  if (auto* r = team->gameObject().GetComponent<engine::Renderer>())
    if (!r->sharedMaterials().empty()) hud->mainMaterial = r->sharedMaterials().front();
}

}  // namespace

BattleInterface BuildBattleInterface(engine::Transform* root) {
  BattleInterface out;
  UIStatesController* states = MakeStatesController(root, "BattleStates");
  // The HUD shows when the player's controller is ready for it.
  states->showAtStart = false;
  out.states = states;

  HUD* hud = MakeLayerScreen<HUD>(root, "HUD", states, 5, true);
  out.hud = hud;
  BuildHudParts(hud);
  AddFades(*hud, 0.2f);
  CollectFades(*hud);

  auto* buildings = ProductionScreen<BuildingsScreen>(root, "BuildingsScreen", "Buildings", kBuildingsDialog, states,
                                                      LayOutBuildingsScreen);
  auto* constructor = ProductionScreen<ConstructorScreen>(root, "ConstructorScreen", "Constructor",
                                                          kConstructorDialog, states, LayOutConstructorScreen);
  auto* upgrades =
      ProductionScreen<UpgradesScreen>(root, "UpgradesScreen", "Upgrades", kUpgradesDialog, states, LayOutUpgradesScreen);
  auto* building =
      ProductionScreen<BuildingScreen>(root, "BuildingScreen", "Building", kBuildingDialog, states, LayOutBuildingScreen);

  auto* menu = MakeLayerScreen<PauseMenuScreen>(root, "PauseMenuScreen", states, 2, false);
  Dialog(menu, {380, 320}, "Pause");
  engine::Transform* m = &menu->view->transform();
  AddLabel(m, "soundTitle", {0, 70, 0.5f}, "Sound", 18, engine::TextAnchor::MiddleCenter,
           engine::TextAlignment::Center, kDim);
  UITabPanel* tabs = MakeTabPanel(m, "SoundTabs", {0, 28, 0.5f}, {100, 44}, {"Off", "Sfx", "All"});
  // Copied in label order, so index 0 is "Off", 1 is "Sfx" and 2 is "All". Code that reads
  // soundTabs by index depends on this order.
  for (auto& tab : tabs->tabButtons) menu->soundTabs.push_back(tab);
  menu->resumeButton = MakeTextButton(m, "Resume", {0, -42, 0.5f}, {220, 48}, "Resume");
  menu->surrenderButton = MakeTextButton(m, "Surrender", {0, -104, 0.5f}, {220, 48}, "Surrender");

  auto* final = MakeLayerScreen<FinalScreen>(root, "FinalScreen", states, 2, false);
  UINotificationPanel* holder = MakeNotificationPanel(&final->view->transform(), "Message", {0, 40, 0.5f}, 1, 2);
  holder->transform().SetLocalScale({2.2f, 2.2f, 1});  // the outcome in large letters
  // The outcome message borrows the holder's first notification view. If the holder has none,
  // messageView stays unset and the curve below is skipped.
  if (!holder->notifications.empty()) final->messageView = holder->notifications.front();
  if (UINotificationView* v = final->messageView.get()) {
    // The fade rises from 0 to 1 over the first fifth of the curve, holds until 0.85 and falls
    // back to 0 at the end. Over a showing of 2 seconds that would be full strength from 0.4 to
    // 1.7 seconds.
    v->fadeAnimationCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {0.85f, 1, 0, 0}, {1, 0, 0, 0}});
  }
  final->SetShow(false);

  auto* statistics = MakeLayerScreen<StatisticsScreen>(root, "StatisticsScreen", states, 2, false);
  Dialog(statistics, {700, 420}, "Statistics");
  engine::Transform* s = &statistics->view->transform();
  // The headers and the value labels of each row share these x positions, which keeps them lined
  // up. The order also fixes the meaning of paramsLabels: 0 minerals, 1 structures, 2 units, 3
  // lost.
  const float columns[4] = {-30, 80, 190, 290};
  const char* headers[4] = {"Minerals", "Structures", "Units", "Lost"};
  for (int c = 0; c < 4; ++c)
    AddLabel(s, std::string("header") + headers[c], {columns[c], 132, 0.5f}, headers[c], 16,
             engine::TextAnchor::MiddleCenter, engine::TextAlignment::Center, kDim);
  // Rows sit 52 apart at y 90, 38, -14 and -66. The last one's 40 high strip ends at -86, well
  // above the Continue button, whose top is at -136.
  for (int r = 0; r < 4; ++r) {
    auto* row = CreateElementObject(s, "Row" + std::to_string(r), {0, 90 - 52.0f * static_cast<float>(r), 0.5f})
                    ->AddComponent<UIStatisticsView>();
    row->backgroundView = AddView(&row->transform(), "background", {-250, 0, 0.2f}, {12, 40}, "white");
    row->titleLabel = AddLabel(&row->transform(), "title", {-180, 0, 0}, "", 20, engine::TextAnchor::MiddleCenter,
                               engine::TextAlignment::Center, kText);
    for (float x : columns)
      row->paramsLabels.emplace_back(AddLabel(&row->transform(), "value", {x, 0, 0}, "", 20,
                                              engine::TextAnchor::MiddleCenter, engine::TextAlignment::Center, kText));
    // Each row starts out marked hidden and with empty texts, so a row that gets no data need not
    // appear. The list keeps the rows from top to bottom.
    row->hidden = true;
    statistics->views.emplace_back(row);
  }
  statistics->continueButton = MakeTextButton(s, "Continue", {0, -160, 0.5f}, {220, 48}, "Continue");

  auto* loading = MakeLayerScreen<LoadingScreen>(root, "LoadingScreen", states, 1, false);
  // Oversized and fully opaque, so the cover hides what lies behind it at any screen size. The
  // label has the smaller z and stays in front.
  AddPanel(&loading->view->transform(), "cover", {0, 0, 1}, {100000, 100000}, "white", {0.02f, 0.03f, 0.06f, 1});
  AddLabel(&loading->view->transform(), "text", {0, 0, 0.5f}, "Loading...", 28, engine::TextAnchor::MiddleCenter,
           engine::TextAlignment::Center, kText);
  AddFades(*loading, 0.25f);
  CollectFades(*loading);
  loading->SetShow(false);

  // Hidden once whole, so that the parts added after each dialog's frame are hidden too.
  for (UIController* c : std::initializer_list<UIController*>{buildings, constructor, upgrades, building, menu, final,
                                                               statistics, loading})
    c->SetShow(false);
  hud->buildingsScreen = buildings;
  hud->constructorScreen = constructor;
  hud->upgradesScreen = upgrades;
  hud->buildingScreen = building;
  hud->menuScreen = menu;
  hud->finalScreen = final;
  hud->statisticsScreen = statistics;
  hud->loadingScreen = loading;
  hud->SetShow(false);

  // A state with no screens, for when nothing of the interface is to be shown.
  AddState(*states, "None", {});
  AddState(*states, "HUD", {hud});
  for (UIScreen* screen : std::initializer_list<UIScreen*>{buildings, constructor, upgrades, building, menu, final,
                                                            statistics, loading})
    AddState(*states, screen->gameObject().name(), {screen});
  return out;
}

}  // namespace content::ui
