// The interface toolkit's per-frame costs: touch dispatch through nested
// layers, and rewriting quad meshes. Allocations inside the measured loop are
// counted and reported as allocs_per_frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "content/ui/InterfaceRoot.h"
#include "content/ui/UIFactory.h"
#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/world.h"
#include "ui/MeshEditor.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"

namespace {
long long gAllocations = 0;
}  // namespace

// Counting replacements of the global allocation functions; GCC cannot see
// that they pair malloc with free on both sides.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A button-sized listener that looks at every touch and takes none, so each
// phase is offered to the whole tree afresh.
class PassingButton : public UIElement, public UIEventListener {
 public:
  engine::Vector2 size{60, 40};
  int seen = 0;
  int order() const override { return depth(); }
  bool Contains(const engine::Ray& ray) override { return show() && UIRectContains(position(), size, ray.origin); }
  bool SetEvent(UITouch) override {
    ++seen;
    return false;
  }
};

void BM_UiTouchDispatch(benchmark::State& state) {
  engine::Input::Reset();
  engine::Screen::SetSize(1280, 720);
  engine::Application::SetPlatform({nullptr, engine::RuntimePlatform::Android});
  {
    engine::World world;
    engine::InputSystem input(world);
    world.AddSystem(&input);
    UIManager* manager = content::ui::BuildInterfaceRoot(world);
    engine::Transform* parent = &manager->transform();
    for (int level = 0; level < 8; ++level) {
      auto* layer = content::ui::CreateElementObject(parent, "layer", {0, 0, level == 0 ? 5.0f : -0.1f})
                        ->AddComponent<UILayer>();
      layer->clear = true;
      for (int b = 0; b < 32; ++b) {
        float x = static_cast<float>(b % 8) * 70 - 280 + static_cast<float>(level) * 3;
        float y = static_cast<float>(b / 8) * 50 - 100;
        content::ui::CreateElementObject(&layer->transform(), "button", {x, y, -0.01f})
            ->AddComponent<PassingButton>();
      }
      parent = &layer->transform();
    }
    for (int f = 0; f < 5; ++f) engine::Input::InjectTouchDown(f, {200.0f + 150.0f * static_cast<float>(f), 300});
    world.Frame();
    int frame = 0;
    long long before = gAllocations;
    for (auto _ : state) {
      ++frame;
      for (int f = 0; f < 5; ++f)
        engine::Input::InjectTouchMove(
            f, {200.0f + 150.0f * static_cast<float>(f) + static_cast<float>(frame % 40), 300.0f + static_cast<float>(frame % 25)});
      world.Frame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    // The same dispatch without the platform's event queue (whose deque takes a
    // new block every few dozen events per finger).
    std::vector<engine::Touch> touches = engine::Input::touches();
    for (auto& t : touches) t.phase = engine::TouchPhase::Moved;
    before = gAllocations;
    for (int i = 0; i < 1000; ++i)
      for (const engine::Touch& t : touches) manager->CheckTouch(UITouch(manager->uiCamera->ScreenPointToRay({t.position.x, t.position.y, 0}), t));
    state.counters["dispatch_allocs_per_frame"] = static_cast<double>(gAllocations - before) / 1000.0;
  }
  engine::Application::SetPlatform({});
  engine::Input::Reset();
}
BENCHMARK(BM_UiTouchDispatch)->Unit(benchmark::kMicrosecond);

void BM_QuadMeshEdit(benchmark::State& state) {
  engine::World world;
  std::vector<PlaneNineEditor*> nines;
  std::vector<MutablePlaneEditor*> cuts;
  for (int i = 0; i < 1000; ++i) {
    nines.push_back(content::ui::AddNine(*content::ui::CreateElementObject(nullptr, "nine"), {100, 60}, {16, 16}, "panel"));
    cuts.push_back(content::ui::AddCut(*content::ui::CreateElementObject(nullptr, "cut"), {200, 20}, "bar_fill", 0.5f));
  }
  int frame = 0;
  long long before = gAllocations;
  for (auto _ : state) {
    ++frame;
    float k = static_cast<float>(frame % 50);
    for (int i = 0; i < 1000; ++i) {
      nines[static_cast<size_t>(i)]->SetSize({100 + k + static_cast<float>(i % 7), 60 + k});
      cuts[static_cast<size_t>(i)]->Cut(static_cast<float>((frame + i) % 100) / 100.0f);
    }
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_QuadMeshEdit)->Unit(benchmark::kMillisecond);

}  // namespace
