// The shipped tutorial played headless from its first instruction to victory,
// as a player does it: the HUD's buttons tapped, the finished factory dragged
// onto the base, mechs ordered from the constructor, then the group, the move
// and the attacks on the guard and the station commanded through the player's
// units controller. The victory marks the tutorial done and nothing else, and
// the menu scene comes back with the hand-over's mode kept. A surrender, from
// the pause menu or by the loss of the base, ends it as a defeat for good.
#include <gtest/gtest.h>

#include "battle/units/Building.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "engine/core/prefs.h"
#include "game/services/GameResources.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "player/BattleScreens.h"
#include "player/PlayerMechsSelection.h"
#include "player/PlayerUnitsController.h"
#include "player/ProductionScreens.h"
#include "player/RallyPoint.h"
#include "tests/player/player_battle.h"
#include "tests/support/gesture_driver.h"
#include "tests/tutorial/tutorial_battle.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gestures::Driver;
using tutorialtest::TutorialBattle;

int Mechs(Faction* f) {
  int n = 0;
  for (Unit* u : f->units()) n += dynamic_cast<Mech*>(u) != nullptr;
  return n;
}

template <class T>
T* Current(TutorialBattle& b) {
  return dynamic_cast<T*>(b.scenario->currentStage());
}

/// A stage starts one second after the last one ended.
template <class T>
T* NextStage(TutorialBattle& b) {
  EXPECT_TRUE(b.WaitFor(1.5f, [&] { return Current<T>(b) != nullptr; }));
  return Current<T>(b);
}

GameResources* Holder(TutorialBattle& b, Scenario::Mode mode) {
  engine::Prefs::DeleteKey(GameResources::DATA_KEY);
  auto* holder = b.world.CreateObject("GameResources")->AddComponent<GameResources>();
  holder->gameConfig = b.config;
  holder->gameConfig.mode = mode;
  return holder;
}

/// After the statistics' continue the menu scene is loaded; true when it is.
bool BackToTheMenu(TutorialBattle& b, Driver& driver) {
  auto* statistics = dynamic_cast<StatisticsScreen*>(b.hud->statisticsScreen.get());
  if (!b.WaitFor(4, [&] { return statistics->show(); })) return false;
  driver.Wait(0.5f);
  driver.Tap(*statistics->continueButton);
  for (int i = 0; i < 90 && b.world.activeSceneName() != "Main"; ++i) driver.Frame();
  return b.world.activeSceneName() == "Main";
}

TEST(TutorialPlayTest, PlayedToVictoryItMarksTheTutorialDoneAndReturnsToTheCampaignsMenu) {
  TutorialBattle b({.mode = Scenario::Mode::Domination});
  ASSERT_TRUE(b.ok);
  GameResources* holder = Holder(b, Scenario::Mode::Domination);
  Driver driver(b.world, gestures::Mode::Touch);
  HUD& hud = *b.hud;
  auto& buildings = *dynamic_cast<BuildingsScreen*>(hud.buildingsScreen.get());
  float gameTime = 0;
  auto clock = [&] { return static_cast<float>(b.world.time()); };
  const float start = clock();

  // Order and place a factory: only its button can be pressed.
  ASSERT_NE(NextStage<TutorialBuildingStage>(b), nullptr);
  EXPECT_EQ(b.instruction(), Localizator::GetTextByTag("TutorialOrderFactory"));
  driver.Tap(*hud.buildingButton);
  driver.Wait(0.5f);
  for (size_t i = 0; i < buildings.buttons.size(); ++i)
    if (buildings.buttons[i] && buildings.buttons[i]->activeSelf()) {
      EXPECT_EQ(buildings.buttons[i]->disable(), i != static_cast<size_t>(Building::Type::Factory)) << i;
    }
  driver.Tap(*buildings.buttons[static_cast<size_t>(Building::Type::Factory)]);
  driver.Tap(*buildings.closeButton);
  driver.Wait(0.5f);
  ASSERT_EQ(b.faction->orderManager->buildingsOrders().size(), 1u);
  ASSERT_TRUE(b.WaitFor(60, [&] { return b.instruction() == Localizator::GetTextByTag("TutorialPlaceFactory"); }));
  Vector2 free{};
  ASSERT_TRUE(playertest::FreeHomeCell(*b.map, *b.player, driver, free));
  driver.Drag(driver.ScreenOf(*hud.buildingsPanel->GetButtonByIndex(0)), free, 12, 2);
  ASSERT_TRUE(b.WaitFor(20, [&] { return b.scenario->currentStage() == nullptr; })) << "the crate opens";

  // Three mechs: one stands, two are ordered from the constructor as minerals come in.
  auto* mechs = NextStage<TutorialMechStage>(b);
  ASSERT_NE(mechs, nullptr);
  EXPECT_EQ(b.instruction(), TutorialStage::Format("TutorialBuildMechs", 2));
  auto& constructor = *dynamic_cast<ConstructorScreen*>(hud.constructorScreen.get());
  driver.Tap(*hud.constructorButton);
  driver.Wait(0.5f);
  ASSERT_TRUE(b.WaitFor(120, [&] {
    if (Mechs(b.faction) + static_cast<int>(b.faction->orderManager->mechsOrders().size()) < 3 &&
        !constructor.constructButton->disable())
      driver.Tap(*constructor.constructButton);
    return Current<TutorialMechStage>(b) == nullptr;
  }));
  driver.Tap(*constructor.closeButton);

  // Select the pointed mech's group.
  auto* selection = NextStage<TutorialSelectionStage>(b);
  ASSERT_NE(selection, nullptr);
  ASSERT_NE(b.pointer().target(), nullptr);
  EXPECT_EQ(b.pointer().target(), selection->selectedMech());
  PlayerUnitsController& units = *b.player->unitsController;
  units.OnElementDoubleTap(b.pointer().target());
  ASSERT_EQ(b.scenario->currentStage(), nullptr);
  // Gather every mech for the march.
  units.mechsSelection->SelectAllUnits();

  // Capture the marked point.
  auto* capture = NextStage<TutorialCaptureStage>(b);
  ASSERT_NE(capture, nullptr);
  ControlPoint* point = capture->target();
  ASSERT_NE(point, nullptr);
  units.MoveUnitsTo(point->position(), true);
  ASSERT_TRUE(b.WaitFor(120, [&] { return point->faction() == b.faction; }));
  EXPECT_EQ(b.scenario->currentStage(), nullptr);

  // Destroy the station with the whole army.
  auto* destroy = NextStage<TutorialDestroyStage>(b);
  ASSERT_NE(destroy, nullptr);
  Building* station = destroy->target();
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(b.pointer().target(), station);
  // As the instruction says: the guard first, then the station.
  Unit* attacked = nullptr;
  ASSERT_TRUE(b.WaitFor(150, [&] {
    if (b.scenario->currentStage() != destroy) return true;
    const std::vector<Mech*>& guards = b.scenario->enemyController->mechs;
    Unit* target = guards.empty() ? static_cast<Unit*>(station) : guards.front();
    if (target != attacked) {
      units.mechsSelection->SelectAllUnits();
      units.AttackTarget(target);
      attacked = target;
    }
    return false;
  })) << "mechs " << Mechs(b.faction) << ", station at " << engine::ToString(station->position()) << " health "
      << station->hitPoints() << ", guards " << b.scenario->enemyController->mechs.size();
  ASSERT_TRUE(b.WaitFor(1.5f, [&] { return b.scenario->completed(); }));
  gameTime = clock() - start;
  EXPECT_LT(gameTime, 400) << "seconds of game time";

  auto* final = dynamic_cast<FinalScreen*>(hud.finalScreen.get());
  EXPECT_EQ(final->messageView->textView->text(), Localizator::GetTextByTag("Victory"));
  EXPECT_TRUE(holder->data.tutorialCompleted);
  EXPECT_EQ(holder->data.statistics.games, 0);
  EXPECT_EQ(holder->data.statistics.wins, 0);
  EXPECT_EQ(engine::Prefs::GetString(GameResources::DATA_KEY, ""), holder->data.Save()) << "saved right after";
  ASSERT_TRUE(BackToTheMenu(b, driver));
  EXPECT_EQ(GameResources::Find(), holder);
  EXPECT_EQ(holder->gameConfig.mode, Scenario::Mode::Domination) << "the menu goes back into the campaign";
  engine::Prefs::DeleteKey(GameResources::DATA_KEY);
}

