/*
 * Turns start points and a target into mesh vertices, in two classes built alike. The first Show
 * makes the mesh and one ray record per start point, holding the vertex indexes that later calls
 * write to. Positions are worked out in world space, then brought into the effect's local space.
 * The laser is complete after Show, while the lightning's Show sets only the end joints and
 * FixedUpdate moves the inner ones until Hide.
 */
#include "presentation/BeamEffects.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

using engine::Matrix4x4;
using engine::Vector3;

namespace {

/// The strip's side: n x d, or, for a beam along its normal, the right axis made square to the beam.
Vector3 Side(Vector3 n, Vector3 d, Vector3 right) {
  // For unit vectors the squared length is the squared sine of the angle between them, so the
  // limit of 1e-8 is met at about 0.0001 radians.
  const Vector3 c = Vector3::Cross(n, d);
  if (c.sqrMagnitude() > 1e-8f) return c.normalized();
  // Takes away the part of right that runs along the beam: right (0.6, 0.8, 0) with d (0, 1, 0)
  // leaves (0.6, 0, 0), which normalizes to (1, 0, 0). If nothing is left, right is returned as it
  // is.
  const Vector3 r = right - d * Vector3::Dot(right, d);
  return r.sqrMagnitude() > 1e-8f ? r.normalized() : right;
}

/// A vertex of the beam's edge at a height h across it, in the effect's local space.
Vector3 Edge(const Matrix4x4& toLocal, Vector3 location, Vector3 side, float h) {
  // The callers pass plus or minus half a width and it is halved again here, so a width of 1 puts
  // the edges 0.25 to either side of the line.
  return toLocal.MultiplyPoint3x4(location + side * (h / 2));
}

void ReplaceVertices(engine::Mesh& mesh) { mesh.MarkDirty(engine::Mesh::kPositions); }

}  // namespace

// --- LaserEffect ---------------------------------------------------------------

Vector3 LaserEffect::GetStartPoint(int index) const {
  return goTransform().TransformPoint(points[static_cast<size_t>(index)]);
}

// The normal, colour and bounds are taken once, here. The points must keep their number
// afterwards, since Show uses a ray's index to look up its start point.
void LaserEffect::BuildMesh() {
  const int count = static_cast<int>(points.size());
  rays.clear();
  std::vector<Vector3> vertices(static_cast<size_t>(count * VERTICES_PER_RAY));
  std::vector<engine::Vector2> uv;
  std::vector<uint32_t> triangles;
  for (int r = 0; r < count; ++r) {
    LazerRay ray;
    ray.transform = &goTransform();
    ray.normal = normal();
    const int a = r * VERTICES_PER_RAY;
    ray.indexes = {a, a + 1, a + 2, a + 3};
    rays.push_back(ray);
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    const auto u = static_cast<uint32_t>(a);
    // Each ray's vertices are the two start edges, then the two end edges. The second ray begins
    // at 4 and gets the triangles 4, 6, 5 and 6, 7, 5.
    triangles.insert(triangles.end(), {u, u + 2, u + 1, u + 2, u + 3, u + 1});
  }
  mesh_ = std::make_shared<engine::Mesh>("LaserEffect");
  mesh_->SetVertices(std::move(vertices));
  mesh_->SetNormals(std::vector<Vector3>(static_cast<size_t>(count * VERTICES_PER_RAY), Vector3::up()));
  mesh_->SetUVs(std::move(uv));
  mesh_->SetColors(std::vector<engine::Color>(static_cast<size_t>(count * VERTICES_PER_RAY), color));
  mesh_->SetTriangles(std::move(triangles));
  mesh_->SetBounds(bounds);
  if (meshFilter) meshFilter->sharedMesh = mesh_;
}

void LaserEffect::Show(Vector3 point, float offset) {
  target_ = point;
  if (!mesh_) BuildMesh();
  // The vertices are local, so a shown beam moves with its effect; Show must be called again to
  // keep the end on the target.
  const Matrix4x4 toLocal = goTransform().worldToLocalMatrix();
  const Vector3 right = goTransform().right();
  std::vector<Vector3>& v = mesh_->editVertices();
  for (size_t r = 0; r < rays.size(); ++r) {
    const LazerRay& ray = rays[r];
    const Vector3 s = GetStartPoint(static_cast<int>(r));
    // With the start at 0 and the target at 10 on one axis, an offset of 2 ends the beam at 8.
    const Vector3 e = point + (s - point).normalized() * offset;
    const Vector3 d = (e - s).normalized();
    const Vector3 side = Side(ray.normal, d, right);
    v[static_cast<size_t>(ray.indexes[0])] = Edge(toLocal, s, side, -startWidth * 0.5f);
    v[static_cast<size_t>(ray.indexes[1])] = Edge(toLocal, s, side, startWidth * 0.5f);
    v[static_cast<size_t>(ray.indexes[2])] = Edge(toLocal, e, side, -endWidth * 0.5f);
    v[static_cast<size_t>(ray.indexes[3])] = Edge(toLocal, e, side, endWidth * 0.5f);
  }
  ReplaceVertices(*mesh_);
  isHidden_ = false;
}

void LaserEffect::Hide() {
  isHidden_ = true;
  if (!mesh_) return;
  // The triangles stay but have no area, so nothing is drawn and the next Show needs no rebuild.
  for (Vector3& p : mesh_->editVertices()) p = Vector3::zero();
  ReplaceVertices(*mesh_);
}

// --- LightingEffect ------------------------------------------------------------

bool LightingEffect::CheckSettings(int segments, std::string* error) {
  if (segments >= 1) return true;
  if (error) *error = "segmentsCount must be at least 1, not " + std::to_string(segments);
  return false;
}

