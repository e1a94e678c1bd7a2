// The menu scene as a picture: the main screen, the quit dialog, the tutorial offer, the
// custom game's choices, the corporation choice, the campaign screen, the campaign's
// congratulation or its research screen (a campaign under way, some technologies researched), in one of the game's languages, drawn offscreen.
//
//   menu-shot --screen main|quit|tutorial|custom|corporation|domination|congratulation|research --out FILE.png [--language ID] [--width W] [--height H]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/content_paths.h"
#include "engine/core/random.h"
#include "engine/render/render_backend.h"
#include "battle/technology/TechnologyTree.h"
#include "campaign/DominationController.h"
#include "game/GameController.h"
#include "game/services/GameResources.h"
#include "game/MenuScreens.h"
#include "game/ResearchScreen.h"
#include "game/Scenes.h"
#include "game/ServiceTemplates.h"
#include "offscreen.h"

namespace {

/// The campaign a few battles on: three more planets, the first platform's upgrade and the second
/// platform researched; the research screen on the platforms, the third platform chosen.
void ShowResearch(DominationController& campaign, GameResourcesData::DominationGame& game) {
  int taken = 0;
  for (Planet::Data& planet : game.data)
    if (planet.faction < 0 && taken < 3) planet.faction = game.player.faction, ++taken;
  const TechnologyTree* tree = campaign.factions[static_cast<size_t>(game.player.faction)];
  if (tree && tree->platforms.size() > 1) {
    for (const UpgradeTechnology* upgrade : tree->platforms[0].subtechnologies) game.player.technologies.push_back(upgrade->name);
    game.player.technologies.push_back(tree->platforms[1].technology->name);
  }
  if (!campaign.Init(&game, [] {}, false)) return;
  campaign.OnResearchButtonClicked();
  auto* screen = engine::World::current().FindObjectOfType<ResearchScreen>();
  if (screen && screen->technologyPanels.size() > 2)
    if (ResearchScreen::TechnologyPanel* panel = screen->technologyPanels[2].get()) panel->onTabButtonClicked(panel, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenName = "main", out;
  int width = 1280, height = 720, language = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--screen" && i + 1 < argc) screenName = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--language" && i + 1 < argc) language = std::atoi(argv[++i]);
    else if (a == "--width" && i + 1 < argc) width = std::atoi(argv[++i]);
    else if (a == "--height" && i + 1 < argc) height = std::atoi(argv[++i]);
    else out.clear(), i = argc;
  }
  const bool known = screenName == "main" || screenName == "quit" || screenName == "tutorial" ||
                     screenName == "custom" || screenName == "corporation" || screenName == "domination" ||
                     screenName == "congratulation" || screenName == "research";
  if (out.empty() || !known || width < 16 || height < 16 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "usage: menu-shot --screen main|quit|tutorial|custom|corporation|domination|congratulation|research --out FILE.png [--language ID] [--width W] [--height H]\n");
    return 2;
  }
  ServiceTemplates::Register(content::GameFolder());
  tools::Offscreen offscreen;
  if (!offscreen.Open("menu-shot", width, height)) return 1;
  engine::Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
  bool written = false;
  {
    engine::World world;
    engine::RenderSystem render;
    world.AddSystem(&render);
    engine::Random::InitState(3);
    RegisterScenes(world);
    // The language is chosen before the menu writes its texts.
    std::string error;
    if (!ServiceTemplates::UseLanguageForThisRun(language, &error)) {
      std::fprintf(stderr, "menu-shot: %s\n", error.c_str());
      world.RemoveSystem(&render);
      return 2;
    }
    world.LoadSceneNow("Main");
    for (int i = 0; i < 45; ++i) world.Frame();
    if (auto* controller = world.FindObjectOfType<GameController>()) {
      if (screenName == "quit") controller->ShowQuitDialog();
      if (screenName == "tutorial") controller->OnQuickGameButton();  // a first run's offer
      if (screenName == "custom")
        if (auto* screen = world.FindObjectOfType<MainScreen>()) screen->onCustomGameButtonClicked(screen);
      if (screenName == "corporation") {
        // A campaign a quarter won, so that the new-game choice shows.
        controller->ExtendDominationGames();
        auto& game = controller->gameResources()->data.dominationGames[0];
        for (int i = 0; i < 4; ++i) {
          Planet::Data planet(i + 1, {});
          planet.faction = i == 0 ? game.player.faction : -1;
          game.data.push_back(planet);
        }
        controller->OnDominationButton();
      }
      if (screenName == "domination" || screenName == "congratulation" || screenName == "research") {
        // The first corporation's campaign, entered at once (as after a campaign battle).
        controller->gameResources()->data.tutorialCompleted = true;
        controller->ExtendDominationGames();
        auto& game = controller->gameResources()->data.dominationGames[0];
        controller->SelectFaction(0, false);
        if (controller->dominationController->Init(&game, [] {}, false) && screenName == "congratulation") {
          // Every planet taken: the next entry congratulates.
          for (auto& planet : game.data) planet.faction = game.player.faction;
          controller->dominationController->Init(&game, [] {}, false);
        }
        if (screenName == "research") ShowResearch(*controller->dominationController, game);
      }
    }
    for (int i = 0; i < 30; ++i) world.Frame();
    written = engine::RenderSystem::CaptureScreenshot(out);
    world.RemoveSystem(&render);
  }
  if (!written) {
    std::fprintf(stderr, "menu-shot: %s was not written\n", out.c_str());
    return 1;
  }
  std::printf("menu-shot: wrote %s\n", out.c_str());
  return 0;
}
