/*
 * Turns primitive shapes into flat-shaded meshes and puts trees of named parts under engine
 * objects, whole or in pieces. Box, Bevel, Cone, Lathe and Extrude work out corners and a rough
 * outward direction, then hand each face to Polygon, which places, orients and stores it. Finish
 * moves the gathered arrays into a mesh and resets the builder. A Model refers to parents by
 * index, so a parent has to be added before its children; BuildModel relies on that order.
 * PartMatrix gives the rest pose that bounds and BuildDebris measure from.
 */
#include "content/models/model_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace content::models {

using engine::Matrix4x4;
using engine::Quaternion;

// The identity at the bottom gives Frame a matrix to return before the first Push.
MeshBuilder::MeshBuilder() { stack_.push_back(Matrix4x4::identity()); }

void MeshBuilder::Push(Vector3 pos, Vector3 euler, Vector3 scale) {
  // The current frame stands on the left, so the new placement is read inside it: a Push at x = 1
  // within a Push at x = 2 puts its origin at x = 3, if neither turns nor scales.
  stack_.push_back(Frame() * Matrix4x4::TRS(pos, Quaternion::Euler(euler), scale));
}

void MeshBuilder::Pop() {
  // The bottom identity stays even when there are more Pops than Pushes.
  if (stack_.size() > 1) stack_.pop_back();
}

