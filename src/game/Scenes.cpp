/*
 * Fills the world's scene table with a builder per scene name, and gives battles a way to fetch
 * their set-up.
 */
#include "game/Scenes.h"

#include "foundation/Boot.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "game/BattleScene.h"
#include "game/MainScene.h"
#include "game/ScriptedScenes.h"
#include "game/TutorialScene.h"
#include "game/services/GameResources.h"

void RegisterScenes(engine::World& world) {
  world.RegisterScene("Boot", [](engine::World& w) {
    auto* boot = w.CreateObject("Boot")->AddComponent<Boot>();
    boot->sceneName = "Main";
    boot->debugMode = false;
  });
  world.RegisterScene("Main", BuildMainScene);
  world.RegisterScene("Map", BuildBattleScene);
  world.RegisterScene("Tutorial", BuildTutorialScene);
  // The staged scenes for pictures and films, which only `game --scene` starts.
  scripted_scenes::Register(world);
}

void InstallBattleHandOver() {
  // The holder is looked up on each call, not at installation. The returned pointer points into
  // the holder, so it must not be used after the holder is gone.
  SinglePlayerScenario::gameConfigSource = []() -> const Scenario::Config* {
    GameResources* holder = GameResources::Find();
    return holder ? &holder->gameConfig : nullptr;
  };
}
