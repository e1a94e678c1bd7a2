#include "game/Scenes.h"

#include "foundation/Boot.h"
#include "game/BattleScene.h"
#include "game/services/SoundManager.h"

void RegisterScenes(engine::World& world) {
  world.RegisterScene("Boot", [](engine::World& w) {
    auto* boot = w.CreateObject("Boot")->AddComponent<Boot>();
    boot->sceneName = "Main";
    boot->debugMode = false;
  });
  // The menu is still empty; its music starts with it.
  world.RegisterScene("Main", [](engine::World&) {
    if (SoundManager* sound = SoundManager::Find()) sound->SetMenuTheme();
  });
  world.RegisterScene("Map", BuildBattleScene);
}
