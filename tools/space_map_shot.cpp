// The campaign's space map as a picture: the menu scene entered into a newly
// generated campaign of one corporation, seen from the campaign's viewpoint
// with the planet to attack next selected. With --won N the player first wins
// N battles (each on the planet the campaign offers) and the rivals take their
// turns, so that the owners' colours spread.
//
//   space-map-shot --out FILE.png [--faction F] [--seed K] [--won N] [--width W] [--height H]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "campaign/DominationController.h"
#include "campaign/PlanetsMap.h"
#include "campaign/SpaceCamera.h"
#include "content/campaign/CampaignContent.h"
#include "content/content_paths.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/render/render_backend.h"
#include "game/MainSceneView.h"
#include "game/Scenes.h"
#include "game/ServiceTemplates.h"
#include "offscreen.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

namespace {
bool Int(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || end == text || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int width = 1280, height = 720, faction = 0, seed = 5, won = 0;
  bool ok = true;
  for (int i = 1; i < argc && ok; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--out" && v) out = v, ++i;
    else if (a == "--faction" && v) ok = Int(v, 0, 3, faction), ++i;
    else if (a == "--seed" && v) ok = Int(v, 0, 1 << 30, seed), ++i;
    else if (a == "--won" && v) ok = Int(v, 0, 40, won), ++i;
    else if (a == "--width" && v) ok = Int(v, 16, 8192, width), ++i;
    else if (a == "--height" && v) ok = Int(v, 16, 8192, height), ++i;
    else ok = false;
  }
  if (!ok || out.empty()) {
    std::fprintf(stderr, "usage: space-map-shot --out FILE.png [--faction 0-3] [--seed K] [--won N] [--width W] [--height H]\n");
    return 2;
  }
  CampaignSettings settings;
  std::string error;
  if (!content::LoadCampaignSettings(settings, &error)) {
    std::fprintf(stderr, "space-map-shot: %s\n", error.c_str());
    return 2;
  }
  ServiceTemplates::Register(content::GameFolder());
  tools::Offscreen offscreen;
  // No drawing context here (a machine without GL): nothing to draw with, which is no fault of the map.
  if (!offscreen.Open("space-map-shot", width, height)) return 77;
  engine::Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
  bool written = false, entered = false;
  {
    engine::World world;
    engine::PhysicsScene physics(world);
    engine::RenderSystem render;
    world.AddSystem(&render);
    engine::Random::InitState(3);
    RegisterScenes(world);
    world.LoadSceneNow("Main");
    for (int i = 0; i < 5; ++i) world.Frame();
    // The map alone: the campaign's own screens are drawn by the menu's tools.
    if (UIStatesController* states = UIStatesController::Find("MenuStates")) states->Show("None");

    auto* view = world.FindObjectOfType<MainSceneView>();
    auto* map = world.FindObjectOfType<PlanetsMap>();
    SpaceCameraSpace space;
    space.camera = view ? view->spaceCamera.get() : nullptr;
    if (view)
      for (const MainSceneView::Viewpoint& p : view->viewpoints) space.viewpoints.push_back(p.rotation());
    if (UIManager* ui = UIManager::current()) space.interfaceCamera = ui->uiCamera.get();

    GameResourcesData record;
    record.tutorialCompleted = true;
    Scenario::Config config;
    std::vector<int> rivals;
    for (int f = 0; f < 4; ++f)
      if (f != faction) rivals.push_back(f);
    GameResourcesData::DominationGame game(faction, rivals);
    auto enter = [&] {
      auto* controller = world.CreateObject("Domination")->AddComponent<DominationController>();
      controller->settings = settings.domination;
      controller->factions = content::CorporationTrees();
      controller->record = &record;
      controller->gameConfig = &config;
      controller->space = &space;
      controller->planetsMap = map;
      return controller->Init(&game, nullptr, false) ? controller : nullptr;
    };
    engine::Random::InitState(static_cast<uint32_t>(seed));
    DominationController* controller = enter();
    // Each battle won: the offered planet is taken and the rivals have their turn at the next entry.
    for (int k = 0; controller && k < won && game.progress() < 1; ++k) {
      if (Planet* p = controller->selectedPlanet()) game.planet = p->id();
      game.PlanetCaptured();
      game.NextTurn();
      engine::Object::Destroy(&controller->gameObject());
      controller = enter();
    }
    entered = controller != nullptr;
    for (int i = 0; i < 90; ++i) world.Frame();
    written = entered && engine::RenderSystem::CaptureScreenshot(out);
    world.RemoveSystem(&render);
  }
  if (!entered) {
    std::fprintf(stderr, "space-map-shot: the campaign could not be entered\n");
    return 1;
  }
  if (!written) {
    std::fprintf(stderr, "space-map-shot: %s was not written\n", out.c_str());
    return 1;
  }
  std::printf("space-map-shot: wrote %s\n", out.c_str());
  return 0;
}