void MeshBuilder::Polygon(const std::vector<Vector3>& points, Vector3 outward, Color c) {
  // Lathe passes two points when both ends of a segment lie on the axis; they end here without a
  // face.
  if (points.size() < 3) return;
  const Matrix4x4 m = Frame();
  std::vector<Vector3> p;
  p.reserve(points.size());
  for (Vector3 q : points) p.push_back(m.MultiplyPoint3x4(q));
  // Corners that lie on a straight edge (or repeat) would make slivers of no area.
  for (size_t i = 0; i < p.size() && p.size() >= 3;) {
    const Vector3 prev = p[(i + p.size() - 1) % p.size()], next = p[(i + 1) % p.size()];
    const Vector3 a = p[i] - prev, b = next - p[i];
    // The cross product is compared with the product of the edge lengths, so the test measures the
    // angle and not the size. A repeated corner has an edge of length 0 and passes too. After an
    // erase i stays, because the next corner has moved into its slot.
    if (Vector3::Cross(a, b).magnitude() <= 1e-6f * (a.magnitude() * b.magnitude() + 1e-12f))
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  if (p.size() < 3) return;
  // The face's normal for clockwise fronts (Newell's sum, robust to a bent corner).
  Vector3 n;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector3 a = p[i] - p[0], b = p[(i + 1) % p.size()] - p[0];
    // Each term is twice the signed area of a triangle at p[0], so the sum is the face's normal
    // with a length of twice its area. Taking differences from p[0] keeps the numbers small far
    // from the origin.
    n += Vector3::Cross(a, b);
  }
  if (n.sqrMagnitude() < 1e-12f) return;  // degenerate: a point or a line
  // The winding is turned so the front looks outward; the sign of n . d survives
  // the placement because n turns with the inverse transpose and d with the matrix.
  const Vector3 d = m.MultiplyVector(outward);
  if (Vector3::Dot(n, d) < 0) {
    // The first corner keeps its place and the rest run backwards, which flips the winding; the
    // normal is flipped with it so both agree.
    std::reverse(p.begin() + 1, p.end());
    n = n * -1.0f;
  }
  n.Normalize();
  // Corners are stored anew for each face and not shared with its neighbours. That gives every
  // face one normal over its whole area, the flat look.
  const auto base = static_cast<uint32_t>(positions_.size());
  for (Vector3 q : p) {
    positions_.push_back(q);
    normals_.push_back(n);
    colors_.push_back(c);
  }
  // A fan from the first corner: a quad at base 8 gives 8, 9, 10 and 8, 10, 11. It covers the
  // outline properly because the polygon is convex.
  for (uint32_t i = 1; i + 1 < p.size(); ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

void MeshBuilder::Box(Vector3 c, Vector3 s, Color col) {
  const Vector3 h = s * 0.5f;
  auto v = [&](float x, float y, float z) { return Vector3{c.x + x * h.x, c.y + y * h.y, c.z + z * h.z}; };
  // The corners have to follow the outline round, but either direction will do, since Polygon
  // turns the winding to match the direction given.
  Polygon({v(-1, -1, -1), v(-1, 1, -1), v(1, 1, -1), v(1, -1, -1)}, Vector3::back(), col);
  Polygon({v(-1, -1, 1), v(-1, 1, 1), v(1, 1, 1), v(1, -1, 1)}, Vector3::forward(), col);
  Polygon({v(-1, -1, -1), v(-1, -1, 1), v(-1, 1, 1), v(-1, 1, -1)}, Vector3::left(), col);
  Polygon({v(1, -1, -1), v(1, -1, 1), v(1, 1, 1), v(1, 1, -1)}, Vector3::right(), col);
  Polygon({v(-1, 1, -1), v(-1, 1, 1), v(1, 1, 1), v(1, 1, -1)}, Vector3::up(), col);
  Polygon({v(-1, -1, -1), v(-1, -1, 1), v(1, -1, 1), v(1, -1, -1)}, Vector3::down(), col);
}

void MeshBuilder::Bevel(Vector3 c, Vector3 s, float bevel, Color col) {
  const Vector3 h = s * 0.5f;
  // The top is inset by the bevel and cut by it again: both fit while it stays under half the narrower side.
  const float b = std::min({bevel, h.x * 0.45f, h.z * 0.45f, s.y * 0.45f});
  // The outline of the box's cross-section with its vertical edges cut: eight corners.
  auto ring = [&](float y, float inset) {
    const float x = h.x - inset, z = h.z - inset, bb = b;
    return std::vector<Vector3>{{c.x - x + bb, y, c.z - z}, {c.x - x, y, c.z - z + bb}, {c.x - x, y, c.z + z - bb},
                                {c.x - x + bb, y, c.z + z}, {c.x + x - bb, y, c.z + z}, {c.x + x, y, c.z + z - bb},
                                {c.x + x, y, c.z - z + bb}, {c.x + x - bb, y, c.z - z}};
  };
  const float y0 = c.y - h.y, y1 = c.y + h.y - b, y2 = c.y + h.y;
  const std::vector<Vector3> bottom = ring(y0, 0), middle = ring(y1, 0), top = ring(y2, b);
  Polygon(bottom, Vector3::down(), col);
  Polygon(top, Vector3::up(), col);
  for (size_t i = 0; i < 8; ++i) {
    const size_t j = (i + 1) % 8;
    // The direction from the centre to the middle of the edge, taken level, points out of the
    // wall. The slope above goes in by b and up by b, so adding as much height as length gives its
    // 45 degrees.
    Vector3 mid = (bottom[i] + bottom[j]) * 0.5f - Vector3{c.x, y0, c.z};
    mid.y = 0;
    Polygon({bottom[i], middle[i], middle[j], bottom[j]}, mid, col);
    Polygon({middle[i], top[i], top[j], middle[j]}, mid + Vector3::up() * mid.magnitude(), col);
  }
}

void MeshBuilder::Cone(Vector3 base, float r0, float r1, float height, int sides, Color c) {
  sides = std::max(sides, 3);
  auto corner = [&](int i, float r, float y) {
    // Angle 0 is +z and the corners run toward +x: with six sides corner 1 stands at 60 degrees, x
    // = 0.866 r, z = 0.5 r.
    const float a = 2 * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
    return Vector3{base.x + std::sin(a) * r, base.y + y, base.z + std::cos(a) * r};
  };
  std::vector<Vector3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    bottom.push_back(corner(i, r0, 0));
    top.push_back(corner(i, r1, height));
  }
  if (r0 > 0) Polygon(bottom, Vector3::down(), c);
  if (r1 > 0) Polygon(top, Vector3::up(), c);
  for (size_t i = 0; i < static_cast<size_t>(sides); ++i) {
    const size_t j = (i + 1) % static_cast<size_t>(sides);
    Vector3 out = (bottom[i] + bottom[j] + top[i] + top[j]) * 0.25f - base;
    out.y = 0;  // sideways is enough to tell out from in while the height is above 0
    // At radius 0 the ring's corners all fall on one point, so the side is a triangle. An end
    // without radius gets no cap either.
    if (r1 <= 0)
      Polygon({bottom[i], top[i], bottom[j]}, out, c);
    else if (r0 <= 0)
      Polygon({bottom[i], top[i], top[j]}, out, c);
    else
      Polygon({bottom[i], top[i], top[j], bottom[j]}, out, c);
  }
}

void MeshBuilder::Lathe(const std::vector<Vector2>& profile, int sides, Color c) {
  if (profile.size() < 2) return;
  sides = std::max(sides, 3);
  auto at = [&](const Vector2& p, int i) {
    // The modulo brings the last side back to the very corner the first began with, so no rounding
    // gap opens at the seam.
    const float a = 2 * engine::Mathf::PI * static_cast<float>(i % sides) / static_cast<float>(sides);
    return Vector3{std::sin(a) * p.x, p.y, std::cos(a) * p.x};
  };
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const Vector2 a = profile[k], b = profile[k + 1];
    for (int i = 0; i < sides; ++i) {
      std::vector<Vector3> q;
      q.push_back(at(a, i));
      // An end on the axis gives one corner instead of two, which makes a triangle there.
      if (a.x > 0) q.push_back(at(a, i + 1));
      if (b.x > 0) q.push_back(at(b, i + 1));
      q.push_back(at(b, i));
      // Outward: away from the axis, and up or down where the profile runs flat.
      const float mid = 2 * engine::Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
      const Vector3 radial{std::sin(mid), 0, std::cos(mid)};
      const Vector2 t = b - a;  // the profile's direction; its outward normal is (t.y, -t.x) for a rising profile
      // From (0.9, 0.85) to (0.85, 1.1) t is (-0.05, 0.25), so out is 0.25 sideways and 0.05 up.
      // The sign follows the order of the points: list the outer profile from bottom to top.
      const Vector3 out = radial * t.y + Vector3::up() * -t.x;
      Polygon(q, out, c);
    }
  }
  auto cap = [&](const Vector2& p, Vector3 dir) {
    if (p.x <= 0) return;
    std::vector<Vector3> ring;
    for (int i = 0; i < sides; ++i) ring.push_back(at(p, i));
    Polygon(ring, dir, c);
  };
  const bool rising = profile.back().y >= profile.front().y;
  cap(profile.front(), rising ? Vector3::down() : Vector3::up());
  cap(profile.back(), rising ? Vector3::up() : Vector3::down());
}

