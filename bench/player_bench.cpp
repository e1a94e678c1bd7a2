// The battlefield's gestures and the battle camera: one touch phase from
// injection to the recogniser's event among many pickable elements (the down
// and the up both pick), and one frame of a gliding camera rig.
#include <benchmark/benchmark.h>

#include <string>

#include "battle/units/InteractiveElement.h"
#include "content/ui/InterfaceRoot.h"
#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "player/DynamicCamera.h"
#include "player/InteractiveElementsController.h"
#include "ui/UIManager.h"

namespace {

class BenchElement : public InteractiveElement {};

// A ground plane under a battle camera, the interface root with the recogniser, and count elements.
struct GestureWorld {
  engine::World world;
  engine::InputSystem input{world};
  engine::PhysicsScene physics{world};
  InteractiveElementsController* picker = nullptr;
  DynamicCamera* camera = nullptr;

  explicit GestureWorld(int count) {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({0, 0, 1280, 720});
    world.AddSystem(&input);
    auto* ground = world.CreateObject("Ground")->AddComponent<engine::PlaneCollider>();
    ground->size = {400, 400};
    world.CreateObject("CameraBorder")->AddComponent<CameraBorder>();
    camera = world.CreateObject("DynamicCamera")->AddComponent<DynamicCamera>();
    camera->Build();
    UIManager* ui = content::ui::BuildInterfaceRoot(world);
    engine::GameObject* o = world.CreateObject("InteractiveElementsController", &ui->transform());
    o->SetLayer(UIElement::UI_LAYER);
    o->transform().SetLocalPosition({0, 0, 9});
    picker = o->AddComponent<InteractiveElementsController>();
    picker->size = {100000, 100000};
    camera->Init(picker, {0, 0, 0}, {200, 200});
    // Spread over the view, so most lie off the touch and one lies under it.
    for (int i = 0; i < count; ++i) {
      auto* e = world.CreateObject("Element")->AddComponent<BenchElement>();
      e->SetPosition({static_cast<float>(i % 25) * 2 - 24, 0, static_cast<float>(i / 25) * 2});
      e->RegisterElement();
    }
    world.Frame();
  }
};

void BM_GesturePhase(benchmark::State& state) {
  engine::Input::Reset();
  engine::Application::Platform p;
  p.platform = engine::RuntimePlatform::Android;
  engine::Application::SetPlatform(p);
  GestureWorld w(static_cast<int>(state.range(0)));
  int taps = 0;
  w.picker->onElementTap.Add([&](InteractiveElement*) { ++taps; });
  w.picker->onElementDoubleTap.Add([&](InteractiveElement*) { ++taps; });
  const engine::Vector2 at{640, 360};
  for (auto _ : state) {
    engine::Input::InjectTouchDown(0, at);
    w.world.Frame();
    engine::Input::InjectTouchUp(0, at);
    w.world.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 2);  // phases
  state.counters["taps"] = benchmark::Counter(static_cast<double>(taps) / static_cast<double>(state.iterations()));
  engine::Input::Reset();
  engine::Application::SetPlatform({});
}
BENCHMARK(BM_GesturePhase)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_CameraGlideFrame(benchmark::State& state) {
  GestureWorld w(0);
  // A glide that lasts: slow damping, a border far away.
  w.camera->dampingRange = {1e7f, 1e7f};
  w.camera->cameraBorder()->width = w.camera->cameraBorder()->height = 1e9f;
  w.camera->OnTouchBegan({});
  w.camera->OnTouchMoved({}, {-40, -20});
  w.camera->OnTouchEnded({});
  for (auto _ : state) w.world.Frame();
  if (!w.camera->kineticMotion()) state.SkipWithError("the glide stopped");
}
BENCHMARK(BM_CameraGlideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
