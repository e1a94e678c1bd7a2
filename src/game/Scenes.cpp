#include "game/Scenes.h"

#include "content/ui/InterfaceRoot.h"
#include "foundation/Boot.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "game/BattleScene.h"
#include "game/services/GameResources.h"
#include "game/services/SoundManager.h"

void RegisterScenes(engine::World& world) {
  world.RegisterScene("Boot", [](engine::World& w) {
    auto* boot = w.CreateObject("Boot")->AddComponent<Boot>();
    boot->sceneName = "Main";
    boot->debugMode = false;
  });
  // The menu's music starts with it.
  world.RegisterScene("Main", [](engine::World& w) {
    content::ui::BuildInterfaceRoot(w);
    if (SoundManager* sound = SoundManager::Find()) sound->SetMenuTheme();
  });
  world.RegisterScene("Map", BuildBattleScene);
}

void InstallBattleHandOver() {
  SinglePlayerScenario::gameConfigSource = []() -> const Scenario::Config* {
    GameResources* holder = GameResources::Find();
    return holder ? &holder->gameConfig : nullptr;
  };
}