Vector3 LightingEffect::GetStartPoint(int index) const {
  return goTransform().TransformPoint(points[static_cast<size_t>(index)]);
}

void LightingEffect::BuildMesh() {
  std::string error;
  // After a refusal the mesh stays null and each Show comes back here; the flag keeps the error to
  // one message.
  if (refused_) return;
  if (!CheckSettings(segmentsCount, &error)) {
    refused_ = true;
    engine::Log::Error("LightingEffect " + gameObject().name() + ": " + error);
    return;
  }
  const int s = segmentsCount;
  // There is one joint more than there are segments: 8 segments give 9 joints and 18 vertices.
  const int perRay = VERTICES_PER_SEGMENT * s + 2;
  const int count = static_cast<int>(points.size());
  rays.clear();
  // TRIANGLES_PER_SEGMENT counts indexes, 6 for two triangles, so 8 segments take 48 per ray.
  std::vector<uint32_t> triangles(static_cast<size_t>(count * s * TRIANGLES_PER_SEGMENT));
  for (int j = 0; j < count; ++j) {
    LightingRay ray;
    ray.transform = &goTransform();
    ray.normal = normal();
    const int b = j * perRay;
    for (int k = 0; k <= s; ++k) ray.points.push_back({b + 2 * k, b + 2 * k + 1, Vector3::zero()});
    for (int k = 1; k <= s; ++k) {
      const auto a = static_cast<uint32_t>(b + 2 * k);
      // k starts at 1, hence the subtraction: with 8 segments, ray 1 begins at (1 + 8) * 6 - 6 =
      // 48, right behind ray 0.
      const auto at = static_cast<size_t>((k + j * s) * TRIANGLES_PER_SEGMENT - TRIANGLES_PER_SEGMENT);
      const uint32_t tri[6] = {a - 2, a, a - 1, a, a + 1, a - 1};
      for (size_t i = 0; i < 6; ++i) triangles[at + i] = tri[i];
    }
    rays.push_back(std::move(ray));
  }
  const auto n = static_cast<size_t>(count * perRay);
  mesh_ = std::make_shared<engine::Mesh>("LightingEffect");
  mesh_->SetVertices(std::vector<Vector3>(n));
  mesh_->SetNormals(std::vector<Vector3>(n, Vector3::up()));
  mesh_->SetUVs(std::vector<engine::Vector2>(n));
  mesh_->SetColors(std::vector<engine::Color>(n, color));
  mesh_->SetTriangles(std::move(triangles));
  mesh_->SetBounds(bounds);
  if (meshFilter) meshFilter->sharedMesh = mesh_;
}

void LightingEffect::Cast(LightingRay& ray, Vector3 start, Vector3 end, float w) {
  ray.direction = (end - start).normalized();
  // Kept on the ray so that FixedUpdate places the inner joints in the same space as the ends
  // written here, even if the effect has moved since.
  ray.localSpaceTransform = goTransform().worldToLocalMatrix();
  const size_t count = ray.points.size();
  // CheckSettings ensures at least one segment, so there are two joints or more and the divisor is
  // not zero.
  const float step = (end - start).magnitude() / static_cast<float>(count - 1);
  for (size_t i = 0; i < count; ++i) ray.points[i].point = start + ray.direction * (step * static_cast<float>(i));
  const Vector3 side = Side(ray.normal, ray.direction, goTransform().right());
  std::vector<Vector3>& v = mesh_->editVertices();
  for (const LightingPoint* p : {&ray.points.front(), &ray.points.back()}) {
    v[static_cast<size_t>(p->indexA)] = Edge(ray.localSpaceTransform, p->point, side, -w * 0.5f);
    v[static_cast<size_t>(p->indexB)] = Edge(ray.localSpaceTransform, p->point, side, w * 0.5f);
  }
}

void LightingEffect::Show(Vector3 point, float offset) {
  target_ = point;
  if (!mesh_) BuildMesh();
  if (!mesh_) return;
  for (size_t j = 0; j < rays.size(); ++j) {
    const Vector3 s = GetStartPoint(static_cast<int>(j));
    const Vector3 e = point + (s - point).normalized() * offset;
    Cast(rays[j], s, e, width);
  }
  ReplaceVertices(*mesh_);
  isHidden_ = false;
}

void LightingEffect::FixedUpdate() {
  // Without the hidden test a physics step would pull the inner joints out again after Hide.
  if (isHidden_ || !mesh_) return;
  engine::RandomGenerator& rng = engine::Random::Visual();
  const Vector3 right = goTransform().right();
  std::vector<Vector3>& v = mesh_->editVertices();
  for (LightingRay& ray : rays) {
    const float w = rng.Range(animationWidth.min, animationWidth.max);
    const Vector3 side = Side(ray.normal, ray.direction, right);
    // The first and last joints are skipped and stay on the start and the target; a ray of one
    // segment has nothing to jitter.
    for (size_t i = 1; i + 1 < ray.points.size(); ++i) {
      // The jitter is added to the stored straight-line point, not to the last jittered place, so
      // it does not build up over the steps.
      const Vector3 l = ray.points[i].point + right * rng.Range(-animationDelta, animationDelta);
      v[static_cast<size_t>(ray.points[i].indexA)] = Edge(ray.localSpaceTransform, l, side, -w * 0.5f);
      v[static_cast<size_t>(ray.points[i].indexB)] = Edge(ray.localSpaceTransform, l, side, w * 0.5f);
    }
  }
  ReplaceVertices(*mesh_);
}

void LightingEffect::Hide() {
  isHidden_ = true;
  if (!mesh_) return;
  for (Vector3& p : mesh_->editVertices()) p = Vector3::zero();
  ReplaceVertices(*mesh_);
}
