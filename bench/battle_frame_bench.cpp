// BattleFrame: one drawn frame of a large battle. The stage battle_frame.json
// puts four corporations on the largest map, fifty mechs each, sent at each
// other among their bases; after the stage's seconds the frames are measured:
// simulation, culling and draw-call planning for every camera. With the null
// renderer that is our code alone (the budget: 4 ms and 200 draw calls a
// frame); with the GL renderer at 1280 x 720 it adds what the driver costs
// (llvmpipe rasterises on the CPU here). The mechs march leaving their marks,
// so the effects library's emitters are in the frame too (live_particles).
// Every mech stands selected and every bar shows its health strip as if its unit
// were damaged (the bars only, the battle is left as it is), so each of the
// 200 mechs and 20 buildings draws its frame and strip (bars_framed,
// strips_shown); the minimap camera draws the units' markers into the texture
// the interface shows.
//
// The stage's barren land carries geysers and storms; BattleFrameSetting runs
// the same battle in another setting (0 desert: crabs and storms, 2 ice: crabs
// and geysers) with the whole battlefield in view.
//
// The measured frames are the thick of the fight: rockets in the air
// (rockets_flying), mechs breaking apart (mechs_lost while measured), and
// rockets_made, the rockets the pool had to make meanwhile: none when its
// warm-up is big enough.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/effects/effects_content.h"
#include "content/models/unit_looks.h"
#include "engine/app/application.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "map/MiniMapController.h"
#include "battle/units/BuildingRepairController.h"
#include "foundation/SceneResources.h"
#include "presentation/EffectsLibrary.h"
#include "presentation/UnitStatusBar.h"
#include "ui/UIWorldMarkers.h"
#include "presentation/Creatures.h"
#include "presentation/MapEffects.h"
#include "support/staged_battle.h"

