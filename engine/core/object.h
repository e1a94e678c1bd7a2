// Scene objects, their transforms and components, and weak references to them.
//
// A GameObject has a name, a layer, a transform, an own active flag and an
// ordered list of components. It is active in the hierarchy when it and all its
// parents are active. A Component has its own enabled flag and receives the
// lifecycle callbacks (see world.h for when each runs).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;
class GameObject;
class Component;

namespace detail {
// Generation per slot; a reference is live while its generation matches.
struct Liveness {
  static std::vector<uint32_t>& generations();
  static std::vector<uint32_t>& freeSlots();
  static uint32_t Acquire();
  static void Release(uint32_t slot);
};
}  // namespace detail

/// Identity and liveness shared by scene objects and components.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Unique while the object lives (slot and generation packed).
  uint64_t instanceId() const { return (uint64_t(generation_) << 32) | slot_; }
  /// Destruction was requested: callbacks have stopped, memory goes at the end of the frame.
  bool destroyed() const { return destroyed_; }

  /// Destroys a scene object (with its children and components) or a component,
  /// at the end of the current frame. Null is ignored.
  static void Destroy(Object* object);

 protected:
  Object();

 private:
  template <class T> friend class Ref;
  friend class World;
  friend class GameObject;
  uint32_t slot_;
  uint32_t generation_;
  bool destroyed_ = false;
};

/// Weak reference: reads as null once its object has been destroyed and freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { reset(object); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    reset(o.get());
  }

  void reset(T* object = nullptr) {
    ptr_ = object;
    if (object) {
      const Object* base = object;
      slot_ = base->slot_;
      generation_ = base->generation_;
    }
  }
  T* get() const {
    return ptr_ && detail::Liveness::generations()[slot_] == generation_ ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

enum class Space { Self, World };

/// Position, rotation and scale relative to a parent, with cached world matrices.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  Vector3 position() const { return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_; }
  void SetPosition(Vector3 p);
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
  void SetRotation(Quaternion q);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  /// Scale in world space, ignoring any shear from rotated parents.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  /// Turns the object so that its +z points along v (a look rotation with world up).
  void SetForward(Vector3 v) { SetRotation(Quaternion::LookRotation(v, Vector3::up())); }
  /// Turns the object so that its +x points along v.
  void SetRight(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::right(), v)); }
  /// Turns the object so that its +y points along v.
  void SetUp(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::up(), v)); }
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  /// Rotates by Euler angles in degrees about the object's own axes or the world's.
  void Rotate(Vector3 euler, Space space = Space::Self);
  void Translate(Vector3 delta, Space space = Space::Self);

  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().inverse() * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  Transform* parent() const { return parent_; }
  /// Re-parents; by default the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  /// First direct child with that name, or null.
  Transform* Find(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform* other) const;

 private:
  friend class World;
  void Invalidate();
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable Matrix4x4 localToWorld_;
  mutable bool dirty_ = true;
};

/// Base of everything attached to a scene object. Override the callbacks you need;
/// the engine stops calling FixedUpdate, Update and LateUpdate on classes that keep
/// the empty defaults, so an idle component costs nothing per frame.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  /// Calls fn after delay seconds of scaled time, unless cancelled or this component dies first.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  /// As Invoke, then again every rate seconds.
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 protected:
  Component() = default;

  /// Once, when the component first becomes active (inside Instantiate for active objects).
  virtual void Awake() {}
  /// Each time the component becomes active and enabled.
  virtual void OnEnable() {}
  /// Once, before the component's first step or frame, after every Awake of its scene or template.
  virtual void Start() {}
  virtual void FixedUpdate() { callbacks_ &= ~kFixed; }
  virtual void Update() { callbacks_ &= ~kUpdate; }
  virtual void LateUpdate() { callbacks_ &= ~kLate; }
  virtual void OnDisable() {}
  /// When the component is freed (end of frame after Destroy, or scene unload).
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  static constexpr uint8_t kFixed = 1, kUpdate = 2, kLate = 4;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool running_ = false;  // OnEnable has run without a matching OnDisable
  bool startQueued_ = false;
  bool destroyNotified_ = false;  // OnDisable/OnDestroy of its destruction have run
  uint8_t callbacks_ = kFixed | kUpdate | kLate;
};

/// A node of the scene: name, layer, active flag, transform and components.
class GameObject final : public Object {
 public:
  /// Creates an object in the current world (see World::current).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  /// Sets the layer of this object and all its descendants.
  void SetLayerRecursively(int layer);
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  /// Kept when another scene is loaded.
  bool persistent() const { return persistent_; }
  void DontDestroyOnLoad() { transform_.root()->gameObject().persistent_ = true; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* c = owned.get();
    Attach(std::move(owned));
    return c;
  }
  /// First component of type T (class or interface) in order, or null.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  ~GameObject() override;

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  GameObject(World& world, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().template CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
