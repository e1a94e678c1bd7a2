// EffectsAtCap: the battle's effects library with every emitter full to its
// cap (the most that 200 moving, firing mechs can keep alive), advanced one
// frame and drawn by the null renderer: the emitters' simulation, their quads
// built for the camera, culling and draw-call planning. The figure is the
// ceiling of what the effects can add to a frame.
#include <benchmark/benchmark.h>

#include "content/effects/effects_content.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "presentation/EffectsLibrary.h"

namespace {

void EffectsAtCap(benchmark::State& state) {
  engine::World world;
  EffectsLibrary* library = content::effects::BuildEffectsLibrary(world);
  if (!library) {
    state.SkipWithError(content::effects::EffectsError().c_str());
    return;
  }
  engine::GameObject* cam = world.CreateObject("Main Camera");
  cam->transform().SetPosition({0, 30, -20});
  cam->transform().SetEulerAngles({55, 0, 0});
  cam->AddComponent<engine::Camera>();
  engine::NullRenderer null;
  engine::RenderBackend::SetCurrent(&null);
  engine::RenderSystem render;
  world.AddSystem(&render);
  engine::RandomGenerator& rng = engine::Random::Visual();
  auto fill = [&] {
    for (engine::ParticleSystem* p : library->particleSystems) {
      const int missing = p->maxParticles - p->particleCount();
      for (int i = 0; i < missing; ++i)
        EffectsLibrary::Emit(p, {rng.Range(-20.0f, 20.0f), 0.5f, rng.Range(-10.0f, 20.0f)}, rng.onUnitSphere(),
                             p->startSize, 1000, p->startColor, 1);
    }
  };
  fill();
  int particles = 0, calls = 0;
  for (auto _ : state) {
    world.Frame();
    particles = library->liveParticles();
    calls = null.drawCalls();
  }
  state.counters["live_particles"] = particles;
  state.counters["draw_calls"] = calls;
  world.RemoveSystem(&render);
  engine::RenderBackend::SetCurrent(nullptr);
}
BENCHMARK(EffectsAtCap)->Unit(benchmark::kMillisecond);

}  // namespace
