// Renders an interface test screen offscreen and writes it to a PNG, to look at
// the toolkit's elements on a machine without a display.
//
//   ui-probe --screen quads --out FILE.png [--width W] [--height H]
//
// Screens: quads (plain quads, nine-slices of three sizes, three-slices, a
// frame, cut bars, overlapping layers and a hidden element).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "content/ui/InterfaceRoot.h"
#include "content/ui/UIFactory.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/text.h"
#include "game/EngineHooks.h"
#include "ui/UIElement.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;
namespace ui = content::ui;

namespace {

struct Probe {
  engine::World& world;
  engine::Transform* root;

  UIElement* Element(engine::Transform* parent, const char* name, Vector3 pos) {
    return ui::CreateElementObject(parent, name, pos)->AddComponent<UIElement>();
  }
  void Label(engine::Transform* parent, const std::string& text, Vector3 pos) {
    engine::GameObject* o = ui::CreateElementObject(parent, "label", pos);
    auto* t = o->AddComponent<engine::Text>();
    t->SetCharacterSize(4.0f);
    t->SetAnchor(engine::TextAnchor::LowerLeft);
    t->SetColor({0.9f, 0.92f, 0.95f, 1});
    t->frustumCulled = false;
    t->SetText(text);
  }
};

// Everything at depth 500 unless said otherwise; the screen is 640 units high.
void QuadsScreen(Probe& p) {
  engine::Transform* r = p.root;
  const float top = 250;

  // Plain quads: tinted white, the panel image and a button face unsliced.
  p.Label(r, "quads", {-540, top + 50, 5});
  ui::AddPlane(p.Element(r, "tinted", {-500, top, 5})->gameObject(), {70, 70}, "white", {0.85f, 0.25f, 0.2f, 1});
  ui::AddPlane(p.Element(r, "panel quad", {-420, top, 5})->gameObject(), {70, 70}, "panel");
  ui::AddPlane(p.Element(r, "face quad", {-340, top, 5})->gameObject(), {70, 70}, "button_normal");

  // Nine-slices of the panel image, border 16: large, middling, and 24 x 24 (below twice the border).
  p.Label(r, "nine-slice 200x110, 110x70, 24x24 (red: its 24x24 size)", {-260, top + 50, 5});
  ui::AddNine(p.Element(r, "nine large", {-150, top - 20, 5})->gameObject(), {200, 110}, {16, 16}, "panel");
  ui::AddNine(p.Element(r, "nine middle", {20, top - 20, 5})->gameObject(), {110, 70}, {16, 16}, "panel");
  ui::AddPlane(p.Element(r, "nine small size", {130, top - 20, 6})->gameObject(), {24, 24}, "white",
               {1, 0.1f, 0.1f, 1});
  ui::AddNine(p.Element(r, "nine small", {130, top - 20, 5})->gameObject(), {24, 24}, {16, 16}, "panel");

  // The frame: nine-slice without its centre.
  p.Label(r, "frame", {250, top + 50, 5});
  ui::AddPlane(p.Element(r, "under frame", {330, top - 20, 6})->gameObject(), {160, 100}, "white",
               {0.25f, 0.45f, 0.3f, 1});
  ui::AddFrame(p.Element(r, "frame", {330, top - 20, 5})->gameObject(), {180, 110}, {16, 16}, "frame");

  // Three-slices: horizontal and vertical.
  p.Label(r, "three-slice horizontal 300x48 and vertical 48x200", {-540, 120, 5});
  ui::AddThree(p.Element(r, "three horizontal", {-380, 80, 5})->gameObject(), {300, 48}, 16, false,
               "button_normal");
  ui::AddThree(p.Element(r, "three vertical", {-150, 0, 5})->gameObject(), {48, 200}, 16, true, "button_selected");

  // Cut planes: the bar image at 0, 0.25 from the left, 0.25 from the right and 1, each over its full extent.
  p.Label(r, "cuts 0, 0.25 left, 0.25 right, 1", {-60, 120, 5});
  struct Cut {
    float ratio;
    MutablePlaneEditor::UVAnchor anchor;
  };
  const Cut cuts[] = {{0, MutablePlaneEditor::UVAnchor::Left},
                      {0.25f, MutablePlaneEditor::UVAnchor::Left},
                      {0.25f, MutablePlaneEditor::UVAnchor::Right},
                      {1, MutablePlaneEditor::UVAnchor::Left}};
  for (int i = 0; i < 4; ++i) {
    float y = 80 - 48.0f * static_cast<float>(i);
    ui::AddPlane(p.Element(r, "cut track", {90, y, 6})->gameObject(), {300, 36}, "white", {0.12f, 0.14f, 0.18f, 1});
    ui::AddCut(p.Element(r, "cut", {90, y, 5})->gameObject(), {300, 36}, "button_normal", cuts[i].ratio,
               cuts[i].anchor);
  }

  // Overlapping layers at two depths: the nearer (orange, depth 200) covers the farther (blue, depth 300).
  p.Label(r, "layers: orange depth 200 over blue depth 300; a hidden magenta quad is absent", {-540, -150, 5});
  auto* farLayer = ui::CreateElementObject(r, "far layer", {-380, -230, 3})->AddComponent<UILayer>();
  farLayer->size = {200, 120};
  ui::AddNine(farLayer->gameObject(), {200, 120}, {16, 16}, "panel", {0.45f, 0.6f, 1, 1});
  auto* nearLayer = ui::CreateElementObject(r, "near layer", {-260, -260, 2})->AddComponent<UILayer>();
  nearLayer->size = {200, 120};
  ui::AddNine(nearLayer->gameObject(), {200, 120}, {16, 16}, "panel", {1, 0.6f, 0.25f, 1});
  ui::AddPlane(p.Element(&nearLayer->transform(), "face on near", {0, 0, -0.01f})->gameObject(), {80, 40},
               "button_pressed");

  UIElement* hidden = p.Element(r, "hidden", {-40, -230, 1});
  ui::AddPlane(hidden->gameObject(), {120, 120}, "white", {1, 0, 1, 1});
  hidden->SetShow(false);
}

int Usage() {
  std::fprintf(stderr, "usage: ui-probe --screen quads --out FILE.png [--width W] [--height H] (16..8192 pixels)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, screen;
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--screen" && i + 1 < argc)
      screen = argv[++i];
    else if (a == "--width" && i + 1 < argc)
      width = std::atoi(argv[++i]);
    else if (a == "--height" && i + 1 < argc)
      height = std::atoi(argv[++i]);
    else
      return Usage();
  }
  const std::map<std::string, std::function<void(Probe&)>> screens = {{"quads", QuadsScreen}};
  auto chosen = screens.find(screen);
  if (out.empty() || chosen == screens.end() || width < 16 || height < 16 || width > 8192 || height > 8192)
    return Usage();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  engine::GlDevice::Options options;
  options.hidden = true;
  options.width = width;
  options.height = height;
  options.vsync = false;
  auto device = engine::GlDevice::Create(options);
  if (!device) {
    std::fprintf(stderr, "ui-probe: %s\n", engine::GlDevice::error().c_str());
    return 1;
  }
  engine::Screen::SetSize(width, height);
  InstallEngineHooks();
  engine::GlRenderer renderer(device.get());
  engine::RenderBackend::SetCurrent(&renderer);
  int drawCalls = 0;
  bool written = false;
  {
    engine::World world;
    engine::InputSystem input(world);
    engine::RenderSystem render;
    world.AddSystem(&input);
    world.AddSystem(&render);
    engine::GameObject* mainObj = world.CreateObject("Main Camera");
    auto* main = mainObj->AddComponent<engine::Camera>();
    main->backgroundColor = {0.07f, 0.08f, 0.1f, 1};
    main->cullingMask &= ~((1u << UIElement::UI_LAYER) | (1u << UIElement::INVISIBLE_LAYER));
    UIManager* manager = ui::BuildInterfaceRoot(world);
    Probe probe{world, &manager->transform()};
    chosen->second(probe);
    world.Frame();
    drawCalls = renderer.drawCalls();
    written = engine::RenderSystem::CaptureScreenshot(out);
  }
  engine::RenderBackend::SetCurrent(nullptr);
  if (!written) {
    std::fprintf(stderr, "ui-probe: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("ui-probe: wrote %s (%s, %d x %d, %d draw calls)\n", out.c_str(), screen.c_str(), width, height,
              drawCalls);
  return 0;
}
