// Touch widgets beyond the push button: a button that can be dragged out and
// dropped (the HUD's order buttons), tab and toggle buttons with the panel that
// groups tabs, the minimap's touch surface and the screen-edge scroll test.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "ui/UIButton.h"
#include "ui/UILayer.h"

class UIManager;

/// A button that reports a drag stream while held, a drop when released
/// outside, a release when brought back inside, and a click only for a touch
/// that never left it. Without draggable it behaves as a push button.
class UIDraggableButton : public UIElement, public UIEventListener {
 public:
  engine::Event<UIDraggableButton*> onFocused, onClicked, onReleased;
  /// The screen point and whether the finger is outside the button.
  engine::Event<UIDraggableButton*, engine::Vector2, bool> onDragging;
  engine::Event<UIDraggableButton*, engine::Vector2> onDropped;
  engine::Ref<UIButtonView> view;
  engine::Vector2 size{64, 64};
  bool draggable = true;
  bool isFocused = false, isDisabled = false, isDragging = false;

  void SetShow(bool value) override;
  bool show() const override { return UIElement::show(); }
  void SetDisable(bool value);
  bool disable() const { return isDisabled; }
  engine::Rect bound() const;
  int order() const override { return depth(); }
  bool Contains(const engine::Ray& ray) override;
  bool SetEvent(UITouch touch) override;
};

/// The tab and the toggle: clicked at touch-down, never un-pressing their look
/// or changing their own selected flag (owners set it in their handlers). A
/// disabled or hidden one cannot be hit, nor a selected one unless hitSelected.
template <class Self, bool hitSelected>
class UISelectableButton : public UIElement, public UIEventListener {
 public:
  engine::Event<Self*> onClicked;
  engine::Ref<UIButtonView> view;
  engine::Vector2 size{64, 64};
  bool isSelected = false, isDisabled = false;

  void SetShow(bool value) override {
    UIElement::SetShow(value);
    if (UIButtonView* v = view.get()) v->Show(value);
  }
  bool show() const override { return UIElement::show(); }
  void SetDisable(bool value) {
    if (UIButtonView* v = view.get()) v->Disable(value);
    isDisabled = value;
  }
  bool disable() const { return isDisabled; }
  void SetSelected(bool value) {
    if (UIButtonView* v = view.get()) v->Select(value);
    isSelected = value;
  }
  bool selected() const { return isSelected; }
  int order() const override { return depth(); }
  bool Contains(const engine::Ray& ray) override {
    if (isDisabled || (isSelected && !hitSelected) || !show()) return false;
    return UIRectContains(position(), size, ray.origin);
  }
  bool SetEvent(UITouch touch) override {
    if (touch.phase == UITouch::Phase::Began) {
      if (UIButtonView* v = view.get()) v->Press(true);
      onClicked(static_cast<Self*>(this));
    }
    return true;
  }
};

/// A tab: a selected tab cannot be hit.
class UITabButton : public UISelectableButton<UITabButton, false> {};

/// A toggle: a selected toggle can be hit again.
class UIToggleButton : public UISelectableButton<UIToggleButton, true> {};

/// A layer grouping tabs; it reports which tab was clicked, and the owner selects it.
class UITabPanel : public UILayer {
 public:
  engine::Event<UITabPanel*, int> onTabClicked;
  std::string header;
  std::vector<engine::Ref<UITabButton>> tabButtons;
  int selectedTab = 0;

  void SetSelect(int value);

 protected:
  void Start() override;
};

/// The minimap's touch surface: taps, touches and drags in coordinates from -1 to 1 across the view.
class UIMiniMapView : public UIContainer, public UIEventListener {
 public:
  static constexpr int DEFAULT_BUFFER = 16;
  engine::Event<UIMiniMapView*, engine::Vector2> onMiniMapTap, onMiniMapTouch;
  /// The start point and the offset from it.
  engine::Event<UIMiniMapView*, engine::Vector2, engine::Vector2> onMiniMapMove;
  engine::Vector2 size{128, 128};
  bool isFocused = false;
  /// Where the current touch began, in the view's local space.
  engine::Vector3 touchPoint;
  engine::Ref<engine::Renderer> mapRenderer;
  int textureSize = 256;

  /// Made on first use and bound to the map renderer's own material copy.
  std::shared_ptr<engine::RenderTexture> renderTexture();
  engine::Rect bound() const;
  int order() const override { return depth(); }
  bool Contains(const engine::Ray& ray) override;
  bool SetEvent(UITouch touch) override;
  /// A local point as -1..1 across the view.
  engine::Vector2 Normalized(engine::Vector3 local) const;

 private:
  std::shared_ptr<engine::RenderTexture> texture_;
  engine::Material* material_ = nullptr;
};

/// Tells whether a screen point lies in the border band of the screen, and which way.
class UIScreenScroller : public UIElement {
 public:
  float border = 40;
  engine::Ref<engine::Camera> uiCamera;
  /// The inner rectangle, computed before the first frame and again after a resize.
  engine::Rect rect;

  /// False (direction unchanged) inside rect; else the unit direction of the
  /// point from the scroller's centre, in its local x-y plane, and true.
  bool CheckScroll(engine::Vector2 screenPoint, engine::Vector3& direction) const;
  void ComputeRect();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<UIManager> subscribed_;
  uint64_t layoutId_ = 0;
};
