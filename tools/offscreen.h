// What the picture tools share: an offscreen GL context of a given size with
// the GL renderer installed, and a pixel-space interface camera for labels.
#pragma once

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
#include "engine/render/text.h"

namespace tools {

struct Offscreen {
  std::unique_ptr<engine::GlDevice> device;
  std::unique_ptr<engine::GlRenderer> renderer;

  /// False with the reason printed under the tool's name when no context can be made.
  bool Open(const char* tool, int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed unless the caller asks for one
    engine::GlDevice::Options options;
    options.hidden = true;
    options.width = width;
    options.height = height;
    options.vsync = false;
    device = engine::GlDevice::Create(options);
    if (!device) {
      std::fprintf(stderr, "%s: %s\n", tool, engine::GlDevice::error().c_str());
      return false;
    }
    engine::Screen::SetSize(width, height);
    renderer = std::make_unique<engine::GlRenderer>(device.get());
    engine::RenderBackend::SetCurrent(renderer.get());
    return true;
  }
  ~Offscreen() {
    engine::RenderBackend::SetCurrent(nullptr);
    renderer.reset();
    device.reset();
  }
};

/// An orthographic camera of one unit per pixel with the origin at the bottom left,
/// drawing the interface layer over the scene.
inline engine::Camera* InterfaceCamera(engine::World& world, int width, int height) {
  engine::GameObject* o = world.CreateObject("Interface Camera");
  o->transform().SetPosition({static_cast<float>(width) / 2, static_cast<float>(height) / 2, -100});
  auto* c = o->AddComponent<engine::Camera>();
  c->orthographic = true;
  c->orthographicSize = static_cast<float>(height) / 2;
  c->depth = 10;
  c->clearFlags = engine::CameraClearFlags::Depth;
  c->cullingMask = 1u << engine::kInterfaceLayer;
  return c;
}

/// A label in pixels from the bottom left.
inline void Label(engine::World& world, const std::string& text, float x, float y, float pixels, engine::Color color,
                  engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  engine::GameObject* o = world.CreateObject("Label");
  o->SetLayer(engine::kInterfaceLayer);
  o->transform().SetPosition({x, y, 0});
  auto* t = o->AddComponent<engine::Text>();
  t->SetCharacterSize(10.0f * pixels / 32.0f);
  t->SetAnchor(anchor);
  t->SetColor(color);
  t->SetText(text);
  t->frustumCulled = false;
}

}  // namespace tools
