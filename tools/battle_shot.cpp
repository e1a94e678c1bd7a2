// A staged battle moment as a picture: the stage (tools/stages/*.json) is set
// up and run headless at the fixed frame time, then drawn offscreen with the GL
// renderer from the battle camera's angle over plain ground.
//
//   battle-shot --stage FILE.json --out FILE.png [--width W] [--height H]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "offscreen.h"
#include "support/staged_battle.h"

int main(int argc, char** argv) {
  std::string stagePath, out;
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--stage" && i + 1 < argc) {
      stagePath = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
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
    std::fprintf(stderr, "usage: battle-shot --stage FILE.json --out FILE.png [--width W] [--height H]\n");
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
    battle.AddGround();
    battle.AddCamera();
    battle.Run(stage.seconds);
    battle.EnableRendering();
    battle.world.Frame();  // the frame that is kept
    drawCalls = screen.renderer->drawCalls();
    written = engine::RenderSystem::CaptureScreenshot(out);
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
