/*
 * Turns raw touches into gesture events, one slot per finger. SetEvent routes each touch to Began,
 * Moved or Ended, which cast it into the world through the game camera and compare the hit with
 * the registered elements. A slot's element, tap count and timer outlive the touch, so that the
 * next press can continue a tap sequence until Update runs the timer out. A second finger turns
 * both slots into a pinch, and the mouse wheel raises the same zoom event. The camera and its view
 * direction are cached and renewed on use.
 */
#include "player/InteractiveElementsController.h"

#include <algorithm>
#include <cmath>

#include "battle/units/InteractiveElement.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"

InteractiveElementsController* InteractiveElementsController::Find() {
  if (!engine::World::exists()) return nullptr;
  engine::World& world = engine::World::current();
  InteractiveElementsController* c = world.FindSingleton<InteractiveElementsController>();
  // A destroyed recogniser may still be registered, so it is forgotten and the lookup repeated
  // once.
  if (c && c->destroyed()) {
    world.ForgetSingleton(c);
    c = world.FindSingleton<InteractiveElementsController>();
  }
  return c;
}

void InteractiveElementsController::RemoveElement(InteractiveElement* element) {
  auto it = std::find(elements.begin(), elements.end(), element);
  if (it != elements.end()) elements.erase(it);
}

void InteractiveElementsController::SetShow(bool value) {
  UIElement::SetShow(value);
  if (!value)
    for (ElementTouch& t : touches) t.Release();
}

bool InteractiveElementsController::Contains(const engine::Ray& ray) {
  if (!show()) return false;
  // Only the ray's origin is tested; its direction plays no part.
  return UIRectContains(position(), size, ray.origin);
}

void InteractiveElementsController::SetGameCamera(engine::Camera* camera) {
  gameCamera.reset(camera);
  if (camera) cameraDirection = camera->transform().forward();
}

engine::Camera* InteractiveElementsController::EnsureCamera() const {
  engine::Camera* cam = gameCamera.get();
  // Falls back to the main camera when none is set or the cached one is destroyed; the result is
  // still null if there is no main camera.
  if (!cam || cam->destroyed()) {
    cam = engine::Camera::main();
    gameCamera.reset(cam);
    if (cam) cameraDirection = cam->transform().forward();
  }
  return cam;
}

void InteractiveElementsController::Start() { EnsureCamera(); }

float InteractiveElementsController::maxTapDelta() const {
  engine::Camera* cam = EnsureCamera();
  const float height = static_cast<float>(std::max(engine::Screen::height(), 1));
  const float halfHeight = cam ? cam->orthographicSize : 1.0f;
  // The visible height is twice the orthographic size, so this converts world units to pixels:
  // 1080 lines at size 25 give 1080 * 5 / 50 = 108. The lower bound on the size avoids a division
  // by zero.
  return height * MAX_TAP_DELTA / (2 * std::max(halfHeight, 1e-3f));
}

int InteractiveElementsController::touchCount() const {
  int n = 0;
  for (const ElementTouch& t : touches) n += t.active() ? 1 : 0;
  return n;
}

bool InteractiveElementsController::Cast(engine::Vector2 screenPoint, Hit* hit) const {
  engine::Camera* cam = EnsureCamera();
  if (!cam) return false;
  // Picking carries elements along the camera's view; a camera that turns (the space map's
  // rig turns between viewpoints) would leave a direction taken once behind, and a
  // direction parallel to the touched surface projects nowhere.
  cameraDirection = cam->transform().forward();
  engine::PhysicsScene* scene = engine::PhysicsScene::Find(gameObject().world());
  if (!scene) return false;
  engine::RaycastHit h;
  // The hit is written only on success, so callers must check the result before reading it.
  if (!scene->Raycast(cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), &h, DISTANCE)) return false;
  hit->point = h.point;
  hit->normal = h.normal;
  return true;
}

bool InteractiveElementsController::Raycast(engine::Vector2 screenPoint, engine::Vector3* worldPoint) const {
  Hit hit;
  if (!Cast(screenPoint, &hit)) return false;
  if (worldPoint) *worldPoint = hit.point;
  return true;
}

// Solves the line for the one coordinate held fixed by the dominant axis. With normal (0, 1, 0),
// plane height 0, point (0, 10, 0) and direction (0, -0.8, 0.6), t is 12.5 and the result is (0,
// 0, 7.5). The direction must have a non-zero component on that axis. When no axis strictly
// dominates x or y, z is used.
engine::Vector3 InteractiveElementsController::GetProjection(engine::Vector3 point, engine::Vector3 direction,
                                                             engine::Vector3 plane, engine::Vector3 normal) {
  const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
  if (ax > ay && ax > az) {
    const float t = (plane.x - point.x) / direction.x;
    return {plane.x, point.y + direction.y * t, point.z + direction.z * t};
  }
  if (ay > ax && ay > az) {
    const float t = (plane.y - point.y) / direction.y;
    return {point.x + direction.x * t, plane.y, point.z + direction.z * t};
  }
  const float t = (plane.z - point.z) / direction.z;
  return {point.x + direction.x * t, point.y + direction.y * t, plane.z};
}

