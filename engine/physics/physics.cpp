#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<PhysicsScene*>& Registry() {
  static std::vector<PhysicsScene*> all;
  return all;
}

// The ray in an object's space. The direction keeps the world length scale, so
// distances along it stay world distances.
struct LocalRay {
  Vector3 o, d;
};

LocalRay ToLocal(const Transform& t, const Ray& ray) {
  const Matrix4x4 w2l = t.worldToLocalMatrix();
  return {w2l.MultiplyPoint3x4(ray.origin), w2l.MultiplyVector(ray.direction)};
}

// A normal from the object's space to the world's (inverse transpose).
Vector3 NormalToWorld(const Transform& t, Vector3 n) {
  return t.worldToLocalMatrix().transpose().MultiplyVector(n).normalized();
}

// Slab test of a ray against an axis-aligned box. Returns the entry distance and
// the entry face's axis (0, 1, 2); false on a miss or when the ray starts inside.
bool RayBox(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi, float maxT, float* tHit, int* axis) {
  float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
  int nearAxis = -1;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-12f) {
      if (o[k] < lo[k] || o[k] > hi[k]) return false;
      continue;
    }
    float t0 = (lo[k] - o[k]) / d[k], t1 = (hi[k] - o[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tNear) {
      tNear = t0;
      nearAxis = k;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  if (nearAxis < 0 || tNear < 0 || tNear > maxT) return false;
  *tHit = tNear;
  *axis = nearAxis;
  return true;
}

Vector3 AxisNormal(int axis, Vector3 d) {
  Vector3 n;
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  return n;
}

}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// --- colliders ----------------------------------------------------------------

Collider::~Collider() {
  if (scene_) scene_->Remove(this);
}

void Collider::OnEnable() {
  if (!scene_)
    if (PhysicsScene* s = PhysicsScene::Find(gameObject().world())) s->Add(this);
}

void Collider::OnDisable() {
  if (scene_) scene_->Remove(this);
}

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, float* distance, Vector3* normal) const {
  const LocalRay r = ToLocal(transform(), ray);
  const Vector3 half = size * 0.5f;
  int axis = 0;
  if (!RayBox(r.o, r.d, center - half, center + half, maxDistance, distance, &axis)) return false;
  *normal = NormalToWorld(transform(), AxisNormal(axis, r.d));
  return true;
}

bool PlaneCollider::Intersect(const Ray& ray, float maxDistance, float* distance, Vector3* normal) const {
  const LocalRay r = ToLocal(transform(), ray);
  if (!(r.d.y < 0) || r.o.y < center.y) return false;
  const float t = (center.y - r.o.y) / r.d.y;
  if (t > maxDistance) return false;
  const Vector3 p = r.o + r.d * t;
  if (std::fabs(p.x - center.x) > size.x * 0.5f || std::fabs(p.z - center.z) > size.y * 0.5f) return false;
  *distance = t;
  *normal = NormalToWorld(transform(), Vector3::up());
  return true;
}

void HeightFieldCollider::SetHeights(int width, int depth, std::vector<float> heights) {
  if (width < 0 || depth < 0 || heights.size() != static_cast<size_t>(width) * static_cast<size_t>(depth)) {
    width = depth = 0;
    heights.clear();
  }
  width_ = width;
  depth_ = depth;
  heights_ = std::move(heights);
  top_ = heights_.empty() ? 0 : *std::max_element(heights_.begin(), heights_.end());
  // The columns stand on a floor a little below the lowest cell.
  floor_ = (heights_.empty() ? 0 : *std::min_element(heights_.begin(), heights_.end())) - 1.0f;
}

