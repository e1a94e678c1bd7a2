// The scene "Tutorial" headless at 1280 x 720, as the menu hands it over: the
// player's corporation with 150 minerals on the tutorial's map against the
// scripted enemy. A test may replace the stage list before the set-up.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "battle/faction/Faction.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/app/application.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "foundation/Game.h"
#include "game/Scenes.h"
#include "game/TutorialScene.h"
#include "game/services/Localizator.h"
#include "map/Map.h"
#include "tests/support/battle_scope.h"
#include "player/DynamicCamera.h"
#include "player/HUD.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialEnemyController.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialScenario.h"
#include "tutorial/TutorialStage.h"
#include "ui/UIPanels.h"

namespace tutorialtest {

class TutorialBattle {
 public:
  engine::World world;
  engine::Navigation navigation{world};
  engine::PhysicsScene physics{world};
  Scenario::Config config;
  TutorialScenario* scenario = nullptr;
  PlayerController* player = nullptr;
  HUD* hud = nullptr;
  Faction* faction = nullptr;
  Faction* enemy = nullptr;
  Map* map = nullptr;
  bool ok = false;

  struct Options {
    uint32_t seed = 5;
    int resources = 150;
    Scenario::Mode mode = Scenario::Mode::Ranking;
    /// Runs on the built scene before its first frame (a test's own stages).
    std::function<void(TutorialBattle&)> prepare = {};
  };

  TutorialBattle() : TutorialBattle(Options{}) {}
  explicit TutorialBattle(Options o) : scope_(o.seed, &config) {
    // As the menu's tutorial set-up fills it.
    config.player = {0, o.resources, {}};
    config.mode = o.mode;
    config.resources = 1000;
    RegisterScenes(world);
    world.LoadSceneNow("Tutorial");
    scenario = FindTutorialScenario();
    if (!scenario) return;
    player = scenario->playerController;
    if (o.prepare) o.prepare(*this);
    world.Frame();  // the set-up, before the first step
    if (scenario->refused() || !player || !player->faction()) return;
    faction = player->faction();
    enemy = scenario->enemyController ? scenario->enemyController->faction : nullptr;
    hud = player->hud();
    map = Map::Find();
    ok = hud && map && enemy;
  }

  /// Runs frames of the world's fixed frame time for that many seconds.
  void Wait(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / world.headlessFrameTime + 0.5f); ++i) world.Frame();
  }
  /// Runs frames until the condition holds, at most that many seconds; whether it held.
  template <class F>
  bool WaitFor(float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds / world.headlessFrameTime); ++i) {
      if (done()) return true;
      world.Frame();
    }
    return done();
  }

  UIStaticNotificationView& hint() const { return *hud->notificationPanel->staticNotification; }
  /// The instruction on show, or empty while the hint is hidden or fading out.
  std::string instruction() const {
    const UIStaticNotificationView& h = hint();
    if (h.hidden() || h.state == UIStaticNotificationView::State::FadeOut) return "";
    return h.textView->text();
  }
  TutorialPointer& pointer() const { return *scenario->pointer; }

  /// The scenario's stages replaced by one stage of kind T, for a test of that stage alone.
  template <class T>
  T* OnlyStage() {
    scenario->stages.clear();
    return AddStage<T>();
  }
  /// A stage of kind T under the scenario's object, for a test's own list.
  template <class T>
  T* AddStage() {
    engine::GameObject* o = world.CreateObject("TestStage", &scenario->transform());
    T* stage = o->AddComponent<T>();
    scenario->stages.push_back(stage);
    return stage;
  }

 private:
  battletest::BattleScope scope_;
};

}  // namespace tutorialtest
