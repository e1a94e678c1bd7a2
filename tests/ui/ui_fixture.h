// An interface root in a world of its own, driven through injected input and
// World::Frame: a 640 x 640 screen under a camera of half-height 320, so one
// pixel is one interface unit and pixel (320, 320) is the origin.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "content/ui/InterfaceRoot.h"
#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/world.h"
#include "ui/UIElement.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"

namespace uitest {

/// A rectangular listener that records what it is offered.
class Probe : public UIElement, public UIEventListener {
 public:
  engine::Vector2 size{100, 100};
  bool take = true;
  std::vector<UITouch::Phase> phases;

  int order() const override { return depth(); }
  bool Contains(const engine::Ray& ray) override { return show() && UIRectContains(position(), size, ray.origin); }
  bool SetEvent(UITouch touch) override {
    phases.push_back(touch.phase);
    return take;
  }
};

class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::Reset();
    engine::Screen::SetSize(640, 640);
    engine::Screen::SetSafeArea({0, 0, 640, 640});
    world.AddSystem(&input);
    manager = content::ui::BuildInterfaceRoot(world);
    manager->uiCamera->orthographicSize = 320;
    root = &manager->transform();
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Application::SetPlatform({});
  }

  template <class T = Probe>
  T* Make(engine::Transform* parent, engine::Vector3 local, const char* name = "element") {
    engine::GameObject* o = world.CreateObject(name, parent);
    o->SetLayer(UIElement::UI_LAYER);
    o->transform().SetLocalPosition(local);
    return o->AddComponent<T>();
  }
  UILayer* MakeLayer(engine::Transform* parent, engine::Vector3 local, engine::Vector2 size, bool clear) {
    auto* layer = Make<UILayer>(parent, local, "layer");
    layer->size = size;
    layer->clear = clear;
    return layer;
  }

  // Mouse helpers, in interface units (pixel = unit + 320).
  void MoveTo(float x, float y) { engine::Input::InjectMouseMove({x + 320, y + 320}); }
  /// Moves there in a frame of its own, so the pressing frame has no mouse movement.
  void Press(int button, float x, float y) {
    MoveTo(x, y);
    world.Frame();
    engine::Input::InjectMouseButton(button, true);
  }
  void Release(int button) { engine::Input::InjectMouseButton(button, false); }

  engine::World world;
  engine::InputSystem input{world};
  UIManager* manager = nullptr;
  engine::Transform* root = nullptr;
};

}  // namespace uitest