// Walks the cells under the ray (grid space: cells centred on integers, one unit
// wide) and stops at the first column whose wall or top the ray meets.
bool HeightFieldCollider::Intersect(const Ray& ray, float maxDistance, float* distance, Vector3* normal) const {
  if (width_ == 0 || depth_ == 0 || !(cellSize > 0)) return false;
  const LocalRay r = ToLocal(transform(), ray);
  const Vector3 o{r.o.x / cellSize, r.o.y, r.o.z / cellSize};
  const Vector3 d{r.d.x / cellSize, r.d.y, r.d.z / cellSize};
  const Vector3 lo{-0.5f, floor_, -0.5f};
  const Vector3 hi{static_cast<float>(width_) - 0.5f, top_, static_cast<float>(depth_) - 0.5f};

  // Where the ray is inside the grid's box.
  float t = 0;
  int axis = -1;  // face by which the current cell was entered; -1: the ray starts inside it
  const bool inside = o.x >= lo.x && o.x <= hi.x && o.y >= lo.y && o.y <= hi.y && o.z >= lo.z && o.z <= hi.z;
  if (!inside && !RayBox(o, d, lo, hi, maxDistance, &t, &axis)) return false;
  float tEnd = maxDistance;
  {
    // Leaving the box ends the walk.
    for (int k = 0; k < 3; ++k) {
      if (std::fabs(d[k]) < 1e-12f) continue;
      const float t0 = (lo[k] - o[k]) / d[k], t1 = (hi[k] - o[k]) / d[k];
      tEnd = std::min(tEnd, std::max(t0, t1));
    }
  }

  const Vector3 p = o + d * t;
  int i = std::clamp(static_cast<int>(std::floor(p.x + 0.5f)), 0, width_ - 1);
  int j = std::clamp(static_cast<int>(std::floor(p.z + 0.5f)), 0, depth_ - 1);
  const int stepI = d.x > 0 ? 1 : -1, stepJ = d.z > 0 ? 1 : -1;
  const bool movesX = std::fabs(d.x) >= 1e-12f, movesZ = std::fabs(d.z) >= 1e-12f;
  float tMaxX = movesX ? ((static_cast<float>(i) + 0.5f * static_cast<float>(stepI)) - o.x) / d.x : Mathf::Infinity;
  float tMaxZ = movesZ ? ((static_cast<float>(j) + 0.5f * static_cast<float>(stepJ)) - o.z) / d.z : Mathf::Infinity;
  const float tDeltaX = movesX ? 1.0f / std::fabs(d.x) : Mathf::Infinity;
  const float tDeltaZ = movesZ ? 1.0f / std::fabs(d.z) : Mathf::Infinity;

  for (;;) {
    const float h = HeightAt(i, j);
    const float tExit = std::min({tMaxX, tMaxZ, tEnd});
    const float yIn = o.y + d.y * t;
    if (yIn <= h) {
      if (axis >= 0) {  // met the column's wall (or the grid's top face on a full column)
        *distance = t;
        *normal = NormalToWorld(transform(), AxisNormal(axis, d));
        return true;
      }
      // The ray starts inside this column: it does not hit it.
    } else if (d.y < 0) {
      const float tTop = (h - o.y) / d.y;
      if (tTop <= tExit && tTop <= maxDistance) {
        *distance = std::max(tTop, t);
        *normal = NormalToWorld(transform(), Vector3::up());
        return true;
      }
    }
    if (tExit >= tEnd) return false;
    if (tMaxX < tMaxZ) {
      i += stepI;
      t = tMaxX;
      tMaxX += tDeltaX;
      axis = 0;
    } else {
      j += stepJ;
      t = tMaxZ;
      tMaxZ += tDeltaZ;
      axis = 2;
    }
    if (i < 0 || i >= width_ || j < 0 || j >= depth_) return false;
  }
}

// --- scene --------------------------------------------------------------------

PhysicsScene::PhysicsScene(World& world) : world_(world) {
  Registry().push_back(this);
  for (Collider* c : world_.FindObjectsOfType<Collider>())
    if (c->isActiveAndEnabled() && !c->scene_) Add(c);
}

PhysicsScene::~PhysicsScene() {
  for (Collider* c : colliders_) c->scene_ = nullptr;
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

PhysicsScene* PhysicsScene::Find(const World& world) {
  for (PhysicsScene* s : Registry())
    if (&s->world_ == &world) return s;
  return nullptr;
}

void PhysicsScene::Add(Collider* c) {
  c->scene_ = this;
  colliders_.push_back(c);
}

void PhysicsScene::Remove(Collider* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  c->scene_ = nullptr;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(const Ray& ray, float maxDistance, int layerMask) const {
  std::vector<RaycastHit> hits;
  if (ray.direction.sqrMagnitude() < 0.5f || !(maxDistance >= 0)) return hits;
  for (Collider* c : colliders_) {
    if (c->destroyed() || !((static_cast<unsigned>(layerMask) >> c->gameObject().layer()) & 1u)) continue;
    RaycastHit h;
    if (!c->Intersect(ray, maxDistance, &h.distance, &h.normal)) continue;
    h.point = ray.GetPoint(h.distance);
    h.collider = c;
    hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool PhysicsScene::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit) const {
  std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

namespace Physics {
bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask) {
  if (!World::exists()) return false;
  const PhysicsScene* s = PhysicsScene::Find(World::current());
  return s && s->Raycast(ray, maxDistance, layerMask, hit);
}
}  // namespace Physics

}  // namespace engine
