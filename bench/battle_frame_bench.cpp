// BattleFrame: one drawn frame of a large battle. The stage battle_frame.json
// puts four corporations on the largest map, fifty mechs each, sent at each
// other among their bases; after the stage's seconds the frames are measured:
// simulation, culling and draw-call planning for every camera. With the null
// renderer that is our code alone (the budget: 4 ms and 200 draw calls a
// frame); with the GL renderer at 1280 x 720 it adds what the driver costs
// (llvmpipe rasterises on the CPU here). The mechs march leaving their marks,
// so the effects library's emitters are in the frame too (live_particles).
// The stage's barren land carries geysers and storms; BattleFrameSetting runs
// the same battle in another setting (0 desert: crabs and storms, 2 ice: crabs
// and geysers) with the whole battlefield in view.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/models/unit_looks.h"
#include "engine/app/application.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "presentation/Creatures.h"
#include "presentation/EffectsLibrary.h"
#include "presentation/MapEffects.h"
#include "support/staged_battle.h"

namespace {

std::string StagePath() { return std::string(IRONFIELD_STAGES_DIR) + "/battle_frame.json"; }

void Measure(benchmark::State& state, engine::RenderBackend& backend, int setting = -1) {
  staged::Stage stage;
  std::string error;
  if (!staged::LoadStage(StagePath(), stage, &error)) {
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
    battle.EnableRendering();
    int maxCalls = 0;
    double calls = 0, particles = 0;
    int64_t frames = 0;
    EffectsLibrary* library = EffectsLibrary::Find();
    for (auto _ : state) {
      battle.world.Frame();
      maxCalls = std::max(maxCalls, backend.drawCalls());
      calls += backend.drawCalls();
      if (library) particles += library->liveParticles();
      ++frames;
    }
    int mechs = 0;
    for (Faction* f : battle.scenario->factions)
      for (Unit* u : f->units()) mechs += dynamic_cast<Mech*>(u) ? 1 : 0;
    state.counters["draw_calls"] = frames ? calls / static_cast<double>(frames) : 0;
    state.counters["draw_calls_max"] = maxCalls;
    state.counters["live_particles"] = frames ? particles / static_cast<double>(frames) : 0;
    state.counters["mechs_placed"] = battle.mechsPlaced;
    state.counters["mechs_left"] = mechs;
    state.counters["creatures"] = static_cast<double>(battle.world.FindObjectsOfType<Creature>().size());
    state.counters["decorations"] = static_cast<double>(battle.world.FindObjectsOfType<GayserEffect>().size() +
                                                        battle.world.FindObjectsOfType<StormEffect>().size());
  }
  engine::RenderBackend::SetCurrent(nullptr);
}

void BattleFrameNull(benchmark::State& state) {
  engine::NullRenderer null;
  Measure(state, null);
}
// Arg 0: the stage's camera over one base; 1: the whole battlefield in view.
BENCHMARK(BattleFrameNull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);

void MeasureGl(benchmark::State& state, int setting) {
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
  Measure(state, gl, setting);
}

void BattleFrameGl(benchmark::State& state) { MeasureGl(state, -1); }
BENCHMARK(BattleFrameGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);

void BattleFrameSettingNull(benchmark::State& state) {
  engine::NullRenderer null;
  Measure(state, null, static_cast<int>(state.range(0)));
}
BENCHMARK(BattleFrameSettingNull)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(300);
void BattleFrameSettingGl(benchmark::State& state) { MeasureGl(state, static_cast<int>(state.range(0))); }
BENCHMARK(BattleFrameSettingGl)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