void MeshBuilder::Extrude(const std::vector<Vector2>& outline, float z0, float z1, Color c) {
  if (outline.size() < 3) return;
  Vector2 centre;
  for (Vector2 p : outline) centre += p;
  // The average of the corners lies inside a convex outline, so the way from it to an edge's
  // middle points outward. For corners at y 0, 0.9, 0.9, 0 it is at 0.45, and the bottom edge
  // looks down.
  centre = centre / static_cast<float>(outline.size());
  std::vector<Vector3> front, back;
  for (Vector2 p : outline) {
    front.push_back({p.x, p.y, z0});
    back.push_back({p.x, p.y, z1});
  }
  // With z1 below z0 the ends change places, and so do the directions their faces look.
  const float dir = z1 >= z0 ? 1.0f : -1.0f;
  Polygon(front, Vector3::back() * dir, c);
  Polygon(back, Vector3::forward() * dir, c);
  for (size_t i = 0; i < outline.size(); ++i) {
    const size_t j = (i + 1) % outline.size();
    const Vector2 mid = (outline[i] + outline[j]) * 0.5f - centre;
    Polygon({front[i], back[i], back[j], front[j]}, {mid.x, mid.y, 0}, c);
  }
}

std::shared_ptr<engine::Mesh> MeshBuilder::Finish(const std::string& name) {
  auto mesh = std::make_shared<engine::Mesh>(name);
  mesh->SetVertices(std::move(positions_));
  mesh->SetNormals(std::move(normals_));
  mesh->SetColors(std::move(colors_));
  mesh->SetTriangles(std::move(indices_));
  mesh->RecalculateBounds();
  // A moved-from vector has no promised content, so the arrays are cleared before the next mesh.
  // The stack is reset as well, which drops any Push left open.
  positions_.clear();
  normals_.clear();
  colors_.clear();
  indices_.clear();
  stack_.assign(1, Matrix4x4::identity());
  return mesh;
}

int Model::Add(std::string partName, int parent, Vector3 position, Vector3 euler, std::shared_ptr<engine::Mesh> mesh) {
  // The parent index is stored unchecked. It has to be -1 or an index that an earlier Add
  // returned.
  parts.push_back({std::move(partName), parent, position, euler, std::move(mesh)});
  return static_cast<int>(parts.size()) - 1;
}

int Model::Find(const std::string& partName) const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == partName) return static_cast<int>(i);
  return -1;
}

Matrix4x4 Model::PartMatrix(int index) const {
  Matrix4x4 m;
  for (int i = index; i >= 0; i = parts[static_cast<size_t>(i)].parent) {
    const ModelPart& p = parts[static_cast<size_t>(i)];
    // Each ancestor is multiplied on the left on the way up to the root. Scale is one throughout,
    // so the result is a pure turn and move, which BuildDebris needs to read a rotation from it.
    m = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), Vector3::one()) * m;
  }
  return m;
}

int Model::triangleCount() const {
  int n = 0;
  // Counts what is drawn: a mesh shared by three parts counts three times, and shadow meshes count
  // too.
  for (const ModelPart& p : parts)
    if (p.mesh) n += static_cast<int>(p.mesh->triangles().size() / 3);
  return n;
}

int Model::meshCount() const {
  int n = 0;
  for (const ModelPart& p : parts) n += p.mesh ? 1 : 0;
  return n;
}