InteractiveElement* InteractiveElementsController::GetElementAtPoint(engine::Vector3 point,
                                                                    engine::Vector3 normal) const {
  InteractiveElement* best = nullptr;
  // Starting at priority 0 with infinite distance lets any priority 0 element in reach win at
  // first, while one with a negative priority is never picked.
  int bestPriority = 0;
  float bestDistance = engine::Mathf::Infinity;
  for (InteractiveElement* e : elements) {
    if (!e || e->disable) continue;
    // Slides the pivot along the view onto the touched surface, so a tall element is matched where
    // it appears on screen and not where it stands. The direction is the one stored by the latest
    // cast.
    const engine::Vector3 p = GetProjection(e->pivot(), cameraDirection, point, normal);
    const float d = (point - p).sqrMagnitude();
    const float reach = activeRadius + e->bound;
    // Both sides are squared: a radius of 1 and a bound of 2 accept squared distances below 9.
    if (!(d < reach * reach)) continue;
    if (e->priority > bestPriority || (e->priority == bestPriority && d < bestDistance)) {
      best = e;
      bestPriority = e->priority;
      bestDistance = d;
    }
  }
  return best;
}

void InteractiveElementsController::CancelSelection() {
  for (ElementTouch& t : touches)
    if (t.element) {
      InteractiveElement* e = t.element;
      // Cleared before the event, so a listener that cancels again does not raise it twice for
      // this slot.
      t.element = nullptr;
      onElementSelectionCancel.Invoke(e);
    }
  onSelectionCancel.Invoke(this);
}

bool InteractiveElementsController::WithinTap(const ElementTouch& slot, engine::Vector2 position) const {
  // A squared pixel distance against the tolerance itself: about ten pixels on a 1080-line screen.
  return (position - slot.startScreenPosition).sqrMagnitude() < maxTapDelta();
}

bool InteractiveElementsController::SetEvent(UITouch touch) {
  // Further fingers are swallowed without effect, which also keeps the index inside the array.
  if (touch.id < 0 || touch.id >= DEFAULT_TOUCH_COUNT) return true;
  ElementTouch& slot = touches[static_cast<size_t>(touch.id)];
  // A finger whose slot was released while it was down (the recogniser was hidden) has nothing to continue.
  if (touch.phase != UITouch::Phase::Began && !slot.active()) return true;
  switch (touch.phase) {
    case UITouch::Phase::Began: Began(slot, touch); break;
    case UITouch::Phase::Moved: Moved(slot, touch); break;
    case UITouch::Phase::Stationary: break;
    case UITouch::Phase::Ended: Ended(slot, touch); break;
    case UITouch::Phase::Canceled: slot.Release(); break;
  }
  return true;
}

void InteractiveElementsController::Began(ElementTouch& slot, const UITouch& touch) {
  slot.startScreenPosition = slot.updatedScreenPosition = touch.screenPosition;
  // The new finger's start position is already stored, so it is included in this count.
  if (touchCount() >= 2) {
    // The selection is dropped before the pinch is announced. Marking both slots as Zoom then
    // keeps either finger's lift from counting as a tap, even after its partner has gone.
    CancelSelection();
    for (ElementTouch& t : touches)
      if (t.active()) t.type = ElementTouch::Type::Zoom;
    onMultiTouch.Invoke(touchCount());
    return;
  }
  Hit hit;
  if (!Cast(touch.screenPosition, &hit)) {
    // Nothing under the finger: it begins no tap sequence and continues none.
    slot.element = nullptr;
    slot.tapCount = 0;
    return;
  }
  if (InteractiveElement* e = GetElementAtPoint(hit.point, hit.normal)) {
    // A repeat press on the same element within the window only raises the count; onElementTouch
    // is not raised again.
    if (slot.element == e && slot.tapCount > 0) {
      ++slot.tapCount;
    } else {
      slot.element = e;
      slot.type = ElementTouch::Type::Move;
      slot.tapCount = 1;
      onElementTouch.Invoke(e);
    }
    // The window runs from the press, not the lift, and each press on an element restarts it.
    slot.timer = TAP_DELAY;
  } else {
    slot.element = nullptr;
    slot.tapCount = 0;
  }
  onTouchBegan.Invoke(hit.point);
}

