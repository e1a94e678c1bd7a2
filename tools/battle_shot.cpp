// A staged battle moment as a picture: the stage (tools/stages/*.json) is set
// up and run headless at the fixed frame time, then drawn offscreen with the GL
// renderer from the battle camera's view over the drawn battlefield.
//
//   battle-shot --stage FILE.json --out FILE.png [--width W] [--height H] [--minimap FILE.png]
//
// --minimap also writes the minimap as the battle interface would show it: the
// background baked at set-up, cut by the fog's discovered mask.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MiniMapController.h"
#include "offscreen.h"
#include "support/staged_battle.h"

int main(int argc, char** argv) {
  std::string stagePath, out, miniMapOut;
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--stage" && i + 1 < argc) {
      stagePath = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--minimap" && i + 1 < argc) {
      miniMapOut = argv[++i];
    } else if (a == "--width" && i + 1 < argc) {
      width = std::atoi(argv[++i]);
    } else if (a == "--height" && i + 1 < argc) {
      height = std::atoi(argv[++i]);
    } else {
      stagePath.clear();
      break;
    }
  }
  if (stagePath.empty() || out.empty() || width < 16 || height < 16 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "usage: battle-shot --stage FILE.json --out FILE.png [--width W] [--height H] [--minimap FILE.png]\n");
    return 2;
  }
  staged::Stage stage;
  std::string error;
  if (!staged::LoadStage(stagePath, stage, &error)) {
    std::fprintf(stderr, "battle-shot: %s\n", error.c_str());
    return 2;
  }
  tools::Offscreen screen;
  if (!screen.Open("battle-shot", width, height)) return 1;
  bool written = false;
  int drawCalls = 0;
  {
    staged::StagedBattle battle;
    if (!battle.SetUp(stage, &error)) {
      std::fprintf(stderr, "battle-shot: %s: %s\n", stagePath.c_str(), error.c_str());
      return 1;
    }
    battle.AddCamera();
    battle.Run(stage.seconds);
    battle.EnableRendering();
    battle.world.Frame();  // the frame that is kept
    drawCalls = screen.renderer->drawCalls();
    written = engine::RenderSystem::CaptureScreenshot(out);
    if (written && !miniMapOut.empty()) {
      auto* miniMap = battle.world.FindObjectOfType<MiniMapController>();
      if (!miniMap || !battle.map->fogController) {
        std::fprintf(stderr, "battle-shot: the battle has no minimap\n");
        return 1;
      }
      miniMap->SetBackgroundFogTexture(battle.map->fogController->fogTexture());
      auto texture = std::make_shared<engine::RenderTexture>(256);
      miniMap->SetRenderTexture(texture);
      battle.world.Frame();
      texture->ReadPixels();
      if (!texture->WritePNG(miniMapOut)) {
        std::fprintf(stderr, "battle-shot: cannot write %s\n", miniMapOut.c_str());
        return 1;
      }
      std::printf("battle-shot: wrote %s (256 x 256)\n", miniMapOut.c_str());
    }
    std::printf("battle-shot: %d buildings and %d mechs placed, %.1f s run, %d draw calls\n", battle.buildingsPlaced,
                battle.mechsPlaced, static_cast<double>(stage.seconds), drawCalls);
  }
  if (!written) {
    std::fprintf(stderr, "battle-shot: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("battle-shot: wrote %s (%d x %d)\n", out.c_str(), width, height);
  return 0;
}
