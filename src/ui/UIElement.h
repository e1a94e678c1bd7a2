// The interface's element tree. Every piece of interface carries a UIElement;
// whether it is drawn is its render layer (30 shown, 31 hidden), never its
// active flag, so a hidden element keeps its state, its per-frame work and its
// touch registration. Listeners (buttons, layers, the battlefield's gesture
// recogniser) register with the touch source of their parent object while they
// are enabled.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/input.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

/// One phase of one touch, copied on every hand-over.
struct UITouch {
  using Phase = engine::TouchPhase;

  /// The platform's finger id, or the mouse button (0 left, 1 right).
  int id = 0;
  /// The interface camera's ray through the screen point; its origin is the
  /// touch point in interface world space.
  engine::Ray ray;
  Phase phase = Phase::Began;
  engine::Vector2 screenPosition;
  engine::Vector2 deltaPosition;
  float deltaTime = 0;
  float pressure = 1;

  UITouch() = default;
  UITouch(int id_, const engine::Ray& ray_, Phase phase_, engine::Vector2 screen, engine::Vector2 delta, float dt,
          float pressure_)
      : id(id_), ray(ray_), phase(phase_), screenPosition(screen), deltaPosition(delta), deltaTime(dt),
        pressure(pressure_) {}
  UITouch(const engine::Ray& ray_, const engine::Touch& touch)
      : id(touch.fingerId), ray(ray_), phase(touch.phase), screenPosition(touch.position),
        deltaPosition(touch.deltaPosition), deltaTime(touch.deltaTime), pressure(touch.pressure) {}

  /// The phase closes the touch (Ended, or Canceled by the platform or a hidden layer).
  bool finished() const { return phase == Phase::Ended || phase == Phase::Canceled; }
};

/// Something that takes touches: a layer, a button, the battlefield.
class UIEventListener {
 public:
  virtual ~UIEventListener() = default;
  /// Smaller orders are offered touches first; elements answer their depth.
  virtual int order() const = 0;
  virtual bool Contains(const engine::Ray& ray) = 0;
  /// True when the listener takes this touch.
  virtual bool SetEvent(UITouch touch) = 0;
};

/// Something that dispatches touches to the listeners registered with it.
class UIEventSource {
 public:
  virtual ~UIEventSource() = default;
  virtual void AddListener(UIEventListener* listener) = 0;
  virtual void RemoveListener(UIEventListener* listener) = 0;
};

/// Orders two listeners by order, smaller first.
struct UIOrderComparer {
  int Compare(const UIEventListener* a, const UIEventListener* b) const {
    int x = a->order(), y = b->order();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  bool operator()(const UIEventListener* a, const UIEventListener* b) const { return Compare(a, b) < 0; }
};

/// The rectangle test of rectangular listeners: x and y of the point against a
/// rectangle of that size centred on center; left and bottom edges are inside,
/// right and top edges outside.
bool UIRectContains(engine::Vector3 center, engine::Vector2 size, engine::Vector3 point);

class UIElement : public engine::Component {
 public:
  static constexpr int UI_LAYER = 30;
  static constexpr int INVISIBLE_LAYER = 31;
  static constexpr int RATIO = 100;

  /// The object's transform, looked up once and kept.
  engine::Transform& uiTransform() const {
    if (!goTransform) goTransform = &transform();
    return *goTransform;
  }

  engine::Vector3 position() const { return uiTransform().position(); }
  void SetPosition(engine::Vector3 v) { uiTransform().SetPosition(v); }
  engine::Vector3 localPosition() const { return uiTransform().localPosition(); }
  void SetLocalPosition(engine::Vector3 v) { uiTransform().SetLocalPosition(v); }
  engine::Quaternion rotation() const { return uiTransform().rotation(); }
  void SetRotation(engine::Quaternion q) { uiTransform().SetRotation(q); }
  engine::Quaternion localRotation() const { return uiTransform().localRotation(); }
  void SetLocalRotation(engine::Quaternion q) { uiTransform().SetLocalRotation(q); }
  engine::Vector3 scale() const { return uiTransform().localScale(); }
  void SetScale(engine::Vector3 v) { uiTransform().SetLocalScale(v); }
  engine::Transform* parent() const { return uiTransform().parent(); }
  /// Unregisters from the current touch source, re-parents (keeping the world
  /// pose), registers with the new parent's source.
  void SetParent(engine::Transform* newParent);
  bool activeSelf() const { return gameObject().activeSelf(); }

  /// Shown when the object is not on the hidden layer.
  virtual bool show() const;
  /// Puts the element's own object on layer 30 (shown) or 31 (hidden).
  virtual void SetShow(bool value);
  /// Local z x 100, nearest integer with halves to even.
  virtual int depth() const;
  /// Local z becomes value / 100; x and y stay.
  virtual void SetDepth(int value);
  /// Fades the element; nothing in the base.
  virtual void SetAlphaParam(float) {}
  /// Detaches the mesh of every element below (this one included) and logs the count.
  virtual void ClearMeshes();
  /// Detaches the mesh from the object's mesh holder.
  virtual void ClearMesh();

  /// The object's active flag; deactivation unregisters a listener, activation registers it again.
  void SetActive(bool value) { gameObject().SetActive(value); }
  /// Destroys the element's object when it still exists.
  void Destroy();
  /// A new copy built from the template this element was built from, at that pose,
  /// returned as its element; null (and logged) for an element built by hand.
  UIElement* Instantiate(engine::Vector3 pos, engine::Quaternion rot, engine::Transform* parentTransform = nullptr);
  void ShowElement() { SetShow(true); }
  void HideElement() { SetShow(false); }

  /// Builds a template whose root carries an element and remembers it, so that
  /// the element's Instantiate can build it again.
  static UIElement* FromTemplate(const engine::Template& t, engine::Vector3 pos, engine::Quaternion rot,
                                 engine::Transform* parentTransform = nullptr);
  const engine::Template* sourceTemplate = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// Registration with the parent's touch source, for elements that are listeners.
  void RegisterListener();
  void UnregisterListener();

 private:
  mutable engine::Transform* goTransform = nullptr;
  engine::Ref<engine::Component> registeredSource_;
  UIEventSource* source_ = nullptr;
};

/// An element whose show cascades to the elements of its direct children.
class UIContainer : public UIElement {
 public:
  void SetShow(bool value) override;
  bool show() const override { return UIElement::show(); }
};

/// A weakly held listener: reads as null once its component is destroyed.
class UIListenerRef {
 public:
  UIListenerRef() = default;
  explicit UIListenerRef(UIEventListener* l)
      : listener_(l), owner_(dynamic_cast<engine::Component*>(l)), bare_(l && !owner_) {}
  UIEventListener* get() const {
    if (bare_) return listener_;
    engine::Component* c = owner_.get();
    return c && !c->destroyed() ? listener_ : nullptr;
  }
  /// The listener pointer as it was stored, for identity tests only.
  UIEventListener* raw() const { return listener_; }
  void reset() { *this = UIListenerRef(); }

 private:
  UIEventListener* listener_ = nullptr;
  engine::Ref<engine::Component> owner_;
  bool bare_ = false;  // a listener that is no component lives as long as its owner says
};
