/*
 * Turns each frame's touches or mouse buttons into rays from the interface camera and passes them
 * one by one to CheckTouch, which prefers the id's captor to a search of the listeners. The layout
 * methods work out the usable area from the same camera's half-height and the screen's safe area.
 * Create builds camera and manager together; a screen resize, listened to from Awake until
 * OnDestroy, runs the camera's sizing before onLayoutChanged tells others.
 */
#include "ui/UIManager.h"

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "foundation/PlatformUIConfigure.h"

UIManager* UIManager::current() {
  if (!engine::World::exists()) return nullptr;
  engine::World& world = engine::World::current();
  UIManager* m = world.FindSingleton<UIManager>();
  if (m && m->destroyed()) {  // one that is going is not the scene's any more
    // Forgotten first, so that the second search can find a replacement in the same call.
    world.ForgetSingleton(m);
    m = world.FindSingleton<UIManager>();
  }
  return m;
}

float UIManager::LayoutAspect(engine::Rect safeArea, int screenHeight) {
  if (screenHeight <= 0) return 16.0f / 9.0f;
  // The full screen height divides, not the safe area's: 2300 usable pixels on a 1080 high screen
  // give 2.13.
  return safeArea.width / static_cast<float>(screenHeight);
}

float UIManager::layoutAspect() const { return LayoutAspect(engine::Screen::safeArea(), engine::Screen::height()); }

engine::Vector2 UIManager::layoutScreen() const {
  engine::Camera* cam = uiCamera.get();
  float half = cam ? cam->orthographicSize : static_cast<float>(SIZE);
  return {layoutAspect() * 2 * half, 2 * half};
}

engine::Vector2 UIManager::layoutOffset() const {
  int height = engine::Screen::height();
  if (height <= 0) return {};
  engine::Camera* cam = uiCamera.get();
  float half = cam ? cam->orthographicSize : static_cast<float>(SIZE);
  float unitsPerPixel = 2 * half / static_cast<float>(height);
  engine::Rect safe = engine::Screen::safeArea();
  // With a half-height of 320, on a 2400 by 1080 screen that loses 100 pixels on the left, the
  // centres are 1250 and 1200; 50 pixels at 640 / 1080 units each shift the area by about 29.6
  // units.
  float dx = safe.x + safe.width / 2 - static_cast<float>(engine::Screen::width()) / 2;
  float dy = safe.y + safe.height / 2 - static_cast<float>(height) / 2;
  return {dx * unitsPerPixel, dy * unitsPerPixel};
}

UIManager* UIManager::Create() {
  engine::World& world = engine::World::current();
  // Looked up before the interface camera exists, so it cannot be that one.
  engine::Camera* main = engine::Camera::main();
  engine::GameObject* o = world.CreateObject("UIManager");
  auto* cam = o->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = static_cast<float>(SIZE);
  cam->nearClipPlane = 0;
  cam->farClipPlane = 10;
  cam->clearFlags = engine::CameraClearFlags::Depth;
  cam->cullingMask = 1u << UIElement::UI_LAYER;
  auto* manager = o->AddComponent<UIManager>();
  manager->uiCamera = cam;
  if (main) {
    o->transform().SetPosition(main->transform().position());
    o->transform().SetParent(&main->transform());
    // Cleared, not toggled: a main camera that already leaves them out keeps them out.
    main->cullingMask &= ~((1u << UIElement::UI_LAYER) | (1u << UIElement::INVISIBLE_LAYER));
  }
  return manager;
}

void UIManager::Awake() {
  resizedId_ = engine::Screen::resized().Add(this, [this](int, int) { Relayout(); });
}

// The handler captures this, so it must not outlive the manager.
void UIManager::OnDestroy() { engine::Screen::resized().Remove(resizedId_); }

void UIManager::Relayout() {
  if (auto* sizing = GetComponent<PlatformUIConfigure>()) sizing->Configure();
  onLayoutChanged();
}

engine::Ray UIManager::RayAt(engine::Vector2 screen) const {
  if (engine::Camera* cam = uiCamera.get()) return cam->ScreenPointToRay({screen.x, screen.y, 0});
  return engine::Ray({screen.x, screen.y, 0}, {0, 0, 1});
}

void UIManager::Update() {
  if (engine::Application::isMobilePlatform())
    CheckTouches();
  else
    CheckMouse();
}

void UIManager::CheckTouches() {
  const auto& touches = engine::Input::touches();
  for (size_t i = 0; i < touches.size(); ++i) {
    const engine::Touch& t = touches[i];
    CheckTouch(UITouch(RayAt(t.position), t));
  }
}

void UIManager::CheckMouse() {
  engine::Vector3 mouse = engine::Input::mousePosition();
  engine::Vector2 screen{mouse.x, mouse.y};
  engine::Vector2 delta{engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y")};
  float dt = engine::Time::deltaTime();
  engine::Ray ray;
  bool rayMade = false;
  for (int button = 0; button < 2; ++button) {
    bool down = engine::Input::GetMouseButtonDown(button);
    bool held = engine::Input::GetMouseButton(button);
    bool up = engine::Input::GetMouseButtonUp(button);
    if (!down && !held && !up) continue;
    if (!rayMade) {
      ray = RayAt(screen);
      rayMade = true;
    }
    // Began comes before the held phase and Ended after it, so a button that reads down, held and
    // up in one frame still gives a whole touch, in order.
    if (down) CheckTouch(UITouch(button, ray, UITouch::Phase::Began, screen, delta, dt, 1));
    if (held) {
      auto phase = delta.magnitude() > 0 ? UITouch::Phase::Moved : UITouch::Phase::Stationary;
      CheckTouch(UITouch(button, ray, phase, screen, delta, dt, 1));
    }
    if (up) CheckTouch(UITouch(button, ray, UITouch::Phase::Ended, screen, delta, dt, 1));
  }
}

void UIManager::CheckTouch(const UITouch& touch) {
  // Without multitouch the right button is dropped here, being id 1.
  if (touch.id < 0 || touch.id >= maxTouchs()) return;
  if (UIEventListener* captor = list_.Captor(touch.id)) {
    // A finger the platform cancelled ends its capture as a lift does.
    if (touch.finished()) list_.Release(touch.id);
    // A finished touch has already freed its id here, so what the captor runs in response finds no
    // capture left.
    captor->SetEvent(touch);
    return;
  }
  list_.Search(touch);
}
