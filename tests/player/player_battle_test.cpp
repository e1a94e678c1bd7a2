// A human's battle from start to end, headless on a generated map against the
// scripted corporation, through the real input path: the start, a finished building
// order dragged across the map with the edge scroll, the minimap, a new mech
// walking to the rally point, the pause, surrender, the statistics and the
// way back to the menu; and a battle the opponent gives up.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/faction/FactionConstructor.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/units/Building.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "battle/units/Refinery.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/MapData.h"
#include "player/BattleScreens.h"
#include "player/PlayerSeams.h"
#include "player/ProductionScreens.h"
#include "player/RallyPoint.h"
#include "player/UIOrderButtonView.h"
#include "tests/player/player_battle.h"
#include "tests/support/gesture_driver.h"
#include "ui/UIManager.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gestures::Driver;
using playertest::PlayerBattle;
using playertest::UnitsOf;
using playertest::WaitFor;

/// The screen pixel of a minimap point (-1..1 across the view).
Vector2 MiniMapScreen(const UIMiniMapView& view, Vector2 n) {
  const Vector3 world = view.transform().TransformPoint({n.x * view.size.x / 2, n.y * view.size.y / 2, 0});
  const Vector3 s = UIManager::current()->uiCamera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

class PlayerBattleByInput : public ::testing::TestWithParam<gestures::Mode> {};

TEST_P(PlayerBattleByInput, AHumanBuildsOrdersAMechPausesAndSurrenders) {
  PlayerBattle::Options options;
  options.scripted = true;
  PlayerBattle b(options);
  ASSERT_TRUE(b.ok);
  Driver driver(b.world, GetParam());
  HUD& hud = *b.hud;
  RallyPoint& rally = *b.player->rallyPoint();

  // The start: one refinery, and the default mech on a free place of the rally point.
  ASSERT_EQ(UnitsOf<Refinery>(b.faction).size(), 1u);
  ASSERT_EQ(UnitsOf<Mech>(b.faction).size(), 1u);
  Mech* first = UnitsOf<Mech>(b.faction).front();
  const float reach = rally.offset * static_cast<float>(rally.maxRange);
  EXPECT_LT(Vector3::Distance(first->position(), rally.position()), reach);

  // A factory ordered from the buildings screen, which the HUD's button opens and its close button closes.
  driver.Tap(*hud.buildingButton);
  driver.Wait(0.5f);
  EXPECT_EQ(b.state(), "BuildingsScreen");
  auto* buildings = dynamic_cast<BuildingsScreen*>(hud.buildingsScreen.get());
  driver.Tap(*buildings->buttons[static_cast<size_t>(Building::Type::Factory)]);
  driver.Tap(*buildings->closeButton);
  driver.Wait(0.5f);
  EXPECT_EQ(b.state(), "HUD");
  ActionPanel& panel = *hud.buildingsPanel;
  ASSERT_EQ(panel.activeButtons().size(), 1u);
  ASSERT_TRUE(WaitFor(driver, 40, [&] { return b.orders().buildingsOrders().front()->completed(); }));
  driver.Wait(0.5f);
  UIDraggableButton* button = panel.GetButtonByIndex(0);
  EXPECT_EQ(dynamic_cast<UIOrderButtonView*>(button->view.get())->state, UIOrderButtonView::State::Done);

  // Dragged up to the screen's top edge and held there: the camera scrolls away from home,
  // and the drop out there is refused, the order kept.
  const Vector3 home = b.camera->position();
  const Vector2 edge{640, 712};
  driver.Down(0, driver.ScreenOf(*button));
  for (int i = 1; i <= 10; ++i) driver.Move(0, driver.ScreenOf(*button) + (edge - driver.ScreenOf(*button)) * (static_cast<float>(i) / 10.0f));
  for (int i = 0; i < 45; ++i) driver.Move(0, edge + Vector2{static_cast<float>(i % 2), 0});
  EXPECT_TRUE(b.player->buildingPreview()->shown());
  EXPECT_FALSE(b.player->buildingPreview()->availability());
  driver.Up(0, edge);
  EXPECT_GT(Vector3::Distance(b.camera->position(), home), 5) << "scrolled by the edge";
  EXPECT_FALSE(b.player->buildingPreview()->shown());
  EXPECT_EQ(b.orders().buildingsOrders().size(), 1u);
  EXPECT_EQ(panel.activeButtons().size(), 1u);

  // A tap on the minimap brings the camera back over home.
  const float half = static_cast<float>(b.map->data().size) / 2;
  const Vector2 homeOnMap{(home.x - half) / half, (home.z - half) / half};
  driver.Tap(MiniMapScreen(*hud.miniMapView, homeOnMap));
  driver.Wait(2);
  EXPECT_LT(Vector3::Distance(b.camera->position(), home), 1.5f);

  // Dropped on a free cell of the home zone: a crate there and the order's slot free again.
  Vector2 free{};
  Vector3 cell;
  bool found = false;
  for (const BuildingBlock* block : *b.map->GetBuildingBlocks(b.faction->mainControlPoint()->zone())) {
    const Vector3 at = b.map->MapToWorldPoint(block->location, true);
    const Vector2 s = driver.ScreenOf(at);
    if (s.x < 420 || s.x > 860 || s.y < 300 || s.y > 560) continue;
    if (!b.map->CheckBuildingLocation(at, b.faction->zones(), cell)) continue;
    if (Vector3::Distance(at, rally.position()) < 3) continue;
    free = s;
    found = true;
    break;
  }
  ASSERT_TRUE(found);
  driver.Drag(driver.ScreenOf(*panel.GetButtonByIndex(0)), free, 12, 2);
  EXPECT_TRUE(b.orders().buildingsOrders().empty());
  EXPECT_TRUE(panel.activeButtons().empty());
  EXPECT_FALSE(b.map->CheckBuildingLocation(cell));
  ASSERT_TRUE(WaitFor(driver, 20, [&] { return !UnitsOf<Factory>(b.faction).empty(); })) << "the crate opens";

  // A mech from the factory walks to a free place of the rally point.
  auto* constructor = dynamic_cast<ConstructorScreen*>(hud.constructorScreen.get());
  driver.Tap(*hud.constructorButton);
  driver.Wait(0.5f);
  EXPECT_EQ(b.state(), "ConstructorScreen");
  driver.Tap(*constructor->constructButton);
  driver.Tap(*constructor->closeButton);
  driver.Wait(0.5f);
  ASSERT_EQ(hud.mechsPanel->activeButtons().size(), 1u);
  ASSERT_TRUE(WaitFor(driver, 90, [&] { return UnitsOf<Mech>(b.faction).size() == 2; }));
  EXPECT_TRUE(hud.mechsPanel->activeButtons().empty());
  Mech* second = UnitsOf<Mech>(b.faction).back();
  EXPECT_GT(Vector3::Distance(second->position(), rally.position()), reach) << "made at the factory";
  ASSERT_TRUE(WaitFor(driver, 40, [&] { return Vector3::Distance(second->position(), rally.position()) < reach; }));
  driver.Wait(2);
  EXPECT_GT(Vector3::Distance(second->position(), first->position()), std::min(first->bound, second->bound))
      << "a place of its own";

  // Minimap drags follow the finger across the map.
  const Vector3 before = b.camera->position();
  driver.Drag(MiniMapScreen(*hud.miniMapView, {0, 0}), MiniMapScreen(*hud.miniMapView, {0.5f, 0.5f}), 8, 2);
  driver.Wait(2);
  EXPECT_NEAR(b.camera->position().x, half * 1.5f, 3);
  EXPECT_NEAR(b.camera->position().z, half * 1.5f, 3);
  EXPECT_GT(Vector3::Distance(b.camera->position(), before), 3);

  // Escape pauses, resume goes on; the menu button pauses too.
  driver.Key(engine::KeyCode::Escape);
  EXPECT_EQ(b.state(), "PauseMenuScreen");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  auto* menu = dynamic_cast<PauseMenuScreen*>(hud.menuScreen.get());
  driver.Frame(10);
  driver.Key(engine::KeyCode::Escape);
  EXPECT_EQ(b.state(), "PauseMenuScreen") << "the pause menu ignores the back key";
  driver.Tap(*menu->resumeButton);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  driver.Wait(0.5f);
  EXPECT_EQ(b.state(), "HUD");
  driver.Tap(*hud.menuButton);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  driver.Frame(10);

  // Surrender: "Defeat", then the statistics two seconds later, then the menu.
  driver.Tap(*menu->surrenderButton);
  EXPECT_TRUE(b.scenario->completed());
  EXPECT_EQ(b.state(), "FinalScreen");
  auto* final = dynamic_cast<FinalScreen*>(hud.finalScreen.get());
  EXPECT_EQ(final->messageView->textView->text(), "Defeat");
  driver.Wait(1.5f);
  EXPECT_EQ(b.state(), "FinalScreen");
  driver.Wait(1);
  EXPECT_EQ(b.state(), "StatisticsScreen");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  auto* statistics = dynamic_cast<StatisticsScreen*>(hud.statisticsScreen.get());
  EXPECT_EQ(statistics->views[0]->titleLabel->text(), "Player");
  EXPECT_EQ(statistics->views[1]->titleLabel->text(), "Enemy");
  EXPECT_TRUE(statistics->views[2]->hidden);
  EXPECT_EQ(statistics->views[0]->paramsLabels[2]->text(), "2") << "two mechs built";
  driver.Wait(0.5f);
  driver.Tap(*statistics->continueButton);
  driver.Frame(2);
  EXPECT_EQ(b.world.activeSceneName(), "Map") << "the loading screen covers the view first";
  driver.Wait(0.5f);
  EXPECT_EQ(b.world.activeSceneName(), "Main");
}

INSTANTIATE_TEST_SUITE_P(ByTouchAndMouse, PlayerBattleByInput, ::testing::Values(gestures::Mode::Touch, gestures::Mode::Mouse),
                         [](const auto& param) { return std::string(gestures::ModeName(param.param)); });

TEST(PlayerBattleTest, AnOpponentThatGivesUpLeavesTheVictory) {
  PlayerBattle::Options options;
  options.scripted = true;
  PlayerBattle b(options);
  ASSERT_TRUE(b.ok);
  Driver driver(b.world, gestures::Mode::Mouse);
  driver.Wait(3);
  ASSERT_EQ(b.scenario->bots.size(), 1u);
  b.scenario->Surrender(b.scenario->bots.front());
  EXPECT_TRUE(b.scenario->completed());
  EXPECT_EQ(b.state(), "FinalScreen");
  auto* final = dynamic_cast<FinalScreen*>(b.hud->finalScreen.get());
  EXPECT_EQ(final->messageView->textView->text(), "Victory");
  driver.Wait(2.1f);
  EXPECT_EQ(b.state(), "StatisticsScreen");
}

}  // namespace