void InteractiveElementsController::Moved(ElementTouch& slot, const UITouch& touch) {
  if (slot.type == ElementTouch::Type::Zoom) {
    // A pinch finger whose partner has lifted has nothing to spread against: it waits for its own end.
    bool partner = false;
    engine::Vector2 oldSpread = slot.updatedScreenPosition, newSpread = touch.screenPosition;
    for (const ElementTouch& t : touches)
      if (&t != &slot && t.active()) {
        partner = true;
        oldSpread = oldSpread - t.updatedScreenPosition;
        newSpread = newSpread - t.updatedScreenPosition;
      }
    slot.updatedScreenPosition = touch.screenPosition;
    // Only the moving finger's position changes between the two spreads, so each finger reports
    // its own share. Fingers at x 100 and 300, with the second moving to 320, give 220 - 200 = 20.
    if (partner) onZoom.Invoke(newSpread.magnitude() - oldSpread.magnitude());
    return;
  }
  Hit hit;
  // A miss leaves the stored position alone, so the next hit reports the whole distance since the
  // last one.
  if (!Cast(touch.screenPosition, &hit)) return;
  if (InteractiveElement* e = slot.element) {
    if (e->movable) {
      onElementMoved.Invoke(e, hit.point);
      slot.updatedScreenPosition = touch.screenPosition;
      return;
    }
    // A fixed element stays selected through small jitters. Once the finger leaves the tolerance
    // the selection is cancelled and the gesture goes on as a pan.
    if (!WithinTap(slot, touch.screenPosition)) {
      slot.element = nullptr;
      onElementSelectionCancel.Invoke(e);
    }
  }
  const engine::Vector2 delta = touch.screenPosition - slot.updatedScreenPosition;
  slot.updatedScreenPosition = touch.screenPosition;
  onTouchMoved.Invoke(hit.point, delta);
}

void InteractiveElementsController::Ended(ElementTouch& slot, const UITouch& touch) {
  Hit hit;
  // A pinch finger, or one lifted where the ray hits nothing, raises no event and just frees its
  // slot.
  if (slot.type == ElementTouch::Type::Move && Cast(touch.screenPosition, &hit)) {
    if (InteractiveElement* s = slot.element) {
      InteractiveElement* e = GetElementAtPoint(hit.point, hit.normal);
      // Lifting over another element is an assist and over none a swipe; only a lift over the
      // starting element can be a tap.
      if (e != s) {
        if (e)
          onElementAssist.Invoke(s, e);
        else
          onElementSwipe.Invoke(s, hit.point);
      } else if (s->movable || WithinTap(slot, touch.screenPosition)) {
        // Holding past the window has already zeroed the count, so a long second press ends as a
        // single tap.
        if (slot.tapCount > 1)
          onElementDoubleTap.Invoke(s);
        else
          onElementTap.Invoke(s);
      } else {
        onElementSelectionCancel.Invoke(s);
        onTouchEnded.Invoke(hit.point);
      }
    } else {
      if (WithinTap(slot, touch.screenPosition)) onTap.Invoke(hit.point);
      onTouchEnded.Invoke(hit.point);
    }
  }
  slot.Release();
}

void InteractiveElementsController::Update() {
  const float dt = engine::Time::deltaTime();
  for (ElementTouch& t : touches)
    if (t.timer > 0) {
      t.timer -= dt;
      // The element stays remembered, but a zero count makes the next press on it start a new
      // sequence.
      if (t.timer <= 0) t.tapCount = 0;
    }
  if (!engine::Application::isMobilePlatform()) CheckWheel();
}

namespace {
// Whether the listener of the source list that would take a touch at the ray is `target`.
// 1: it is; 0: another listener takes it; -1: none of this list does.
int FirstTaker(const std::vector<UIListenerRef>& list, const engine::Ray& ray, const UIEventListener* target) {
  for (const UIListenerRef& ref : list) {
    UIEventListener* l = ref.get();
    if (!l || !l->Contains(ray)) continue;
    if (l == target) return 1;
    if (auto* layer = dynamic_cast<UILayer*>(l)) {
      const int inner = FirstTaker(layer->listeners(), ray, target);
      // A layer's own listeners come first. If none takes the ray, a clear layer lets the search
      // go on behind it and any other layer blocks it.
      if (inner >= 0) return inner;
      if (!layer->clear) return 0;
      continue;
    }
    return 0;
  }
  return -1;
}
}  // namespace

void InteractiveElementsController::CheckWheel() {
  const float steps = engine::Input::mouseScrollDelta().y;
  if (steps == 0 || !show()) return;
  UIManager* manager = UIManager::current();
  if (!manager || !manager->uiCamera) return;
  const engine::Vector3 mouse = engine::Input::mousePosition();
  const engine::Ray ray = manager->uiCamera->ScreenPointToRay({mouse.x, mouse.y, 0});
  // The wheel does not arrive as a touch, so the listener order is walked here; otherwise
  // scrolling over a panel in front would zoom the battlefield.
  if (FirstTaker(manager->listeners(), ray, this) != 1) return;
  // Two steps back, for example, report a spread of -16 pixels.
  onZoom.Invoke(steps * WHEEL_SPREAD);
}