TEST(TutorialPlayTest, ASurrenderIsADefeatThatNoPendingVictoryFollows) {
  struct Case {
    const char* name;
    bool stageRunning;  // else its last stage is met and the victory pending
    bool fromPauseMenu;  // else the player's last control point is lost
  };
  for (const Case& c : {Case{"during a stage", true, true}, Case{"with the victory pending", false, true},
                        Case{"the base lost with the victory pending", false, false}}) {
    SCOPED_TRACE(c.name);
    TutorialBattle::Options o;
    if (!c.stageRunning)
      o.prepare = [](TutorialBattle& t) {
        t.scenario->stages.resize(2);  // a factory, then the mechs
        dynamic_cast<TutorialMechStage*>(t.scenario->stages[1])->mechsCount = 1;
        t.scenario->stages.erase(t.scenario->stages.begin());
      };
    TutorialBattle b(o);
    ASSERT_TRUE(b.ok);
    GameResources* holder = Holder(b, Scenario::Mode::Ranking);
    Driver driver(b.world, gestures::Mode::Mouse);
    b.Wait(1.5f);
    TutorialStage* running = b.scenario->currentStage();
    EXPECT_EQ(running != nullptr, c.stageRunning);
    const size_t orderListeners = b.faction->orderManager->onBuildingOrderAdded.count();
    EXPECT_EQ(b.scenario->IsInvoking("FinishScenario"), !c.stageRunning);
    if (c.fromPauseMenu) {
      driver.Tap(*b.hud->menuButton);
      driver.Frame(10);
      driver.Tap(*dynamic_cast<PauseMenuScreen*>(b.hud->menuScreen.get())->surrenderButton);
    } else {
      ASSERT_EQ(b.faction->controlPoints().size(), 1u);
      b.faction->mainControlPoint()->SetFaction(nullptr);
    }
    EXPECT_TRUE(b.scenario->completed());
    EXPECT_EQ(b.scenario->currentStage(), nullptr);
    EXPECT_FALSE(b.scenario->IsInvoking("FinishScenario"));
    EXPECT_FALSE(b.scenario->IsInvoking("NextStage"));
    auto* final = dynamic_cast<FinalScreen*>(b.hud->finalScreen.get());
    EXPECT_EQ(final->messageView->textView->text(), Localizator::GetTextByTag("Defeat"));
    if (running) {
      EXPECT_EQ(b.faction->orderManager->onBuildingOrderAdded.count(), orderListeners - 1) << "the stage has left";
    }
    ASSERT_TRUE(BackToTheMenu(b, driver));
    EXPECT_FALSE(holder->data.tutorialCompleted);
    EXPECT_EQ(holder->data.statistics.games, 0);
    EXPECT_EQ(holder->gameConfig.mode, Scenario::Mode::Ranking) << "the menu shows its main screen";
    engine::Prefs::DeleteKey(GameResources::DATA_KEY);
  }
}

}  // namespace
