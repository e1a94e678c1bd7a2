/*
 * Holds vertex attributes and triangle indices in memory and derives bounds, normals and combined
 * meshes from them. The setters end in MarkDirty, which raises the version and sets the bits that
 * tell a renderer what to upload again. They leave the bounds alone, so the shape builders at the
 * end fill the arrays first and call RecalculateBounds last.
 */
#include "engine/render/mesh.h"

#include <utility>

namespace engine {

// The serial, GPU resource, dirty bits and version are left to their defaults: the copy is a new
// asset with nothing uploaded and every attribute dirty.
Mesh::Mesh(const Mesh& o)
    : name(o.name), positions_(o.positions_), normals_(o.normals_), uv_(o.uv_), colors_(o.colors_),
      indices_(o.indices_), bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  name = o.name;
  positions_ = o.positions_;
  normals_ = o.normals_;
  uv_ = o.uv_;
  colors_ = o.colors_;
  indices_ = o.indices_;
  bounds_ = o.bounds_;
  // This mesh keeps its own serial and GPU resource, whose contents are now stale, so everything
  // must be uploaded again.
  MarkDirty(kAll);
  return *this;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  positions_ = std::move(v);
  MarkDirty(kPositions);
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  MarkDirty(kNormals);
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  MarkDirty(kUv);
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  MarkDirty(kColors);
}
void Mesh::SetTriangles(std::vector<uint32_t> indices) {
  indices_ = std::move(indices);
  MarkDirty(kIndices);
}
void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  indices_.clear();
  bounds_ = Bounds();
  MarkDirty(kAll);
}

void Mesh::RecalculateBounds() {
  if (positions_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Plain comparisons (interface meshes recompute their bounds on every edit);
  // like fmin and fmax, a NaN coordinate never wins over a number.
  Vector3 lo = positions_[0], hi = positions_[0];
  auto lower = [](float v, float m) { return v < m || m != m; };
  auto higher = [](float v, float m) { return v > m || m != m; };
  for (const Vector3& p : positions_) {
    if (lower(p.x, lo.x)) lo.x = p.x;
    if (lower(p.y, lo.y)) lo.y = p.y;
    if (lower(p.z, lo.z)) lo.z = p.z;
    if (higher(p.x, hi.x)) hi.x = p.x;
    if (higher(p.y, hi.y)) hi.y = p.y;
    if (higher(p.z, hi.z)) hi.z = p.z;
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(positions_.size());
  size_t count = positions_.size();
  // Written as i + 2 < size because size - 2 would wrap around for an empty list; one or two
  // leftover indices are ignored.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= count || b >= count || c >= count) continue;
    // The cross product is twice the triangle's area long, so adding it without normalising gives
    // larger faces more weight.
    Vector3 f = Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    n[a] += f;
    n[b] += f;
    n[c] += f;
  }
  for (Vector3& v : n) v.Normalize();
  SetNormals(std::move(n));
}

// Everything is gathered in local arrays and moved in at the end, so this mesh may itself be one
// of the parts.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts) {
  std::vector<Vector3> pos, nor;
  std::vector<Vector2> uv;
  std::vector<Color> col;
  std::vector<uint32_t> idx;
  bool anyNormals = false, anyUv = false, anyColors = false;
  for (const auto& p : parts)
    if (p.mesh) {
      // The combined array of an attribute is either empty or covers every vertex, so if one part
      // has it, parts without it are padded with up, (0, 0) or white.
      anyNormals |= !p.mesh->normals().empty();
      anyUv |= !p.mesh->uv().empty();
      anyColors |= !p.mesh->colors().empty();
    }
  for (const auto& p : parts) {
    if (!p.mesh) continue;
    const Mesh& m = *p.mesh;
    auto base = static_cast<uint32_t>(pos.size());
    size_t n = m.positions_.size();
    // The inverse transpose keeps normals at right angles to their surface under uneven scale; the
    // plain matrix would tilt them.
    Matrix4x4 normalMatrix = p.transform.inverse().transpose();
    for (size_t i = 0; i < n; ++i) {
      pos.push_back(p.transform.MultiplyPoint3x4(m.positions_[i]));
      if (anyNormals)
        nor.push_back(i < m.normals_.size() ? normalMatrix.MultiplyVector(m.normals_[i]).normalized() : Vector3::up());
      if (anyUv) uv.push_back(i < m.uv_.size() ? m.uv_[i] : Vector2{});
      if (anyColors) col.push_back(i < m.colors_.size() ? m.colors_[i] : Color::white());
    }
    for (uint32_t k : m.indices_)
      if (k < n) idx.push_back(base + k);
  }
  positions_ = std::move(pos);
  normals_ = std::move(nor);
  uv_ = std::move(uv);
  colors_ = std::move(col);
  indices_ = std::move(idx);
  MarkDirty(kAll);
  RecalculateBounds();
}

namespace Meshes {
namespace {
void AddFace(Mesh& m, std::vector<Vector3>& p, std::vector<Vector3>& n, std::vector<Vector2>& uv,
             std::vector<uint32_t>& idx, Vector3 normal) {
  // For the top and bottom faces up is parallel to the normal and the cross product below would be
  // zero, so forward is used.
  Vector3 v = std::fabs(normal.y) > 0.5f ? Vector3::forward() : Vector3::up();
  Vector3 u = Vector3::Cross(normal, v);
  Vector3 c = normal * 0.5f;
  auto base = static_cast<uint32_t>(p.size());
  // For the normal (0, 0, -1), v is +y and u is +x, so the corners run bottom left, top left, top
  // right, bottom right: clockwise seen from outside.
  p.push_back(c - u * 0.5f - v * 0.5f);
  p.push_back(c - u * 0.5f + v * 0.5f);
  p.push_back(c + u * 0.5f + v * 0.5f);
  p.push_back(c + u * 0.5f - v * 0.5f);
  for (int i = 0; i < 4; ++i) n.push_back(normal);
  uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  (void)m;
}
}  // namespace

std::shared_ptr<Mesh> Cube() {
  auto m = std::make_shared<Mesh>("Cube");
  std::vector<Vector3> p, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> idx;
  for (Vector3 f : {Vector3::back(), Vector3::forward(), Vector3::left(), Vector3::right(), Vector3::up(),
                    Vector3::down()})
    AddFace(*m, p, n, uv, idx, f);
  m->SetVertices(std::move(p));
  m->SetNormals(std::move(n));
  m->SetUVs(std::move(uv));
  m->SetTriangles(std::move(idx));
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Quad() {
  auto m = std::make_shared<Mesh>("Quad");
  std::vector<Vector3> p, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> idx;
  AddFace(*m, p, n, uv, idx, Vector3::back());
  // AddFace sets the face half a unit out along its normal, but the quad must lie at z 0.
  for (Vector3& v : p) v.z = 0;
  m->SetVertices(std::move(p));
  m->SetNormals(std::move(n));
  m->SetUVs(std::move(uv));
  m->SetTriangles(std::move(idx));
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Plane() {
  auto m = std::make_shared<Mesh>("Plane");
  // Clockwise seen from above: (-x,-z), (-x,+z), (+x,+z), then (+x,-z).
  m->SetVertices({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
  m->SetNormals(std::vector<Vector3>(4, Vector3::up()));
  m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->SetTriangles({0, 1, 2, 0, 2, 3});
  m->RecalculateBounds();
  return m;
}
}  // namespace Meshes

}  // namespace engine
