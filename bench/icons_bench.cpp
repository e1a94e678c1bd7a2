// Model icons: one icon rendered into a 128-pixel render texture, a building
// and a mech in turn, from the battle's stage of every model. Gl: on the GL
// renderer, the render alone and the render read back (which waits for the
// picture); Null: the stage's switching and draw list without a GPU.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/technology/TechnologySet.h"
#include "content/battle/FactionTemplates.h"
#include "content/models/icon_stages.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture.h"
#include "presentation/ModelIcons.h"

using namespace engine;

namespace {

constexpr int kIcon = 128;

/// Renders the factory and a tracked cannon alternately; readBack waits for each picture.
void RenderIcons(benchmark::State& state, bool readBack) {
  const TechnologySet* set = content::Technologies();
  if (!set) {
    state.SkipWithError("the technologies do not load");
    return;
  }
  World world;
  UnitRenderer* stage = content::models::BuildUnitRenderer(world, *set);
  stage->Init(0);
  const auto* factory = set->Find<BuildingTechnology>("Factory");
  const auto* tracks = set->Find<PlatformTechnology>("Tracks");
  const auto* cannon = set->Find<WeaponTechnology>("Cannon");
  auto texture = std::make_shared<RenderTexture>(kIcon);
  bool building = true;
  stage->RenderBuilding(factory, texture);  // first uploads outside the timing
  stage->RenderMech(tracks, cannon, texture);
  for (auto _ : state) {
    if (building) stage->RenderBuilding(factory, texture);
    else stage->RenderMech(tracks, cannon, texture);
    if (readBack) texture->ReadPixels();
    building = !building;
  }
}

void BM_IconRenderGl(benchmark::State& state) {
  GlDevice::Options o;
  o.hidden = true;
  o.width = o.height = 64;
  o.vsync = false;
  auto device = GlDevice::Create(o);
  if (!device) {
    state.SkipWithError(("no GL context: " + GlDevice::error()).c_str());
    return;
  }
  GlRenderer renderer(device.get());
  RenderBackend::SetCurrent(&renderer);
  RenderIcons(state, state.range(0) != 0);
  RenderBackend::SetCurrent(nullptr);
}
BENCHMARK(BM_IconRenderGl)->Arg(0)->Arg(1)->ArgName("readBack")->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_IconRenderNull(benchmark::State& state) { RenderIcons(state, false); }
BENCHMARK(BM_IconRenderNull)->Unit(benchmark::kMillisecond);

}  // namespace
