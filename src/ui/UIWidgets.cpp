/*
 * Turns touch phases into widget events. Hit tests compare the ray's origin with a rectangle
 * centred on the element, and isFocused then marks a touch that began here until it ends or is
 * cancelled. The draggable button sorts that touch into click, drop or release, and the minimap
 * reports points scaled to its size. The tab panel turns a clicked tab into its index, while the
 * scroller tests points against an inner rectangle that it recomputes on layout changes.
 */
#include "ui/UIWidgets.h"

#include <algorithm>

#include "ui/UIManager.h"

// --- UIDraggableButton ---

void UIDraggableButton::SetShow(bool value) {
  UIElement::SetShow(value);
  if (UIButtonView* v = view.get()) v->Show(value);
}

void UIDraggableButton::SetDisable(bool value) {
  if (UIButtonView* v = view.get()) v->Disable(value);
  isDisabled = value;
}

engine::Rect UIDraggableButton::bound() const {
  engine::Vector3 p = position();
  return {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
}

bool UIDraggableButton::Contains(const engine::Ray& ray) {
  if (isDisabled || !show()) return false;
  return UIRectContains(position(), size, ray.origin);
}

// With draggable set and a 64-wide button at x 0, a finger that goes down at 0 and moves to 40 is
// past the half width of 32, so isDragging becomes true. Lifting there fires onDropped; moving
// back to 10 and lifting fires onReleased, because isDragging stays set until the touch is over.
bool UIDraggableButton::SetEvent(UITouch touch) {
  UIButtonView* v = view.get();
  bool inside = UIRectContains(position(), size, touch.ray.origin);
  switch (touch.phase) {
    case UITouch::Phase::Began:
      isFocused = true;
      if (v) v->Press(true);
      onFocused(this);
      break;
    case UITouch::Phase::Moved:
    case UITouch::Phase::Stationary:
      if (!isFocused) break;
      if (draggable) {
        if (!inside) isDragging = true;
        onDragging(this, touch.screenPosition, !inside);
      } else if (v) {
        // A push button only lets its pressed look follow the finger; leaving and coming back
        // still ends in a click.
        v->Press(inside);
      }
      break;
    case UITouch::Phase::Ended:
      if (!isFocused) break;
      if (v) v->Press(false);
      if (draggable) {
        if (!inside)
          onDropped(this, touch.screenPosition);
        else if (isDragging)
          onReleased(this);
        else
          onClicked(this);
      } else if (inside) {
        onClicked(this);
      }
      // Cleared after the events, so their handlers still see both flags set as they were; the
      // Canceled branch clears them before onReleased.
      isFocused = false;
      isDragging = false;
      break;
    case UITouch::Phase::Canceled:
      if (!isFocused) break;
      if (v) v->Press(false);
      isFocused = false;
      isDragging = false;
      if (draggable) onReleased(this);
      break;
  }
  return true;
}

// --- UITabPanel ---

void UITabPanel::Start() {
  for (auto& ref : tabButtons)
    if (UITabButton* tab = ref.get())
      tab->onClicked.Add(this, [this](UITabButton* clicked) {
        // The index is searched at click time, so it stays right if the list is reordered, but
        // only tabs listed when Start ran are bound.
        for (size_t i = 0; i < tabButtons.size(); ++i)
          if (tabButtons[i].get() == clicked) {
            onTabClicked(this, static_cast<int>(i));
            return;
          }
      });
}

void UITabPanel::SetSelect(int value) {
  selectedTab = value;
  for (size_t i = 0; i < tabButtons.size(); ++i)
    if (UITabButton* tab = tabButtons[i].get()) tab->SetSelected(static_cast<int>(i) == value);
}

// --- UIMiniMapView ---

std::shared_ptr<engine::RenderTexture> UIMiniMapView::renderTexture() {
  if (texture_) return texture_;
  texture_ = std::make_shared<engine::RenderTexture>(std::max(1, textureSize), DEFAULT_BUFFER);
  texture_->name = "minimap";
  if (engine::Renderer* r = mapRenderer.get()) {
    if (!material_) material_ = r->material();
    material_->SetMainTexture(texture_);
  }
  return texture_;
}

engine::Rect UIMiniMapView::bound() const {
  engine::Vector3 p = position();
  return {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
}

bool UIMiniMapView::Contains(const engine::Ray& ray) {
  if (!show()) return false;
  return UIRectContains(position(), size, ray.origin);
}

engine::Vector2 UIMiniMapView::Normalized(engine::Vector3 p) const {
  // A view of no size is refused when it is built; here it reads as the centre.
  float hx = size.x / 2, hy = size.y / 2;
  // Dividing by half the size puts the edges at -1 and 1: in a view 128 wide, x 32 gives 0.5 and x
  // 64 gives 1.
  return {hx > 0 ? p.x / hx : 0, hy > 0 ? p.y / hy : 0};
}

bool UIMiniMapView::SetEvent(UITouch touch) {
  engine::Vector3 local = uiTransform().InverseTransformPoint(touch.ray.origin);
  switch (touch.phase) {
    case UITouch::Phase::Began:
      isFocused = true;
      touchPoint = local;
      onMiniMapTouch(this, Normalized(local));
      break;
    case UITouch::Phase::Moved:
      // The offset is counted from where the touch began, not from the previous move: starting at
      // x 10, moves to 20 and 30 report offsets of 10 and 20 before scaling.
      if (isFocused) onMiniMapMove(this, Normalized(touchPoint), Normalized(local - touchPoint));
      break;
    case UITouch::Phase::Stationary:
      break;
    case UITouch::Phase::Ended:
      if (!isFocused) break;
      onMiniMapTap(this, Normalized(local));
      isFocused = false;
      break;
    case UITouch::Phase::Canceled:
      isFocused = false;
      break;
  }
  return true;
}

// --- UIScreenScroller ---

void UIScreenScroller::ComputeRect() {
  engine::Camera* cam = uiCamera.get();
  if (!cam) return;
  // The orthographic size is half the view's height. With size 360, aspect 1.5 and border 40, the
  // view is 1080 by 720 and the inner rectangle 1000 by 640.
  float h = 2 * cam->orthographicSize, w = h * cam->aspect();
  engine::Vector3 p = position();
  float rw = w - 2 * border, rh = h - 2 * border;
  rect = {p.x - rw / 2, p.y - rh / 2, rw, rh};
}

void UIScreenScroller::Start() {
  ComputeRect();
  if (UIManager* m = UIManager::current()) {
    subscribed_ = m;
    layoutId_ = m->onLayoutChanged.Add(this, [this] { ComputeRect(); });
  }
}

void UIScreenScroller::OnDestroy() {
  if (UIManager* m = subscribed_.get()) m->onLayoutChanged.Remove(layoutId_);
}

bool UIScreenScroller::CheckScroll(engine::Vector2 screenPoint, engine::Vector3& direction) const {
  engine::Camera* cam = uiCamera.get();
  if (!cam) return false;
  // The inner rectangle is in world coordinates, so the screen point is converted before the test;
  // only the direction uses the scroller's local axes.
  engine::Vector3 origin = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}).origin;
  if (rect.Contains({origin.x, origin.y})) return false;
  engine::Vector3 local = uiTransform().InverseTransformPoint(origin);
  local.z = 0;  // the camera's near plane lies in front of the scroller; only x and y say which way
  direction = local.normalized();
  return true;
}
