// Renders a fixed scene offscreen and writes it to a PNG, to check the renderer
// on a machine with no display: a lit box, a blended quad, an interface panel
// with Latin and Cyrillic text, and a render-texture inset.
//
//   render-probe --out FILE.png [--width W] [--height H]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"

using namespace engine;

namespace {

// The position is in world space and the scale is local. Layer 0, the default, is the one the
// scene and inset cameras draw; interface objects pass kInterfaceLayer. Callers use the returned
// renderer to reach the transform or switch off culling, and none of them frees it.
MeshRenderer* Add(World& world, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                  Vector3 pos, Vector3 scale, int layer = 0) {
  GameObject* o = world.CreateObject(name);
  o->SetLayer(layer);
  o->transform().SetPosition(pos);
  o->transform().SetLocalScale(scale);
  o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(std::move(mat));
  return r;
}

std::shared_ptr<Material> Mat(ShaderKind k, Color c) {
  auto m = std::make_shared<Material>(k);
  m->color = c;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int width = 640, height = 360;
  // A flag that comes last without its value fails the i + 1 test and ends in the usage message,
  // like an unknown flag.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--width" && i + 1 < argc) {
      width = std::atoi(argv[++i]);
    } else if (a == "--height" && i + 1 < argc) {
      height = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: render-probe --out FILE.png [--width W] [--height H]\n");
      return 2;
    }
  }
  // atoi gives 0 for text that is not a number, so such sizes are turned away here too. Exit code
  // 2 means bad arguments; 1 is for failures after this point.
  if (out.empty() || width < 16 || height < 16 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "usage: render-probe --out FILE.png [--width W] [--height H] (16..8192 pixels)\n");
    return 2;
  }
  // Has to come before the device is created, because SDL reads the variable when its video part
  // starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed unless the caller asks for one

  GlDevice::Options options;
  options.hidden = true;
  options.width = width;
  options.height = height;
  options.vsync = false;
  auto device = GlDevice::Create(options);
  if (!device) {
    std::fprintf(stderr, "render-probe: %s\n", GlDevice::error().c_str());
    return 1;
  }
  Screen::SetSize(width, height);
  // The device is declared before the renderer that points to it, so it is destroyed after it.
  GlRenderer renderer(device.get());
  RenderBackend::SetCurrent(&renderer);
  int drawCalls = 0;
  bool written = false;
  {
    // This block ends the world and the render system while the renderer is still the current
    // backend. The draw count and the result live outside it because they are reported afterwards.
    World world;
    RenderSystem system;

    // The scene: a lit box on a ground slab, a half-transparent quad in front.
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->transform().SetPosition({0, 3, -6});
    camObj->transform().LookAt({0, 0.5f, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = {0.16f, 0.20f, 0.28f, 1};
    cam->cullingMask = 1u;
    GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -40, 0});
    sun->AddComponent<Light>()->color = {1, 0.96f, 0.9f, 1};
    RenderSettings::SetAmbientLight({0.3f, 0.32f, 0.38f, 1});

    auto cube = Meshes::Cube();
    auto quad = Meshes::Quad();
    auto* box = Add(world, "box", cube, Mat(ShaderKind::LitOpaque, {0.85f, 0.45f, 0.15f, 1}), {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f});
    box->transform().SetEulerAngles({0, 35, 0});
    // With a cube of unit sides the slab is 0.2 thick around y = -0.1, so its top lies at 0, where
    // the box, 1.5 high and centred at 0.75, has its base.
    Add(world, "ground", cube, Mat(ShaderKind::LitOpaque, {0.35f, 0.55f, 0.3f, 1}), {0, -0.1f, 0}, {8, 0.2f, 8});
    auto* glass = Add(world, "glass", quad, Mat(ShaderKind::AlphaBlended, {0.2f, 0.6f, 1.0f, 0.45f}), {-1.2f, 1.0f, -1.5f},
                      {1.6f, 1.6f, 1});
    glass->transform().SetEulerAngles({0, 15, 0});

    // The inset: a second camera looks down at the box into a texture.
    auto inset = std::make_shared<RenderTexture>(128);
    GameObject* insetObj = world.CreateObject("Inset Camera");
    insetObj->transform().SetPosition({0, 6, 0});
    insetObj->transform().SetEulerAngles({90, 0, 0});
    auto* insetCam = insetObj->AddComponent<Camera>();
    insetCam->orthographic = true;
    insetCam->orthographicSize = 2.5f;
    insetCam->targetTexture = inset;
    insetCam->backgroundColor = {0.05f, 0.05f, 0.08f, 1};
    insetCam->cullingMask = 1u;

    // The interface: orthographic, one unit per pixel, origin at the screen's centre.
    GameObject* uiObj = world.CreateObject("Interface Camera");
    uiObj->transform().SetPosition({0, 0, -100});
    auto* ui = uiObj->AddComponent<Camera>();
    ui->orthographic = true;
    // This is half the visible height: at 360 pixels it is 180, so the view runs from -180 to 180.
    ui->orthographicSize = static_cast<float>(height) / 2.0f;
    ui->depth = 1;
    // Clearing depth alone keeps the scene's colours under the interface, while the scene's depths
    // cannot hide the panels.
    ui->clearFlags = CameraClearFlags::Depth;
    ui->cullingMask = 1u << kInterfaceLayer;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    GameObject* panel = world.CreateObject("panel");
    panel->SetLayer(kInterfaceLayer);
    // At 640 x 360 the centre is (-150, 130). The 320 x 80 background then spans x -310 to 10 and
    // y 90 to 170, 10 pixels from the left and top edges.
    panel->transform().SetPosition({-w / 2 + 170, h / 2 - 50, 0});
    auto* back = Add(world, "background", quad, Mat(ShaderKind::AlphaBlended, {0.05f, 0.07f, 0.1f, 0.75f}),
                     panel->transform().position(), {320, 80, 1}, kInterfaceLayer);
    back->transform().SetParent(&panel->transform());
    back->frustumCulled = false;
    auto label = [&](const char* name, const char* text, Vector3 pos, Color c) {
      GameObject* o = world.CreateObject(name, &panel->transform());
      o->SetLayer(kInterfaceLayer);
      // A world position, although the object is a child of the panel: callers measure from the
      // screen's centre. Their z of -1 puts the text nearer the camera than the background at 0.
      o->transform().SetPosition(pos);
      auto* t = o->AddComponent<Text>();
      t->SetCharacterSize(10.0f * 24.0f / 32.0f);  // 24-pixel lines
      t->SetAnchor(TextAnchor::MiddleLeft);
      t->SetColor(c);
      t->SetText(text);
    };
    label("latin", "Ironfield: render probe", {-w / 2 + 25, h / 2 - 32, -1}, Color::white());
    label("cyrillic", "Привет, мир! Ёжик", {-w / 2 + 25, h / 2 - 66, -1}, {1, 0.85f, 0.3f, 1});
    auto insetMat = Mat(ShaderKind::Unlit, Color::white());
    insetMat->SetMainTexture(inset);
    // The frame is 8 pixels larger than the inset and one unit behind it, which leaves a 4-pixel
    // border.
    auto* frame = Add(world, "inset frame", quad, Mat(ShaderKind::Unlit, {0.9f, 0.9f, 0.9f, 1}),
                      {w / 2 - 90, -h / 2 + 90, 1}, {148, 148, 1}, kInterfaceLayer);
    frame->frustumCulled = false;
    auto* insetView = Add(world, "inset", quad, insetMat, {w / 2 - 90, -h / 2 + 90, 0}, {140, 140, 1}, kInterfaceLayer);
    insetView->frustumCulled = false;

    system.Render();
    drawCalls = renderer.drawCalls();
    written = RenderSystem::CaptureScreenshot(out);
  }
  // Must come before the renderer goes out of scope, or the current backend would point to a
  // destroyed object.
  RenderBackend::SetCurrent(nullptr);
  if (!written) {
    std::fprintf(stderr, "render-probe: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("render-probe: wrote %s (%d x %d, %d draw calls)\n", out.c_str(), width, height, drawCalls);
  return 0;
}
