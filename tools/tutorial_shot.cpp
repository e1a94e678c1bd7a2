// The tutorial as the player sees it at one of its moments, drawn offscreen:
// the first instruction over the base, the capture stage's pointer on its
// control point, or the destroy stage's pointer on the enemy station with the
// player's mechs come within sight of it (the stage on its own, the others
// left out), in one of the game's languages.
//
//   tutorial-shot --stage first|capture|destroy --out FILE.png [--language ID] [--seed K] [--width W] [--height H]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/scenario/SinglePlayerScenario.h"
#include "content/content_paths.h"
#include "engine/core/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/render_backend.h"
#include "game/Scenes.h"
#include "game/ServiceTemplates.h"
#include "game/TutorialScene.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "offscreen.h"
#include "player/DynamicCamera.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/units/InteractiveElement.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialScenario.h"
#include "tutorial/TutorialStage.h"

namespace {
void Run(engine::World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 30); ++i) world.Frame();
}

/// The shipped stage of that kind on its own, or false when the list has none.
template <class T>
bool Only(TutorialScenario& scenario) {
  for (TutorialStage* stage : scenario.stages)
    if (dynamic_cast<T*>(stage)) {
      scenario.stages = {stage};
      return true;
    }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  std::string stageName = "first", out;
  int width = 1280, height = 720, language = 0, seed = 5;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--stage" && i + 1 < argc) stageName = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--language" && i + 1 < argc) language = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = std::atoi(argv[++i]);
    else if (a == "--width" && i + 1 < argc) width = std::atoi(argv[++i]);
    else if (a == "--height" && i + 1 < argc) height = std::atoi(argv[++i]);
    else out.clear(), i = argc;
  }
  const bool known = stageName == "first" || stageName == "capture" || stageName == "destroy";
  if (out.empty() || !known || width < 16 || height < 16 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "usage: tutorial-shot --stage first|capture|destroy --out FILE.png [--language ID] [--seed K] [--width W] [--height H]\n");
    return 2;
  }
  ServiceTemplates::Register(content::GameFolder());
  tools::Offscreen offscreen;
  if (!offscreen.Open("tutorial-shot", width, height)) return 1;
  engine::Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
  bool written = false;
  {
    engine::World world;
    engine::Navigation navigation(world);
    engine::PhysicsScene physics(world);
    engine::RenderSystem render;
    engine::Random::InitState(static_cast<uint32_t>(seed));
    std::string error;
    if (!ServiceTemplates::UseLanguageForThisRun(language, &error)) {
      std::fprintf(stderr, "tutorial-shot: %s\n", error.c_str());
      return 2;
    }
    // As the menu hands the tutorial over.
    Scenario::Config config;
    config.resources = 1000;
    config.player = {0, 150, {}};
    config.mode = Scenario::Mode::Ranking;
    SinglePlayerScenario::gameConfigSource = [&config] { return &config; };
    RegisterScenes(world);
    world.LoadSceneNow("Tutorial");
    TutorialScenario* scenario = FindTutorialScenario();
    const bool staged = scenario && (stageName == "first" ||
                                     (stageName == "capture" ? Only<TutorialCaptureStage>(*scenario)
                                                             : Only<TutorialDestroyStage>(*scenario)));
    if (!staged) {
      std::fprintf(stderr, "tutorial-shot: the tutorial has no such stage\n");
      return 1;
    }
    world.Frame();
    if (!scenario->playerController || !scenario->playerController->faction()) {
      std::fprintf(stderr, "tutorial-shot: the tutorial could not be set up\n");
      return 1;
    }
    // The layout, for whoever authors the tutorial's map: the base, the other points, the spots.
    if (const Map* map = Map::Find()) {
      std::string layout = "tutorial-shot: base " + map->WorldToMapPoint(scenario->playerController->faction()->mainControlPoint()->position()).ToString() + ", points";
      for (const ControlPoint* p : map->controlPoints) layout += " " + map->WorldToMapPoint(p->position()).ToString();
      layout += ", spots";
      for (const Map::Point& p : map->data().spots) layout += " " + p.ToString();
      std::printf("%s\n", layout.c_str());
    }
    Run(world, 1.6f);  // the stage starts a second after the set-up; its pointer's intro ends
    // The view on what the stage points at.
    if (stageName != "first" && scenario->pointer && scenario->pointer->show())
      if (DynamicCamera* camera = DynamicCamera::Find()) camera->SetPosition(scenario->pointer->position());
    // The army come within sight of the station, as a player's would.
    if (stageName == "destroy" && scenario->pointer && scenario->pointer->target()) {
      Faction& player = *scenario->playerController->faction();
      const engine::Vector3 station = scenario->pointer->target()->position();
      const engine::Vector3 home = player.mainControlPoint()->position();
      const engine::Vector3 toward = (home - station).normalized();
      for (float side : {-1.0f, 0.0f, 1.0f})
        player.constructor->ConstructMech(0, 0, station + toward * 4 + engine::Vector3{-toward.z, 0, toward.x} * side * 1.2f);
      Run(world, 1.5f);
    }
    Run(world, 0.6f);
    world.AddSystem(&render);
    world.Frame();  // the first drawn frame readies what it draws; the second is kept
    world.Frame();
    written = engine::RenderSystem::CaptureScreenshot(out);
    world.RemoveSystem(&render);
    SinglePlayerScenario::gameConfigSource = nullptr;
  }
  if (!written) {
    std::fprintf(stderr, "tutorial-shot: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("tutorial-shot: wrote %s (%d x %d)\n", out.c_str(), width, height);
  return 0;
}
