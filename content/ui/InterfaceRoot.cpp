#include "content/ui/InterfaceRoot.h"

#include "engine/render/camera.h"
#include "foundation/PlatformUIConfigure.h"
#include "ui/UIElement.h"
#include "ui/UIManager.h"

namespace content::ui {

UIManager* BuildInterfaceRoot(engine::World& world) {
  UIManager* manager = nullptr;
  world.Build([&] {
    engine::GameObject* o = world.CreateObject("UIManager");
    auto* camera = o->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = static_cast<float>(UIManager::SIZE);
    // Interface elements lie at small depths in front of the camera; the planet pictures of the
    // interface are spheres that reach towards the viewer (up to about 110 units). The range is
    // kept short: the depth buffer has 16 bits, and labels lie 0.01 before their buttons.
    camera->nearClipPlane = -120;
    camera->farClipPlane = 10;
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->cullingMask = 1u << UIElement::UI_LAYER;
    camera->depth = kInterfaceCameraDepth;
    manager = o->AddComponent<UIManager>();
    manager->uiCamera = camera;
    auto* sizing = o->AddComponent<PlatformUIConfigure>();
    sizing->cameras.push_back(engine::Ref<engine::Component>(camera));
  });
  return manager;
}

}  // namespace content::ui
