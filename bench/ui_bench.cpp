// The interface toolkit's per-frame costs: touch dispatch through nested
// layers, and rewriting quad meshes. Allocations inside the measured loop are
// counted and reported as allocs_per_frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "content/ui/ButtonLooks.h"
#include "content/ui/InterfaceRoot.h"
#include "content/ui/ScreenBuilder.h"
#include "content/ui/UIFactory.h"
#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/world.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/render_backend.h"
#include "ui/UIView.h"
#include "ui/BitmapText.h"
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

// A screen of 400 elements: ten groups, each a container with a panel, ten
// labels, eight linear bars and four text buttons (a button, three faces and a
// title each). Panels, faces and bars lie behind the labels and titles, so the
// atlas images and the texts each form one run in the blended pass.
struct ControlsScreen {
  UIContainer* screen = nullptr;
  std::vector<UIElement*> elements;
  std::vector<UIText*> labels;

  explicit ControlsScreen(engine::Transform* root) {
    namespace ui = content::ui;
    screen = ui::CreateElementObject(root, "screen", {0, 0, 5})->AddComponent<UIContainer>();
    for (int g = 0; g < 10; ++g) {
      float gx = -500 + 220.0f * static_cast<float>(g % 5), gy = g < 5 ? 150.0f : -150.0f;
      auto* group =
          ui::CreateElementObject(&screen->transform(), "group", {gx, gy, 0})->AddComponent<UIContainer>();
      engine::Transform* t = &group->transform();
      ui::AddPanel(t, "panel", {0, 0, 1}, {210, 290});
      for (int i = 0; i < 10; ++i)
        labels.push_back(ui::AddLabel(t, "label", {-95, 130 - 14.0f * static_cast<float>(i), -1}, "Minerals 1500", 11,
                                      engine::TextAnchor::MiddleLeft, engine::TextAlignment::Left));
      for (int i = 0; i < 8; ++i)
        ui::AddLinearBar(t, "bar", {40, 130 - 14.0f * static_cast<float>(i), 0.5f}, {90, 8},
                         0.1f * static_cast<float>(i + 1));
      for (int i = 0; i < 4; ++i)
        ui::MakeTextButton(t, "button", {i % 2 ? 50.0f : -50.0f, i < 2 ? -40.0f : -100.0f, 0.5f}, {90, 44},
                           "Build");
    }
    elements = screen->gameObject().GetComponentsInChildren<UIElement>(true);
  }
};

// The screen in a world of its own with the render step, one frame run.
struct ControlsWorld {
  engine::World world;
  engine::RenderSystem render;
  ControlsScreen s;
  ControlsWorld() : s(Root(world, render)) { world.Frame(); }
  static engine::Transform* Root(engine::World& w, engine::RenderSystem& r) {
    engine::Screen::SetSize(1920, 1080);
    w.AddSystem(&r);
    return &content::ui::BuildInterfaceRoot(w)->transform();
  }
};

// 0: the show cascade, 1: the hide cascade, 2: an alpha sweep over every element,
// 3: fifty labels changing their text, with the frame's draw lists (null renderer).
void BM_UiControlsScreen(benchmark::State& state) {
  ControlsWorld w;
  ControlsScreen& s = w.s;
  const int mode = static_cast<int>(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    switch (mode) {
      case 0:
      case 1:
        state.PauseTiming();
        s.screen->SetShow(mode == 1);
        state.ResumeTiming();
        s.screen->SetShow(mode == 0);
        break;
      case 2: {
        float a = frame % 2 ? 0.5f : 1.0f;
        for (UIElement* e : s.elements) e->SetAlphaParam(a);
        break;
      }
      default:
        for (size_t i = 0; i < 50; ++i)
          s.labels[i * 2]->SetText("Minerals " + std::to_string((frame * 7 + static_cast<int>(i)) % 5000));
        w.world.Frame();
        break;
    }
  }
  state.counters["elements"] = static_cast<double>(s.elements.size());
}
BENCHMARK(BM_UiControlsScreen)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The same screen drawn offscreen: draw calls per frame.
void BM_UiControlsScreenDraw(benchmark::State& state) {
  engine::GlDevice::Options o;
  o.hidden = true;
  o.width = 1920;
  o.height = 1080;
  o.vsync = false;
  auto device = engine::GlDevice::Create(o);
  if (!device) {
    state.SkipWithError(("no GL context: " + engine::GlDevice::error()).c_str());
    return;
  }
  engine::Screen::SetSize(1920, 1080);
  engine::GlRenderer renderer(device.get());
  engine::RenderBackend::SetCurrent(&renderer);
  {
    ControlsWorld w;
    for (auto _ : state) w.world.Frame();
    state.counters["draw_calls"] = renderer.drawCalls();
  }
  engine::RenderBackend::SetCurrent(nullptr);
}
BENCHMARK(BM_UiControlsScreenDraw)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A screen of 500 elements from its builder: twenty groups pinned to the left
// edge, each a container with a panel, four labels, four bars and three text
// buttons; appear and disappear fades over everything.
UIScreen* BuildBigScreen(engine::Transform* root, float fadeSeconds) {
  namespace ui = content::ui;
  UIScreen* screen = ui::MakeScreen(root, "Big", {0, 0, 5});
  engine::Transform* v = &screen->view->transform();
  for (int g = 0; g < 20; ++g) {
    UIContainer* group =
        ui::AddGroup(v, "group", {static_cast<float>(g % 5) * 200, 240 - 120.0f * static_cast<float>(g / 5), 0});
    engine::Transform* t = &group->transform();
    ui::AddPanel(t, "panel", {0, 0, 1}, {190, 110});
    for (int i = 0; i < 4; ++i) {
      ui::AddLabel(t, "label", {-85, 40 - 14.0f * static_cast<float>(i), -1}, "Supply 12/40", 11,
                   engine::TextAnchor::MiddleLeft, engine::TextAlignment::Left);
      ui::AddLinearBar(t, "bar", {45, 40 - 14.0f * static_cast<float>(i), 0.5f}, {80, 8}, 0.25f * static_cast<float>(i));
    }
    for (int i = 0; i < 3; ++i)
      ui::MakeTextButton(t, "button", {-60 + 60.0f * static_cast<float>(i), -30, 0.5f}, {56, 36}, "Go");
    ui::Pin(group->gameObject(), RelativeLayout::Rule::Alignment::Left, 110 + 200.0f * static_cast<float>(g % 5));
  }
  ui::AddFades(*screen, fadeSeconds);
  ui::CollectFades(*screen);
  screen->SetShow(false);
  return screen;
}

