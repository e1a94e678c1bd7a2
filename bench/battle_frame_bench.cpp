// BattleFrame: one drawn frame of a large battle. The stage battle_frame.json
// puts four corporations on the largest map, fifty mechs each, sent at each
// other among their bases; after the stage's seconds the frames are measured:
// simulation, culling and draw-call planning for every camera. With the null
// renderer that is our code alone (the budget: 4 ms and 200 draw calls a
// frame); with the GL renderer at 1280 x 720 it adds what the driver costs
// (llvmpipe rasterises on the CPU here). The mechs march leaving their marks,
// so the effects library's emitters are in the frame too (live_particles). The
// measured frames are the thick of the fight: rockets in the air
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
#include "foundation/SceneResources.h"
#include "presentation/EffectsLibrary.h"
#include "support/staged_battle.h"

namespace {

std::string StagePath() { return std::string(IRONFIELD_STAGES_DIR) + "/battle_frame.json"; }

void Measure(benchmark::State& state, engine::RenderBackend& backend) {
  staged::Stage stage;
  std::string error;
  if (!staged::LoadStage(StagePath(), stage, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::RenderBackend::SetCurrent(&backend);
  {
    staged::StagedBattle battle;
    if (!battle.SetUp(stage, &error)) {
      state.SkipWithError(error.c_str());
      engine::RenderBackend::SetCurrent(nullptr);
      return;
    }
    battle.AddCamera(state.range(0) == 1);
    battle.Run(stage.seconds);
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
    state.counters["draw_calls"] = frames ? calls / static_cast<double>(frames) : 0;
    state.counters["draw_calls_max"] = maxCalls;
    state.counters["live_particles"] = frames ? particles / static_cast<double>(frames) : 0;
    state.counters["mechs_placed"] = battle.mechsPlaced;
    state.counters["mechs_left"] = mechs;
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

void BattleFrameGl(benchmark::State& state) {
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
  Measure(state, gl);
}
BENCHMARK(BattleFrameGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