engine::Bounds Model::bounds() const {
  bool any = false;
  Vector3 lo, hi;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].mesh || parts[i].shadow) continue;
    const Matrix4x4 m = PartMatrix(static_cast<int>(i));
    // Every vertex is placed, not the corners of the mesh's own box, so the box stays tight around
    // turned parts. The first vertex starts both limits; starting from zero would pull the origin
    // in.
    for (Vector3 v : parts[i].mesh->vertices()) {
      const Vector3 w = m.MultiplyPoint3x4(v);
      lo = any ? Vector3::Min(lo, w) : w;
      hi = any ? Vector3::Max(hi, w) : w;
      any = true;
    }
  }
  engine::Bounds b;
  if (any) b.SetMinMax(lo, hi);
  return b;
}

namespace {
void AddLooks(engine::GameObject& o, const ModelPart& part, const BuildOptions& options) {
  o.AddComponent<engine::MeshFilter>()->sharedMesh = part.mesh;
  auto* r = o.AddComponent<engine::MeshRenderer>();
  if (part.shadow) {
    r->SetSharedMaterial(ShadowMaterial());
    // Returning here also keeps the shadow out of options.renderers, so a change of colour scheme
    // over that list does not reach it.
    return;  // a shadow keeps its material whoever owns the model
  }
  if (options.material) r->SetSharedMaterial(options.material);
  if (options.renderers) options.renderers->push_back(r);
}

bool Under(const Model& model, int part, int top) {
  // The part itself counts as under itself, so limiting debris to a part includes that part's own
  // mesh.
  for (int i = part; i >= 0; i = model.parts[static_cast<size_t>(i)].parent)
    if (i == top) return true;
  return false;
}
}  // namespace

std::vector<engine::Transform*> BuildModel(const Model& model, engine::Transform& parent, const BuildOptions& options) {
  std::vector<engine::Transform*> made(model.parts.size(), nullptr);
  for (size_t i = 0; i < model.parts.size(); ++i) {
    const ModelPart& p = model.parts[i];
    // The parent's entry in made is already filled because parents precede children in parts.
    engine::Transform& under = p.parent < 0 ? parent : *made[static_cast<size_t>(p.parent)];
    engine::Transform* t = nullptr;
    // The search covers direct children of this parent, so sibling parts need different names: a
    // second part of the same name would take over the first one's object.
    for (engine::Transform* c : under.children())
      if (c->gameObject().name() == p.name) t = c;
    // Being listed is not enough to keep a place: an object created here still gets the model's
    // placement.
    const bool placed = t && std::find(options.keepPlacement.begin(), options.keepPlacement.end(), p.name) !=
                                 options.keepPlacement.end();
    if (!t) t = &engine::GameObject::Create(p.name, &under)->transform();
    if (!placed) t->SetLocalPositionAndRotation(p.position, Quaternion::Euler(p.euler));
    if (p.mesh && options.looks) AddLooks(t->gameObject(), p, options);
    made[i] = t;
  }
  return made;
}

engine::GameObject* BuildDebris(const Model& model, engine::Transform& parent, const BuildOptions& options,
                                const std::string& under, const std::string& groupName,
                                const std::string& without) {
  // A name that is not found gives -1, the same as an empty one: the whole model is then used, or
  // nothing is left out.
  const int top = under.empty() ? -1 : model.Find(under);
  const int left = without.empty() ? -1 : model.Find(without);
  engine::GameObject* group =
      engine::GameObject::Create(groupName.empty() ? model.name + ".Debris" : groupName, &parent);
  // Pieces sit where they sit in the model, relative to the group (the top part's place when limited).
  const Matrix4x4 origin = top >= 0 ? model.PartMatrix(top).inverse() : Matrix4x4::identity();
  for (size_t i = 0; i < model.parts.size(); ++i) {
    const ModelPart& p = model.parts[i];
    if (!p.mesh || p.shadow || (top >= 0 && !Under(model, static_cast<int>(i), top))) continue;
    if (left >= 0 && Under(model, static_cast<int>(i), left)) continue;
    const Matrix4x4 m = origin * model.PartMatrix(static_cast<int>(i));
    engine::GameObject* piece = engine::GameObject::Create(p.name, &group->transform());
    // The placement matrices hold no scale, so the rotation is the matrix's upper 3 x 3.
    const Vector3 f = m.MultiplyVector(Vector3::forward()), u = m.MultiplyVector(Vector3::up());
    piece->transform().SetLocalPositionAndRotation(m.GetPosition(), Quaternion::LookRotation(f, u));
    if (options.looks) AddLooks(*piece, p, options);
  }
  return group;
}

std::shared_ptr<engine::Material> ShadowMaterial() {
  // One material, made on the first call and shared by all ground shadows; changing it changes
  // every one of them.
  static const std::shared_ptr<engine::Material> m = [] {
    auto s = std::make_shared<engine::Material>(engine::ShaderKind::GroundDecal);
    s->name = "Shadow";
    s->color = {0, 0, 0, 0.35f};
    return s;
  }();
  return m;
}

}  // namespace content::models