// Building the screen, its state shown (the appear starts) and its first frame
// (meshes made at enable, layout rules applied before it).
void BM_UiScreenOpen(benchmark::State& state) {
  engine::Screen::SetSize(1920, 1080);
  engine::World world;
  UIManager* manager = content::ui::BuildInterfaceRoot(world);
  UIStatesController* states = content::ui::MakeStatesController(&manager->transform());
  world.Frame();
  size_t elements = 0;
  for (auto _ : state) {
    UIScreen* screen = BuildBigScreen(&manager->transform(), 0.3f);
    states->controllers = {screen};
    states->states = {{"Big", {0}}};
    states->stackStates.clear();
    states->Show("Big");
    world.Frame();
    state.PauseTiming();
    elements = screen->gameObject().GetComponentsInChildren<UIElement>(true).size();
    screen->view->Destroy();
    world.Frame();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_UiScreenOpen)->Unit(benchmark::kMillisecond);

// One frame of the screen's appear fade over all its elements: a fade of 10 s,
// so every frame writes a new alpha, played again whenever it ends.
void BM_UiScreenAppearFade(benchmark::State& state) {
  engine::Screen::SetSize(1920, 1080);
  engine::World world;
  UIManager* manager = content::ui::BuildInterfaceRoot(world);
  UIScreen* screen = BuildBigScreen(&manager->transform(), 10);
  world.Frame();
  screen->Appear();
  UIAnimation* appear = screen->appearAnimation.get();
  for (auto _ : state) {
    if (!appear->isPlaying) appear->Play();
    world.Frame();
  }
  state.counters["faded"] = static_cast<double>(
      static_cast<UIFadeAnimation*>(screen->appearAnimation.get())->fadeElements.size());
}
BENCHMARK(BM_UiScreenAppearFade)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A bitmap-font text of 200 glyphs (wrapped over several lines) rendered again:
// 0 at the same glyph count (arrays rewritten in place), 1 at a count that
// changes every time (a new mesh).
void BM_BitmapText(benchmark::State& state) {
  engine::World world;
  auto* font = world.CreateObject("font")->AddComponent<UIFont>();
  font->xCount = 32;
  font->yCount = 34;
  font->offset = 32;
  for (int c = 32; c < 0x460; ++c) font->perCharacterKerning.push_back({c, 0.4f + 0.001f * static_cast<float>(c % 300)});
  engine::GameObject* o = world.CreateObject("text");
  o->AddComponent<engine::MeshFilter>();
  auto* text = o->AddComponent<UITextRenderer>();
  text->font = font;
  text->wrapWords = true;
  text->rect = {300, 0};
  text->alignment = TextParser::Alignment::Center;
  text->anchor = TextParser::Anchor::Middle;
  // 200 glyphs in words of 5 letters, Latin and Cyrillic.
  auto make = [](int seed, int glyphs) {
    std::string s;
    const char* letters[] = {"a", "b", "c", "Ж", "д", "e", "ф", "g", "Я", "h"};
    for (int i = 0; i < glyphs; ++i) {
      if (i && i % 5 == 0) s += ' ';
      s += letters[(i + seed) % 10];
    }
    return s;
  };
  const bool changing = state.range(0) == 1;
  std::vector<std::string> texts;
  for (int i = 0; i < 8; ++i) texts.push_back(make(i, changing ? 200 + (i % 2 ? 5 : 0) : 200));
  text->RenderText(texts[0]);
  int frame = 0;
  long long before = gAllocations;
  for (auto _ : state) {
    ++frame;
    text->RenderText(texts[static_cast<size_t>(frame % 8)]);
  }
  state.counters["allocs_per_render"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["vertices"] = o->GetComponent<engine::MeshFilter>()->sharedMesh->vertexCount();
}
BENCHMARK(BM_BitmapText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
