// The tutorial between the menus: won from the campaign's offer, it marks the
// tutorial done and the menu goes straight back into the campaign, which then
// offers it no more.
#include <gtest/gtest.h>

#include "game/CampaignScreens.h"
#include "game/MenuScreens.h"
#include "game/TutorialScene.h"
#include "player/BattleScreens.h"
#include "player/HUD.h"
#include "tests/support/gesture_driver.h"
#include "tests/support/menu_scene.h"
#include "tutorial/TutorialScenario.h"

namespace {

using menu_test::MenuState;

// Walks from the main menu through a first campaign's tutorial offer into the tutorial scene, ends
// it as won, and follows the statistics screen back to the menu. Scene changes and screens take
// frames to arrive, so each step runs a bounded number of them and then asserts, which makes a
// missing screen fail rather than hang. The tutorialCompleted flag in GameResources is what the
// win leaves behind for the menu.
class TutorialMenuTest : public menu_test::MenuScene {};

TEST_F(TutorialMenuTest, WonFromTheCampaignsOfferItGoesBackIntoTheCampaignWhichOffersItNoMore) {
  world.LoadSceneNow("Main");
  gestures::Driver driver(world, gestures::Mode::Mouse);
  driver.Wait(1);
  driver.Tap(*world.FindObjectOfType<MainScreen>()->dominationButton);
  ASSERT_TRUE(WaitForState(driver, "CorporationScreen"));
  driver.Wait(0.5f);
  driver.Tap(*world.FindObjectOfType<CorporationScreen>()->selectButton);
  ASSERT_TRUE(WaitForState(driver, "ConfirmDialog")) << "a first campaign offers the tutorial";
  driver.Wait(0.5f);
  driver.Tap(*dialog()->confirmButton);
  for (int i = 0; i < 60 && world.activeSceneName() != "Tutorial"; ++i) driver.Frame();
  ASSERT_EQ(world.activeSceneName(), "Tutorial");

  TutorialScenario* scenario = FindTutorialScenario();
  ASSERT_NE(scenario, nullptr);
  // The player controller and its HUD appear while the scene sets itself up, so the controller is
  // tested before its HUD is asked for.
  for (int i = 0; i < 60 && !(scenario->playerController && scenario->playerController->hud()); ++i) driver.Frame();
  ASSERT_NE(scenario->playerController->hud(), nullptr);
  // The first stage starts after a delay of about a second, which this wait outlasts.
  driver.Wait(1.5f);
  ASSERT_NE(scenario->currentStage(), nullptr);
  scenario->FinishScenario();  // the last stage's second is over
  GameResources* holder = GameResources::Find();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->data.tutorialCompleted);
  // A finished tutorial does not count as a game played.
  EXPECT_EQ(holder->data.statistics.games, 0);
  HUD& hud = *scenario->playerController->hud();
  auto* statistics = dynamic_cast<StatisticsScreen*>(hud.statisticsScreen.get());
  for (int i = 0; i < 120 && !statistics->show(); ++i) driver.Frame();
  ASSERT_TRUE(statistics->show());
  driver.Wait(0.5f);
  driver.Tap(*statistics->continueButton);
  for (int i = 0; i < 60 && world.activeSceneName() != "Main"; ++i) driver.Frame();
  ASSERT_EQ(world.activeSceneName(), "Main");
  // Gives the reloaded menu two frames to choose its screen before the state is read.
  driver.Frame(2);
  EXPECT_NE(MenuState(), "MainScreen") << "straight back into the campaign";
  EXPECT_TRUE(WaitForState(driver, "DominationScreen")) << "with no offer: the tutorial is done";
}

}  // namespace
