// Ray casts against colliders: boxes, flat rectangles, height fields.
//
// Colliders are components; while enabled on an active object they are listed by
// the PhysicsScene of their world. A collider follows its object's transform
// (position, rotation, scale) at the moment of the cast. Rays that start inside
// a box or a height-field column do not hit it, and planes are hit from their
// upper side only, as one-sided surfaces are.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace engine {

class Collider;
class PhysicsScene;

namespace Physics {
inline constexpr int kIgnoreRaycastLayer = 2;
/// Every layer but the ignore-ray-cast one: the default of every cast.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr int kAllLayers = -1;
}  // namespace Physics

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Collider : public Component {
 public:
  ~Collider() override;
  /// Distance along the ray (direction of unit length) to this collider within
  /// maxDistance, with the hit's normal; false on a miss.
  virtual bool Intersect(const Ray& ray, float maxDistance, float* distance, Vector3* normal) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsScene;
  PhysicsScene* scene_ = nullptr;
};

/// A box in the object's space: centre and size, turned and scaled with the object.
class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::one();
  bool Intersect(const Ray& ray, float maxDistance, float* distance, Vector3* normal) const override;
};

/// A flat rectangle in the object's xz plane through center, normal along the
/// object's +y; size.x by size.y in the object's x and z.
class PlaneCollider : public Collider {
 public:
  Vector3 center;
  Vector2 size{10, 10};
  bool Intersect(const Ray& ray, float maxDistance, float* distance, Vector3* normal) const override;
};

/// Ground of square cells in the object's space: cell (x, z) covers
/// [x - 0.5, x + 0.5] x [z - 0.5, z + 0.5] scaled by cellSize, a flat top at its
/// height and walls down to `floor` where it stands above its neighbours.
class HeightFieldCollider : public Collider {
 public:
  /// Sets the grid: heights of width x depth cells, cell (x, z) at x + z·width.
  void SetHeights(int width, int depth, std::vector<float> heights);
  int width() const { return width_; }
  int depth() const { return depth_; }
  float HeightAt(int x, int z) const { return heights_[static_cast<size_t>(x + z * width_)]; }
  float cellSize = 1.0f;
  bool Intersect(const Ray& ray, float maxDistance, float* distance, Vector3* normal) const override;

 private:
  int width_ = 0, depth_ = 0;
  std::vector<float> heights_;
  float floor_ = 0, top_ = 0;
};

/// The colliders of one world and the casts against them.
class PhysicsScene {
 public:
  explicit PhysicsScene(World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  /// The scene of a world, or null.
  static PhysicsScene* Find(const World& world);

  /// Nearest hit within maxDistance among colliders on the layers of layerMask.
  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit) const;
  bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = Mathf::Infinity,
               int layerMask = Physics::kDefaultRaycastLayers) const {
    return Raycast(ray, maxDistance, layerMask, hit);
  }
  /// Every hit, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                     int layerMask = Physics::kDefaultRaycastLayers) const;
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

 private:
  friend class Collider;
  void Add(Collider* c);
  void Remove(Collider* c);
  World& world_;
  std::vector<Collider*> colliders_;  // in registration order, so ties go to the first
};

namespace Physics {
/// Casts in the current world's scene; false when it has none.
bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = Mathf::Infinity,
             int layerMask = kDefaultRaycastLayers);
}  // namespace Physics

}  // namespace engine
