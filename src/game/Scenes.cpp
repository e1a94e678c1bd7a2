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
    // The menu makes the progress holder once and reads the stored record; the
    // holder lives on across scenes and saves on pause and quit.
    if (!GameResources::Find())
      if (GameResources* holder = GameResources::Instantiate()) holder->Load();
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
