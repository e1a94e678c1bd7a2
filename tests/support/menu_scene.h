// The menu scene in a world of its own: the shipped services, a preference
// store in a folder of its own per test, the scenes registered, and a way in
// over a holder that already has a record (as after a battle).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "battle/scenario/SinglePlayerScenario.h"
#include "content/content_paths.h"
#include "engine/app/application.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "foundation/Game.h"
#include "game/GameController.h"
#include "game/MenuScreens.h"
#include "game/Scenes.h"
#include "game/ServiceTemplates.h"
#include "game/services/GameResources.h"
#include "game/services/Localizator.h"
#include "player/BattleScreens.h"
#include "player/HUD.h"
#include "player/PlayerController.h"
#include "tests/support/gesture_driver.h"

namespace menu_test {

/// The name of the menu's current state, "none" without one.
inline std::string MenuState() {
  auto* states = UIStatesController::Find("MenuStates");
  return states && states->currentState() ? states->currentState()->name : std::string("none");
}

class MenuScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({0, 0, 1280, 720});
    dir = std::filesystem::temp_directory_path() /
          ("ironfield-menu-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::Prefs::Store().Open(dir / "prefs.json"));
    ServiceTemplates::Register(content::GameFolder());
    InstallBattleHandOver();
    engine::Random::InitState(7);
    RegisterScenes(world);
  }
  void TearDown() override {
    Game::SetPause(false);
    engine::Resources::Remove(GameResources::TEMPLATE_NAME);
    engine::Resources::Remove(Localizator::TEMPLATE_NAME);
    SinglePlayerScenario::gameConfigSource = nullptr;
    engine::Prefs::Store().Open({});
    engine::Application::ClearQuitRequest();
    std::filesystem::remove_all(dir);
  }
  /// The menu scene over a holder that already has this record (as after a battle).
  void OpenMenuWith(const GameResourcesData& data) {
    GameResources* holder = GameResources::Instantiate();
    ASSERT_NE(holder, nullptr);
    holder->data = data;
    world.LoadSceneNow("Main");
    world.RunFrames(20);
  }
  /// Frames until the menu is in that state, at most that many seconds of frames; whether it got there.
  bool WaitForState(gestures::Driver& driver, const std::string& state, float seconds = 3) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && MenuState() != state; ++i) driver.Frame();
    return MenuState() == state;
  }
  /// The battle scene's player once its HUD is up, at most 60 frames on; null when there is none.
  PlayerController* BattlePlayer(gestures::Driver& driver) {
    auto* player = world.FindObjectOfType<PlayerController>();
    if (!player) return nullptr;
    for (int i = 0; i < 60 && !(player->faction() && player->hud()); ++i) driver.Frame();
    return player->hud() ? player : nullptr;
  }
  /// In a battle whose HUD is up: surrenders from the pause menu, then continues from the
  /// statistics back to the menu scene.
  void SurrenderAndContinue(gestures::Driver& driver, PlayerController& player) {
    HUD& hud = *player.hud();
    driver.Tap(*hud.menuButton);
    driver.Frame(10);
    driver.Tap(*dynamic_cast<PauseMenuScreen*>(hud.menuScreen.get())->surrenderButton);
    driver.Wait(3);
    auto* statistics = dynamic_cast<StatisticsScreen*>(hud.statisticsScreen.get());
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(statistics->show());
    driver.Wait(0.5f);
    driver.Tap(*statistics->continueButton);
    for (int i = 0; i < 60 && world.activeSceneName() != "Main"; ++i) driver.Frame();
    ASSERT_EQ(world.activeSceneName(), "Main");
  }
  GameController* controller() const { return world.FindObjectOfType<GameController>(); }
  ConfirmDialog* dialog() const { return world.FindObjectOfType<ConfirmDialog>(); }

  std::filesystem::path dir;
  engine::World world;
};

}  // namespace menu_test