namespace {

std::string StagePath(const char* name = "battle_frame") { return std::string(IRONFIELD_STAGES_DIR) + "/" + name + ".json"; }

void Measure(benchmark::State& state, engine::RenderBackend& backend, const char* stageName = "battle_frame",
             int setting = -1) {
  staged::Stage stage;
  std::string error;
  if (!staged::LoadStage(StagePath(stageName), stage, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bool wholeMap = setting >= 0 || state.range(0) == 1;
  if (setting >= 0) stage.setting = setting;
  engine::RenderBackend::SetCurrent(&backend);
  {
    staged::StagedBattle battle;
    if (!battle.SetUp(stage, &error)) {
      state.SkipWithError(error.c_str());
      engine::RenderBackend::SetCurrent(nullptr);
      return;
    }
    battle.AddCamera(wholeMap);
    battle.Run(stage.seconds);
    if (auto* miniMap = battle.world.FindObjectOfType<MiniMapController>())
      miniMap->SetRenderTexture(std::make_shared<engine::RenderTexture>(256));
    int framed = 0, strips = 0;
    for (Faction* f : battle.scenario->factions)
      for (Unit* u : f->units())
        if (auto* mech = dynamic_cast<Mech*>(u)) mech->SetSelect(true);
    for (Faction* f : battle.scenario->factions)
      for (Unit* u : f->units()) {
        UnitStatusBarView* seam = nullptr;
        if (auto* b = dynamic_cast<Building*>(u)) seam = b->statusBar();
        if (auto* m = dynamic_cast<Mech*>(u)) seam = m->statusBar();
        if (auto* bar = dynamic_cast<UnitStatusBar*>(seam)) {
          bar->SetStatus(0.5f);
          framed += bar->selection && bar->selection->gameObject().activeSelf();
          strips += bar->healthBar && bar->healthBar->gameObject().activeSelf();
        }
      }
    battle.EnableRendering();
    auto mechsLeft = [&] {
      int mechs = 0;
      for (Faction* f : battle.scenario->factions)
        for (Unit* u : f->units()) mechs += dynamic_cast<Mech*>(u) ? 1 : 0;
      return mechs;
    };
    const int mechsBefore = mechsLeft();
    SceneResources* pool = SceneResources::current();
    const std::string rocket = content::effects::RocketTemplate().name;
    const size_t madeBefore = pool ? pool->made(rocket) : 0;
    int maxCalls = 0;
    double calls = 0, particles = 0, rockets = 0;
    int64_t frames = 0;
    EffectsLibrary* library = EffectsLibrary::Find();
    for (auto _ : state) {
      battle.world.Frame();
      maxCalls = std::max(maxCalls, backend.drawCalls());
      calls += backend.drawCalls();
      if (library) particles += library->liveParticles();
      if (pool) rockets += static_cast<double>(pool->made(rocket) - pool->queued(rocket));
      ++frames;
    }
    const int mechs = mechsLeft();
    int drones = 0;
    for (Faction* f : battle.scenario->factions)
      for (Unit* u : f->units()) {
        if (auto* b = dynamic_cast<Building*>(u); b && b->repairController)
          drones += static_cast<int>(b->repairController->repairDrones().size());
      }
    state.counters["repair_drones"] = drones;
    state.counters["draw_calls"] = frames ? calls / static_cast<double>(frames) : 0;
    state.counters["draw_calls_max"] = maxCalls;
    state.counters["live_particles"] = frames ? particles / static_cast<double>(frames) : 0;
    state.counters["mechs_placed"] = battle.mechsPlaced;
    state.counters["mechs_left"] = mechs;
    state.counters["bars_framed"] = framed;
    state.counters["strips_shown"] = strips;
    state.counters["creatures"] = static_cast<double>(battle.world.FindObjectsOfType<Creature>().size());
    state.counters["decorations"] = static_cast<double>(battle.world.FindObjectsOfType<GayserEffect>().size() +
                                                        battle.world.FindObjectsOfType<StormEffect>().size());
    state.counters["mechs_lost"] = mechsBefore - mechs;
    state.counters["rockets_flying"] = frames ? rockets / static_cast<double>(frames) : 0;
    state.counters["rockets_made"] = static_cast<double>(pool ? pool->made(rocket) - madeBefore : 0);
  }
  engine::RenderBackend::SetCurrent(nullptr);
}

void BattleFrameNull(benchmark::State& state) {
  engine::NullRenderer null;
  Measure(state, null);
}
// Arg 0: the stage's camera over one base; 1: the whole battlefield in view.
BENCHMARK(BattleFrameNull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);

void MeasureGl(benchmark::State& state, const char* stageName, int setting = -1) {
  engine::GlDevice::Options o;
  o.hidden = true;
  o.width = 1280;
  o.height = 720;
  o.vsync = false;
  auto device = engine::GlDevice::Create(o);
  if (!device) {
    state.SkipWithError(("no OpenGL context: " + engine::GlDevice::error()).c_str());
    return;
  }
  engine::Screen::SetSize(1280, 720);
  engine::GlRenderer gl(device.get());
  Measure(state, gl, stageName, setting);
}
void BattleFrameGl(benchmark::State& state) { MeasureGl(state, "battle_frame"); }
BENCHMARK(BattleFrameGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);

// The same battle while the bases build and mend (battle_frame_building.json):
// the measured second holds crates falling, landing and opening, and the
// repair drones at work. Arg as above.
void BattleFrameBuildingNull(benchmark::State& state) {
  engine::NullRenderer null;
  Measure(state, null, "battle_frame_building");
}
BENCHMARK(BattleFrameBuildingNull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

void BattleFrameBuildingGl(benchmark::State& state) { MeasureGl(state, "battle_frame_building"); }
BENCHMARK(BattleFrameBuildingGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

void BattleFrameSettingNull(benchmark::State& state) {
  engine::NullRenderer null;
  Measure(state, null, "battle_frame", static_cast<int>(state.range(0)));
}
BENCHMARK(BattleFrameSettingNull)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(300);
void BattleFrameSettingGl(benchmark::State& state) { MeasureGl(state, "battle_frame", static_cast<int>(state.range(0))); }
BENCHMARK(BattleFrameSettingGl)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
