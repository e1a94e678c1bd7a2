// The base of the game's scene objects: short forwards to the object's
// transform, a show flag mapped onto the active state, and a tick counter with
// which objects of one kind spread their periodic work over physics steps.
#pragma once

#include "engine/core/object.h"
#include "engine/core/random.h"

class AObject : public engine::Component {
 public:
  enum class OrderType { Ascending = 0, Descending = 1 };

  /// Orders objects by their squared distance from a point.
  template <class T>
  struct DistanceComparer {
    OrderType order = OrderType::Ascending;
    engine::Vector3 point;

    DistanceComparer() = default;
    explicit DistanceComparer(engine::Vector3 p) : point(p) {}
    int direction() const { return order == OrderType::Descending ? 1 : -1; }
    /// 0 on equal distances, direction() when a is nearer, -direction() when farther.
    int Compare(const T* a, const T* b) const {
      float da = (a->position() - point).sqrMagnitude();
      float db = (b->position() - point).sqrMagnitude();
      if (da == db) return 0;
      return da < db ? direction() : -direction();
    }
  };

  /// The object's transform, looked up once and kept.
  engine::Transform& goTransform() const {
    if (!aObjectTransform) aObjectTransform = &transform();
    return *aObjectTransform;
  }

  engine::Vector3 position() const { return goTransform().position(); }
  void SetPosition(engine::Vector3 v) { goTransform().SetPosition(v); }
  engine::Vector3 localPosition() const { return goTransform().localPosition(); }
  void SetLocalPosition(engine::Vector3 v) { goTransform().SetLocalPosition(v); }
  engine::Quaternion rotation() const { return goTransform().rotation(); }
  void SetRotation(engine::Quaternion q) { goTransform().SetRotation(q); }
  engine::Quaternion localRotation() const { return goTransform().localRotation(); }
  void SetLocalRotation(engine::Quaternion q) { goTransform().SetLocalRotation(q); }
  engine::Vector3 localScale() const { return goTransform().localScale(); }
  void SetLocalScale(engine::Vector3 v) { goTransform().SetLocalScale(v); }
  engine::Transform* parent() const { return goTransform().parent(); }
  void SetParent(engine::Transform* p) { goTransform().SetParent(p); }
  engine::Vector3 forward() const { return goTransform().forward(); }
  void SetForward(engine::Vector3 v) { goTransform().SetForward(v); }
  engine::Vector3 right() const { return goTransform().right(); }
  void SetRight(engine::Vector3 v) { goTransform().SetRight(v); }
  /// The object's up axis in world space.
  engine::Vector3 normal() const { return goTransform().up(); }
  void SetNormal(engine::Vector3 v) { goTransform().SetUp(v); }
  void LookAt(engine::Vector3 point) { goTransform().LookAt(point); }
  void Rotate(engine::Vector3 angles, engine::Space space = engine::Space::Self) { goTransform().Rotate(angles, space); }

  /// Sets the object's own active flag, only when it differs from show().
  virtual void SetShow(bool value) {
    if (value != show()) gameObject().SetActive(value);
  }
  /// The object's own active flag, whatever its parents say.
  virtual bool show() const { return gameObject().activeSelf(); }

  /// True when tick is a multiple of n; tick then moves on by one.
  bool GetTick(int n) { return tick++ % n == 0; }
  bool CheckTick(int n) const { return tick % n == 0; }
  void SetTick(int t) { tick = t; }
  /// Starts the counter at a uniform value in [0, n).
  void RandomizeTick(int n) { RandomizeTick(n, engine::Random::Shared()); }
  /// The same from the given generator (presentation passes Random::Visual()).
  void RandomizeTick(int n, engine::RandomGenerator& generator) { tick = generator.Range(0, n); }
  int currentTick() const { return tick; }

 private:
  mutable engine::Transform* aObjectTransform = nullptr;
  int tick = 0;
};
