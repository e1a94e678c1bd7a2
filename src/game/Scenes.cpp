#include "game/Scenes.h"

#include "content/ui/InterfaceRoot.h"
#include "foundation/Boot.h"
#include "game/BattleScene.h"

void RegisterScenes(engine::World& world) {
  world.RegisterScene("Boot", [](engine::World& w) {
    auto* boot = w.CreateObject("Boot")->AddComponent<Boot>();
    boot->sceneName = "Main";
    boot->debugMode = false;
  });
  world.RegisterScene("Main", [](engine::World& w) { content::ui::BuildInterfaceRoot(w); });
  world.RegisterScene("Map", BuildBattleScene);
}
