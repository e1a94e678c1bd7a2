// The battle's interface over a human player's battle as a picture: a battle
// on a generated map is set up headless with the player against an opponent
// that does nothing, given a factory and an armory, a finished and an
// unfinished building order and a mech order, run for a moment and drawn
// offscreen. The production screens are shown with their content: the
// constructor on a design that lacks its laboratories, the upgrades with a
// research running, the building screen on the damaged armory.
//
//   hud-shot --screen hud|pause|final|statistics|buildings|drag|constructor|upgrades|building --out FILE.png [--width W] [--height H]
//
// It prints the frame's draw calls, and those of the same frame without the interface.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "battle/units/Building.h"
#include "engine/core/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/render_backend.h"
#include "game/BattleScene.h"
#include "game/Scenes.h"
#include "game/ServiceTemplates.h"
#include "content/content_paths.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "offscreen.h"
#include "player/HUD.h"
#include "player/PlayerController.h"
#include "player/ProductionScreens.h"

namespace {

void Run(engine::World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 30); ++i) world.Frame();
}

// A building of the faction's standing at once on a free cell of its home zone.
Building* Stand(Faction& f, Building::Type type) {
  Map* map = Map::Find();
  if (!map || !f.mainControlPoint()) return nullptr;
  for (const BuildingBlock* block : *map->GetBuildingBlocks(f.mainControlPoint()->zone())) {
    engine::Vector3 at;
    if (!map->CheckBuildingLocation(map->MapToWorldPoint(block->location, true), f.zones(), at)) continue;
    const size_t before = f.units().size();
    f.constructor->ConstructBuilding(type, at, false);
    if (f.units().size() > before) return dynamic_cast<Building*>(f.units().back());
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenName = "hud", out;
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--screen" && i + 1 < argc) screenName = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--width" && i + 1 < argc) width = std::atoi(argv[++i]);
    else if (a == "--height" && i + 1 < argc) height = std::atoi(argv[++i]);
    else out.clear(), i = argc;
  }
  const bool known = screenName == "hud" || screenName == "pause" || screenName == "final" ||
                     screenName == "statistics" || screenName == "buildings" || screenName == "drag" ||
                     screenName == "constructor" || screenName == "upgrades" || screenName == "building";
  if (out.empty() || !known || width < 16 || height < 16 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "usage: hud-shot --screen hud|pause|final|statistics|buildings|drag|constructor|upgrades|building --out FILE.png [--width W] [--height H]\n");
    return 2;
  }
  // The game's services, so the interface shows its texts as the game does.
  ServiceTemplates::Register(content::GameFolder());
  tools::Offscreen offscreen;
  if (!offscreen.Open("hud-shot", width, height)) return 1;
  engine::Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
  bool written = false;
  int calls = 0, withoutInterface = 0;
  {
    engine::World world;
    engine::Navigation navigation(world);
    engine::PhysicsScene physics(world);
    engine::RenderSystem render;
    engine::Random::InitState(3);
    Scenario::Config config;
    config.resources = 1500;
    // Two laboratories' designs open, so the constructor has tabs to show and buildings to ask for.
    config.player = {0, 1500, {"TracksLab", "CannonLab", "Tracks", "Cannon"}};
    config.enemies = {{1, 800, {}}};
    SinglePlayerScenario::gameConfigSource = [&config] { return &config; };
    RegisterScenes(world);
    world.LoadSceneNow("Map");
    SinglePlayerScenario* scenario = FindBattleScenario();
    scenario->botPrefab = nullptr;  // an opponent that does nothing
    world.Frame();
    auto* player = world.FindObjectOfType<PlayerController>();
    if (!player || !player->faction() || !player->hud()) {
      std::fprintf(stderr, "hud-shot: the battle could not be set up\n");
      return 1;
    }
    Faction& f = *player->faction();
    HUD& hud = *player->hud();
    FactionOrderManager& orders = *f.orderManager;
    auto* buildings = dynamic_cast<BuildingsScreen*>(hud.buildingsScreen.get());
    buildings->onButtonClicked(buildings, static_cast<int>(Building::Type::Factory));
    orders.UpdateBuildingOrders(orders.GetBuildingOrder(0)->time);
    buildings->onButtonClicked(buildings, static_cast<int>(Building::Type::Depot));
    orders.UpdateBuildingOrders(orders.GetBuildingOrder(1)->time * 0.4f);
    // A factory and an armory standing, so designs and upgrades can be bought.
    Building* standing = nullptr;
    for (Building::Type type : {Building::Type::Factory, Building::Type::Armory})
      if (Building* b = Stand(f, type)) standing = b;
    auto* constructor = dynamic_cast<ConstructorScreen*>(hud.constructorScreen.get());
    constructor->onConstructClicked(constructor, f.constructor->GetMechInfo(0, 0));
    Run(world, 1.5f);
    if (screenName == "drag") {
      // The Done order held over the nearest free cell of the home zone that the camera shows.
      Map* map = Map::Find();
      engine::Camera* camera = engine::Camera::main();
      const ControlPoint* home = f.mainControlPoint();
      const auto* blocks = map && home ? map->GetBuildingBlocks(home->zone()) : nullptr;
      for (const BuildingBlock* block : blocks ? *blocks : std::vector<BuildingBlock*>{}) {
        const engine::Vector3 at = map->MapToWorldPoint(block->location, true);
        engine::Vector3 cell;
        if (!camera || !map->CheckBuildingLocation(at, f.zones(), cell)) continue;
        if (engine::Vector3::Distance(at, home->position()) < 4) continue;
        const engine::Vector3 s3 = camera->WorldToScreenPoint(at);
        hud.buildingsPanel->onButtonDragging(hud.buildingsPanel.get(), 0, {s3.x, s3.y}, true);
        break;
      }
    } else if (screenName == "buildings") {
      hud.onBuildingButtonClicked(&hud);
    } else if (screenName == "constructor") {
      constructor->SelectComponents(1, 1);
      hud.onConstructorButtonClicked(&hud);
    } else if (screenName == "upgrades") {
      auto* upgrades = dynamic_cast<UpgradesScreen*>(hud.upgradesScreen.get());
      upgrades->onUpgradeButtonClicked(upgrades, 0);
      Run(world, 24);
      hud.onUpgradeButtonClicked(&hud);
    } else if (screenName == "building" && standing) {
      standing->SetHealthRate(0.62f);
      if (auto* screen = dynamic_cast<BuildingScreen*>(hud.buildingScreen.get())) screen->Show(standing);
    } else if (screenName == "pause") {
      hud.onMenuButtonClicked(&hud);
    } else if (screenName == "final" || screenName == "statistics") {
      scenario->Surrender(player);
      Run(world, screenName == "final" ? 0.6f : 2.2f);
    }
    Run(world, 0.6f);
    world.AddSystem(&render);
    world.Frame();  // the first drawn frame readies what it draws; the second is kept
    world.Frame();
    calls = offscreen.renderer->drawCalls();
    written = engine::RenderSystem::CaptureScreenshot(out);
    if (auto* states = UIStatesController::Find("BattleStates")) {
      states->Show("None");
      Run(world, 0.5f);
      withoutInterface = offscreen.renderer->drawCalls();
    }
    world.RemoveSystem(&render);
    SinglePlayerScenario::gameConfigSource = nullptr;
  }
  if (!written) {
    std::fprintf(stderr, "hud-shot: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("hud-shot: wrote %s (%d x %d), %d draw calls, %d without the interface\n", out.c_str(), width, height,
              calls, withoutInterface);
  return 0;
}
