// A battle-sized frame drawn offscreen: 3,000 copies of one mesh (tiles) under
// a perspective camera and 300 interface quads, each with its own mesh, under
// the interface camera. Reports the frame's CPU time and its draw calls.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// Two cameras split one static scene by culling mask, and the benchmarks time RenderSystem::Render
// over it, first through a GL renderer on a hidden device and then with no renderer set. Both call
// this builder after setting the same screen size, so their times compare like with like.
void BuildBattleFrame(World& world) {
  GameObject* camObj = world.CreateObject("Main Camera");
  camObj->transform().SetPosition({0, 40, -30});
  camObj->transform().SetEulerAngles({50, 0, 0});
  auto* cam = camObj->AddComponent<Camera>();
  // Every layer but the interface one, the exact complement of the second camera's mask, so no
  // object is drawn twice.
  cam->cullingMask = ~(1u << kInterfaceLayer);
  GameObject* sun = world.CreateObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();

  auto tile = Meshes::Cube();
  auto tileMat = std::make_shared<Material>(ShaderKind::LitOpaque);
  tileMat->color = {0.4f, 0.6f, 0.3f, 1};
  for (int i = 0; i < 3000; ++i) {
    GameObject* o2 = world.CreateObject("tile");
    // Rows of 60: x runs from -30 to 29 and z from -10 to 39, so tile 61 lies at (-29, 0, -9).
    o2->transform().SetPosition({float(i % 60) - 30, 0, float(i / 60) - 10});
    o2->transform().SetLocalScale({0.95f, 0.2f, 0.95f});
    o2->AddComponent<MeshFilter>()->sharedMesh = tile;
    o2->AddComponent<MeshRenderer>()->SetSharedMaterial(tileMat);
  }

  GameObject* uiObj = world.CreateObject("Interface Camera");
  uiObj->transform().SetPosition({0, 0, -100});
  auto* ui = uiObj->AddComponent<Camera>();
  ui->orthographic = true;
  ui->orthographicSize = 180;
  ui->depth = 1;
  // Clearing depth alone keeps the tiles' colours on screen under the quads.
  ui->clearFlags = CameraClearFlags::Depth;
  ui->cullingMask = 1u << kInterfaceLayer;
  auto uiMat = std::make_shared<Material>(ShaderKind::AlphaBlended);
  auto quad = Meshes::Quad();
  for (int i = 0; i < 300; ++i) {
    GameObject* o2 = world.CreateObject("button");
    o2->SetLayer(kInterfaceLayer);
    // Ten rows of 30, 20 units apart: x from -300 to 280, y from -100 to 80.
    o2->transform().SetPosition({float(i % 30) * 20 - 300, float(i / 30) * 20 - 100, 0});
    o2->transform().SetLocalScale({16, 16, 1});
    auto mesh = std::make_shared<Mesh>(*quad);  // interface elements own their meshes
    // One colour per corner; the alpha of 0.7 makes the quads really blend.
    mesh->SetColors(std::vector<Color>(4, Color(1, 1, 1, 0.7f)));
    o2->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* r = o2->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(uiMat);
    // Skips the frustum test, so the quads reach the draw list wherever they lie.
    r->frustumCulled = false;
  }
}

void BM_RenderBattleFrame(benchmark::State& state) {
  GlDevice::Options o;
  o.hidden = true;
  o.width = 640;
  o.height = 360;
  o.vsync = false;
  auto device = GlDevice::Create(o);
  if (!device) {
    state.SkipWithError(("no GL context: " + GlDevice::error()).c_str());
    return;
  }
  Screen::SetSize(640, 360);
  GlRenderer renderer(device.get());
  RenderBackend::SetCurrent(&renderer);
  {
    World world;
    RenderSystem system;
    BuildBattleFrame(world);
    system.Render();  // first upload outside the timing
    for (auto _ : state) system.Render();
    state.counters["draw_calls"] = renderer.drawCalls();
  }
  // The backend was given the address of a local renderer, so it is reset before that renderer
  // dies; the inner scope has already destroyed the world and its meshes while the GL device was
  // alive.
  RenderBackend::SetCurrent(nullptr);
}
BENCHMARK(BM_RenderBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame with the null renderer: culling, sorting and visibility only.
void BM_DrawListBattleFrame(benchmark::State& state) {
  Screen::SetSize(640, 360);
  World world;
  RenderSystem system;
  BuildBattleFrame(world);
  for (auto _ : state) system.Render();
}
BENCHMARK(BM_DrawListBattleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
