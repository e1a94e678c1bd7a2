// The battlefield's gesture recogniser: an interface listener behind a screen's
// buttons that turns the touches reaching the world into gestures. Every touch
// casts a ray from the game camera into the world and picks the registered
// element nearest to where it is seen; taps, double taps, element drags, swipes,
// assists, pans and two-finger pinches each raise their own event. It knows
// nothing of mechs, buildings or cameras.
//
// On a desktop the mouse arrives as touches (left button touch 0, right button
// touch 1) and the wheel over the battlefield pinches: rolling away zooms in,
// one step being a spread of WHEEL_SPREAD pixels.
#pragma once

#include <array>
#include <vector>

#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "ui/UIElement.h"

class InteractiveElement;

class InteractiveElementsController : public UIElement, public UIEventListener {
 public:
  static constexpr int DEFAULT_TOUCH_COUNT = 2;
  /// The tap tolerance in world units.
  static constexpr float MAX_TAP_DELTA = 5.0f;
  /// The double-tap window, seconds.
  static constexpr float TAP_DELAY = 0.5f;
  /// The length of every ray cast.
  static constexpr float DISTANCE = 100.0f;
  /// The finger spread, in pixels, that one wheel step stands for.
  static constexpr float WHEEL_SPREAD = 8.0f;

  /// One touch slot.
  class ElementTouch {
   public:
    enum class Type { Move = 0, Zoom = 1 };
    Type type = Type::Move;
    engine::Vector2 startScreenPosition;
    engine::Vector2 updatedScreenPosition;
    InteractiveElement* element = nullptr;
    int tapCount = 0;
    float timer = 0;

    bool active() const { return startScreenPosition != engine::Vector2{}; }
    /// Forgets the positions; the element, tap count and timer carry a tap sequence on.
    void Release() {
      startScreenPosition = updatedScreenPosition = {};
      type = Type::Move;
    }
  };

  engine::Event<engine::Vector3> onTouchBegan;
  engine::Event<engine::Vector3, engine::Vector2> onTouchMoved;
  engine::Event<engine::Vector3> onTouchEnded;
  engine::Event<int> onMultiTouch;
  engine::Event<float> onZoom;
  engine::Event<InteractiveElement*> onElementTouch;
  engine::Event<InteractiveElement*, engine::Vector3> onElementMoved;
  engine::Event<InteractiveElement*> onElementTap;
  engine::Event<InteractiveElement*> onElementDoubleTap;
  engine::Event<InteractiveElement*, engine::Vector3> onElementSwipe;
  engine::Event<InteractiveElement*, InteractiveElement*> onElementAssist;
  engine::Event<InteractiveElement*> onElementSelectionCancel;
  engine::Event<InteractiveElementsController*> onSelectionCancel;
  engine::Event<engine::Vector3> onTap;

  /// The touch rectangle in interface units, centred on the element's position.
  engine::Vector2 size{1920, 1080};
  /// Pick tolerance added to each element's bound.
  float activeRadius = 1;

  /// The scene's recogniser, looked up once and kept until it is destroyed; null when there is none.
  static InteractiveElementsController* Find();

  void AddElement(InteractiveElement* element) { elements.push_back(element); }
  /// Removes the first entry of the element, if listed.
  void RemoveElement(InteractiveElement* element);
  const std::vector<InteractiveElement*>& GetElements() const { return elements; }

  bool show() const override { return UIElement::show(); }
  /// Hiding also releases every slot.
  void SetShow(bool value) override;
  int order() const override { return depth(); }
  bool Contains(const engine::Ray& ray) override;
  /// Takes every touch, also those it ignores.
  bool SetEvent(UITouch touch) override;

  /// The game camera's ray through a screen point, at most DISTANCE long.
  bool Raycast(engine::Vector2 screenPoint, engine::Vector3* worldPoint) const;
  /// The element seen nearest a hit point, by priority first; null when none is near.
  InteractiveElement* GetElementAtPoint(engine::Vector3 point, engine::Vector3 normal) const;
  /// Where the line through point along direction meets the axis-aligned plane
  /// through `plane` across the normal's dominant axis.
  static engine::Vector3 GetProjection(engine::Vector3 point, engine::Vector3 direction, engine::Vector3 plane,
                                       engine::Vector3 normal);
  void CancelSelection();

  /// The tap tolerance in pixels at the current zoom and screen height (a
  /// screen without height counts as one pixel high).
  float maxTapDelta() const;
  int touchCount() const;
  const ElementTouch& touch(int slot) const { return touches[static_cast<size_t>(slot)]; }
  engine::Camera* camera() const { return gameCamera.get(); }
  /// Tools and tests: the camera the rays come from.
  void SetGameCamera(engine::Camera* camera);

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Hit {
    engine::Vector3 point, normal;
  };
  bool Cast(engine::Vector2 screenPoint, Hit* hit) const;
  void Began(ElementTouch& slot, const UITouch& touch);
  void Moved(ElementTouch& slot, const UITouch& touch);
  void Ended(ElementTouch& slot, const UITouch& touch);
  bool WithinTap(const ElementTouch& slot, engine::Vector2 position) const;
  void CheckWheel();
  engine::Camera* EnsureCamera() const;

  std::vector<InteractiveElement*> elements;
  std::array<ElementTouch, DEFAULT_TOUCH_COUNT> touches{};
  mutable engine::Ref<engine::Camera> gameCamera;
  mutable engine::Vector3 cameraDirection{0, 0, 1};
};
