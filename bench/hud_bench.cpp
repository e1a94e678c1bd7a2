// The battle HUD's own work in one headless frame: the interface root and the
// battle's interface alone, the HUD shown with its parts; idle, and busy (the
// minerals counter rolling and an order row gliding in every frame), drawn
// through the null renderer, which builds the draw lists as a window does.
#include <benchmark/benchmark.h>

#include "content/ui/BattleHud.h"
#include "content/ui/InterfaceRoot.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "player/HUD.h"
#include "player/UIOrderButtonView.h"
#include "ui/UIManager.h"

namespace {

struct HudWorld {
  engine::World world;
  /// Draws through the null renderer: the draw lists are built as a window's would be.
  engine::RenderSystem render;
  HUD* hud = nullptr;
  HudWorld() {
    world.AddSystem(&render);
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({0, 0, 1280, 720});
    UIManager* ui = content::ui::BuildInterfaceRoot(world);
    hud = content::ui::BuildBattleInterface(&ui->transform()).hud;
    world.Frame();
    hud->Show(engine::Color::white());
    hud->resurcesBar->Init(1500, 3, 10);
    for (int i = 0; i < 2; ++i) hud->buildingsPanel->AddElement()->SetDisable(false);
    for (int i = 0; i < 3; ++i) hud->mechsPanel->AddElement()->SetDisable(false);
    for (int i = 0; i < 30; ++i) world.Frame();
  }
  ~HudWorld() { world.RemoveSystem(&render); }
};

void BM_HudFrameIdle(benchmark::State& state) {
  HudWorld w;
  for (auto _ : state) w.world.Frame();
}
BENCHMARK(BM_HudFrameIdle);

void BM_HudFrameBusy(benchmark::State& state) {
  HudWorld w;
  int frame = 0;
  for (auto _ : state) {
    // A new target every 10 frames keeps the counter rolling; the last order leaves and joins again.
    if (frame % 10 == 0) w.hud->resurcesBar->SetResources(frame % 20 == 0 ? 900 : 1500, true);
    if (frame % 10 == 5) {
      w.hud->mechsPanel->RemoveElement(0);
      w.hud->mechsPanel->AddElement()->SetDisable(false);
    }
    ++frame;
    w.world.Frame();
  }
}
BENCHMARK(BM_HudFrameBusy);

}  // namespace
