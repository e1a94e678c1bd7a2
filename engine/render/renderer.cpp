/*
 * Keeps each renderer's materials and bounds, and the global lists of live renderers and lights
 * that drawing reads. Components join their list when enabled and leave it when disabled or
 * destroyed. Materials are shared until a caller asks for a private copy, which owned_ records
 * slot by slot. Visibility compares the frame stamped on a renderer with the global frame counter.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace engine {
namespace {
// Raised before use in Awake, so the first renderer gets 1 and 0 means Awake has not run.
uint64_t gSerial = 0;
uint64_t gFrame = 0;
Color gAmbient{0.35f, 0.35f, 0.4f, 1.0f};
template <class T>
void AddUnique(std::vector<T*>& v, T* x) {
  if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
}  // namespace

Mesh& MeshFilter::mesh() {
  if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
  return *sharedMesh;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    owned_[0] = false;
  }
}
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
  materials_ = std::move(ms);
  owned_.assign(materials_.size(), false);
}
// Copies the shared material once and marks the slot owned, so later calls return the same
// pointer. An empty list or a null slot gets a default material, so the result is not null.
Material* Renderer::material() {
  if (materials_.empty()) SetSharedMaterial(std::make_shared<Material>());
  if (!owned_[0]) {
    if (materials_[0]) materials_[0] = std::make_shared<Material>(*materials_[0]);
    else materials_[0] = std::make_shared<Material>();
    owned_[0] = true;
  }
  return materials_[0].get();
}
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!owned_[i]) {
      materials_[i] = materials_[i] ? std::make_shared<Material>(*materials_[i]) : std::make_shared<Material>();
      owned_[i] = true;
    }
  return materials_;
}
// Marking the slot owned makes material() hand back m itself instead of a copy.
void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterial(std::move(m));
  owned_[0] = true;
}

bool Renderer::isVisible() const { return visibleFrame_ != 0 && visibleFrame_ == gFrame; }

MeshFilter* Renderer::meshFilter() const {
  // A filter added later stands behind the kept one, so the kept one stays the
  // first until it is destroyed.
  if (MeshFilter* f = filter_.get(); f && !f->destroyed()) return f;
  MeshFilter* f = GetComponent<MeshFilter>();
  // A null result is stored too, but the test above rejects it, so the search runs again next
  // time.
  filter_.reset(f);
  return f;
}

Bounds Renderer::localBounds() const {
  if (auto* f = meshFilter(); f && f->sharedMesh) return f->sharedMesh->bounds();
  return Bounds();
}

Bounds Renderer::bounds() const {
  Bounds local = localBounds();
  if (worldSpaceMesh()) return local;
  // The absolute matrix entries give the axis-aligned box around the transformed one. Turned 90
  // degrees about z, extents (2, 1, 0) become (1, 2, 0), while signed entries could cancel out and
  // shrink the box.
  const Matrix4x4& m = transform().localToWorldMatrix();
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e = local.extents;
  Vector3 ext;
  for (int r = 0; r < 3; ++r)
    ext[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
  Bounds b;
  b.center = c;
  b.extents = ext;
  return b;
}

const Mesh* Renderer::DrawMesh(const Camera&) {
  auto* f = meshFilter();
  return f ? f->sharedMesh.get() : nullptr;
}

void Renderer::Awake() { serial_ = ++gSerial; }
void Renderer::OnEnable() { AddUnique(RenderRegistry::renderers(), this); }
void Renderer::OnDisable() { std::erase(RenderRegistry::renderers(), this); }
// Erasing a pointer that is no longer listed does nothing, so it does not matter whether OnDisable
// ran first.
void Renderer::OnDestroy() { std::erase(RenderRegistry::renderers(), this); }

void Light::OnEnable() { AddUnique(RenderRegistry::lights(), this); }
void Light::OnDisable() { std::erase(RenderRegistry::lights(), this); }
void Light::OnDestroy() { std::erase(RenderRegistry::lights(), this); }

namespace RenderSettings {
Color ambientLight() { return gAmbient; }
void SetAmbientLight(Color c) { gAmbient = c; }
}  // namespace RenderSettings

namespace RenderRegistry {
std::vector<Renderer*>& renderers() {
  static std::vector<Renderer*> v;
  return v;
}
std::vector<Camera*>& cameras() {
  static std::vector<Camera*> v;
  return v;
}
std::vector<Light*>& lights() {
  static std::vector<Light*> v;
  return v;
}
uint64_t frame() { return gFrame; }
void NextFrame() { ++gFrame; }
}  // namespace RenderRegistry

}  // namespace engine
