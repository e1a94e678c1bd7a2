// The production screens over a headless human battle: the refresh the
// buildings and the constructor screens do on every change of the minerals
// (UpdateInfo), and opening the constructor, which draws the design's icon,
// on the GL renderer offscreen (the picture read back, so the GPU's work counts).
#include <benchmark/benchmark.h>

#include "battle/faction/Faction.h"
#include "content/content_paths.h"
#include "game/ServiceTemplates.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/render_backend.h"
#include "player/ProductionScreens.h"
#include "tests/player/player_battle.h"

namespace {

using playertest::PlayerBattle;

/// Every building and design open, so each screen has all its buttons and tabs to refresh.
PlayerBattle::Options Researched() {
  // The game's services, so names come from the localiser as in the game.
  static const bool registered = [] {
    ServiceTemplates::Register(content::GameFolder());
    return true;
  }();
  (void)registered;
  PlayerBattle::Options o;
  o.technologies = playertest::EveryTechnology();
  return o;
}

void BM_BuildingsScreenUpdateInfo(benchmark::State& state) {
  PlayerBattle b(Researched());
  if (!b.ok) return state.SkipWithError("the battle could not be set up");
  auto& screen = *dynamic_cast<BuildingsScreen*>(b.hud->buildingsScreen.get());
  for (auto _ : state) screen.UpdateInfo();
}
BENCHMARK(BM_BuildingsScreenUpdateInfo)->Unit(benchmark::kMicrosecond);

void BM_ConstructorScreenUpdateInfo(benchmark::State& state) {
  PlayerBattle b(Researched());
  if (!b.ok) return state.SkipWithError("the battle could not be set up");
  auto& screen = *dynamic_cast<ConstructorScreen*>(b.hud->constructorScreen.get());
  // Laser on legs: the list of missing buildings (laboratories and the factory), the longest path.
  screen.SelectComponents(3, 3);
  for (auto _ : state) screen.UpdateInfo();
}
BENCHMARK(BM_ConstructorScreenUpdateInfo)->Unit(benchmark::kMicrosecond);

/// Both screens shown, so each change of the minerals refreshes them through the faction's event.
void BM_ResourcesUpdateWithBothScreensShown(benchmark::State& state) {
  PlayerBattle b(Researched());
  if (!b.ok) return state.SkipWithError("the battle could not be set up");
  b.hud->buildingsScreen->SetShow(true);
  b.hud->constructorScreen->SetShow(true);
  int value = 0;
  for (auto _ : state) b.faction->SetResources(1000 + (++value & 1));
}
BENCHMARK(BM_ResourcesUpdateWithBothScreensShown)->Unit(benchmark::kMicrosecond);

void BM_OpenConstructorGl(benchmark::State& state) {
  engine::GlDevice::Options o;
  o.hidden = true;
  o.width = o.height = 64;
  o.vsync = false;
  auto device = engine::GlDevice::Create(o);
  if (!device) return state.SkipWithError(("no GL context: " + engine::GlDevice::error()).c_str());
  engine::GlRenderer renderer(device.get());
  engine::RenderBackend::SetCurrent(&renderer);
  {
    PlayerBattle b(Researched());
    if (!b.ok) {
      state.SkipWithError("the battle could not be set up");
    } else {
      auto& screen = *dynamic_cast<ConstructorScreen*>(b.hud->constructorScreen.get());
      screen.ViewWillAppear();  // first uploads outside the timing
      int weapon = 0;
      for (auto _ : state) {
        // A new design each time, as a player's tab tap or an opening does.
        screen.selectedWeapon = (weapon++) & 1;
        screen.ViewWillAppear();
        if (screen.renderTexture) screen.renderTexture->ReadPixels();
      }
    }
  }
  engine::RenderBackend::SetCurrent(nullptr);
}
BENCHMARK(BM_OpenConstructorGl)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
