/*
 * Builds and updates the meshes of world markers: a four-cornered cursor, a sprite, a line and a
 * ring. The base's OnEnable has the marker build its mesh once, keeps copies of its arrays and
 * gives the mesh to the filter; later setters change a kept array and upload it whole. Before that
 * build, the cursor, sprite and line setters for colour, alpha and size only store what the build
 * will use, while UILine::SetPoints does nothing. The ring shows progress through vertex colours
 * and takes its overall colour from a material of its own.
 */
#include "ui/UIWorldMarkers.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

using engine::Color;
using engine::Mesh;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

/// The rectangle's corners bottom-left, top-left, top-right, bottom-right.
void Corners(Rect r, Vector2 (&c)[4]) {
  // The rectangle's y counts down from the image's top while mesh v counts up, hence the flip: {0,
  // 0, 0.5, 0.25} covers v from 0.75 to 1, the top quarter of the left half.
  c[0] = {r.x, 1 - (r.y + r.height)};
  c[1] = {r.x, 1 - r.y};
  c[2] = {r.x + r.width, 1 - r.y};
  c[3] = {r.x + r.width, 1 - (r.y + r.height)};
}

/// Two triangles per quad of four vertices from first: (a, a+2, a+1), (a+2, a, a+3).
void QuadTriangles(int quads, std::vector<uint32_t>& out) {
  for (int k = 0; k < quads; ++k) {
    // Quad k owns vertices 4k to 4k + 3; for k = 1 the indices are 4, 6, 5, 6, 4, 7.
    const auto a = static_cast<uint32_t>(4 * k);
    out.insert(out.end(), {a, a + 2, a + 1, a + 2, a, a + 3});
  }
}

std::shared_ptr<Mesh> Finish(std::vector<Vector3> v, std::vector<Vector2> uv, std::vector<uint32_t> t, Color color,
                             const char* name) {
  auto mesh = std::make_shared<Mesh>(name);
  const size_t n = v.size();
  mesh->SetVertices(std::move(v));
  mesh->SetUVs(std::move(uv));
  mesh->SetColors(std::vector<Color>(n, color));
  mesh->SetTriangles(std::move(t));
  // Normals and bounds are derived from the positions and triangles, so those must be set first.
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

/// Copies the kept array into the mesh and uploads it; no allocation once built.
void PutColors(Mesh& mesh, const std::vector<Color>& colors) {
  mesh.editColors().assign(colors.begin(), colors.end());
  mesh.MarkDirty(Mesh::kColors);
}
void PutVertices(Mesh& mesh, const std::vector<Vector3>& vertices) {
  mesh.editVertices().assign(vertices.begin(), vertices.end());
  mesh.MarkDirty(Mesh::kPositions);
}

/// A colour setter: into the kept array and the mesh once built, else into the
/// colour the build uses (keeping its alpha when asked).
void SetColorOf(Mesh* mesh, std::vector<Color>& colors, Color& stored, Color value, bool keepStoredAlpha) {
  if (!mesh) {
    stored = keepStoredAlpha ? Color{value.r, value.g, value.b, stored.a} : value;
    return;
  }
  // Once built, the value's own alpha is written to every vertex and the stored colour is left
  // alone; keepStoredAlpha matters only before the build.
  std::fill(colors.begin(), colors.end(), value);
  PutColors(*mesh, colors);
}

void SetAlphaOf(Mesh* mesh, std::vector<Color>& colors, Color& stored, float value) {
  if (!mesh) {
    stored.a = value;
    return;
  }
  for (Color& c : colors) c.a = value;
  PutColors(*mesh, colors);
}

}  // namespace

// --- UIWorldMarker ---

engine::Renderer* UIWorldMarker::renderer() {
  engine::Renderer* r = rendererReference_.get();
  if (!r) {
    r = GetComponent<engine::Renderer>();
    rendererReference_.reset(r);
  }
  return r;
}

bool UIWorldMarker::visible() {
  engine::Renderer* r = renderer();
  return r && r->enabled();
}

void UIWorldMarker::SetVisible(bool value) {
  if (engine::Renderer* r = renderer()) r->SetEnabled(value);
}

engine::Material* UIWorldMarker::material() {
  engine::Renderer* r = renderer();
  return r ? r->material() : nullptr;
}

void UIWorldMarker::SetMaterial(std::shared_ptr<engine::Material> value) {
  if (engine::Renderer* r = renderer()) r->SetSharedMaterial(std::move(value));
}

void UIWorldMarker::Give(std::shared_ptr<Mesh> mesh) {
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
  filter->sharedMesh = std::move(mesh);
}

void UIWorldMarker::OnEnable() {
  if (mesh_) return;
  mesh_ = BuildMesh(buildColor());
  // KeepArrays reads mesh_, so the mesh must be assigned first. The kept arrays then match its
  // vertex count, on which the later uploads rely.
  KeepArrays();
  Give(mesh_);
}

// This white mesh goes to the filter only; mesh_ is left alone, so a first OnEnable afterwards
// still builds the marker's own mesh and puts it in place.
void UIWorldMarker::GenerateMesh() { Give(BuildMesh(Color::white())); }

// --- UICursor ---

void UICursor::Layout(Vector2 size, Vector2 area, std::vector<Vector3>& out) {
  // Adding one sprite size to the area leaves exactly the area clear between the sprites. With
  // size 2 by 2 and area 10 by 6, the centres lie at x ±6 and y ±4, so the left sprites span -7 to
  // -5 and the right ones 5 to 7, with 10 between them.
  const float a = area.x + size.x, b = area.y + size.y;
  const Vector3 centres[SPITES_COUNT] = {{-a / 2, b / 2, 0}, {-a / 2, -b / 2, 0}, {a / 2, -b / 2, 0}, {a / 2, b / 2, 0}};
  const float hx = size.x / 2, hy = size.y / 2;
  const Vector3 corners[SPITE_VERTICES_COUNT] = {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}};
  out.resize(SPITES_COUNT * SPITE_VERTICES_COUNT);
  for (int k = 0; k < SPITES_COUNT; ++k)
    for (int j = 0; j < SPITE_VERTICES_COUNT; ++j)
      out[static_cast<size_t>(4 * k + j)] = centres[k] + corners[j];
}

std::shared_ptr<Mesh> UICursor::BuildMesh(Color color) {
  std::vector<Vector3> v;
  Layout(size, area, v);
  Vector2 c[4];
  Corners(uvsRect, c);
  // The image's top-left corner, c[1], lands on the outermost vertex of every sprite: vertex 1 of
  // the top-left sprite, 0 of the bottom-left, 3 of the bottom-right and 2 of the top-right.
  std::vector<Vector2> uv(v.size());
  // Each sprite turns the one corner image a quarter further, so all four point inward.
  for (int k = 0; k < SPITES_COUNT; ++k)
    for (int j = 0; j < SPITE_VERTICES_COUNT; ++j) uv[static_cast<size_t>(4 * k + j)] = c[(k + j) % 4];
  std::vector<uint32_t> t;
  QuadTriangles(SPITES_COUNT, t);
  return Finish(std::move(v), std::move(uv), std::move(t), color, "UICursor");
}

void UICursor::KeepArrays() {
  colors = mesh_->colors();
  vertices = mesh_->vertices();
}

void UICursor::SetArea(Vector2 value) {
  area = value;
  if (!mesh_) return;
  Layout(size, area, vertices);
  PutVertices(*mesh_, vertices);
}

void UICursor::SetColor(Color value) { SetColorOf(mesh_.get(), colors, defaultColor, value, true); }

void UICursor::SetAlpha(float value) { SetAlphaOf(mesh_.get(), colors, defaultColor, value); }

// --- UISprite ---

namespace {
void SpriteLayout(Vector2 size, std::vector<Vector3>& out) {
  const float hx = size.x / 2, hy = size.y / 2;
  out = {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}};
}
}  // namespace

std::shared_ptr<Mesh> UISprite::BuildMesh(Color color) {
  std::vector<Vector3> v;
  SpriteLayout(size, v);
  Vector2 c[4];
  Corners(uvsRect, c);
  std::vector<uint32_t> t;
  QuadTriangles(1, t);
  return Finish(std::move(v), {c[0], c[1], c[2], c[3]}, std::move(t), color, "UISprite");
}

void UISprite::KeepArrays() {
  colors = mesh_->colors();
  vertices = mesh_->vertices();
}

void UISprite::SetSize(Vector2 value) {
  size = value;
  if (!mesh_) return;
  SpriteLayout(size, vertices);
  PutVertices(*mesh_, vertices);
}

void UISprite::SetColor(Color value) { SetColorOf(mesh_.get(), colors, defaultColor, value, true); }

void UISprite::SetAlpha(float value) { SetAlphaOf(mesh_.get(), colors, defaultColor, value); }

// --- UILine ---

void UILine::Layout(Vector3 a, Vector3 b, std::vector<Vector3>& out) {
  const Vector3 d = (b - a).normalized();
  // The cross product is perpendicular to both the line and the marker's normal, so the width is
  // laid out in the plane that faces along that normal.
  const Vector3 side = Vector3::Cross(normal(), d).normalized();
  // The caps lie outside the two points, and border is the length that the whole image width would
  // take. With border 8 and stretchedRange 0.25 to 0.75, each cap is 2 long.
  const Vector3 at[4] = {a - d * (border * stretchedRange.start), a, b, b + d * (border * (1 - stretchedRange.end))};
  // The points come in world space but the mesh is local, so if the object moves, the line moves
  // with it until SetPoints is called again.
  const engine::Matrix4x4 toLocal = goTransform().worldToLocalMatrix();
  out.resize(VERTICES_COUNT);
  for (int i = 0; i < 4; ++i) {
    out[static_cast<size_t>(2 * i)] = toLocal.MultiplyPoint3x4(at[i] + side * (-width / 2));
    out[static_cast<size_t>(2 * i + 1)] = toLocal.MultiplyPoint3x4(at[i] + side * (width / 2));
  }
}

std::shared_ptr<Mesh> UILine::BuildMesh(Color color) {
  std::vector<Vector3> v;
  const Vector3 p = position();
  Layout(p + Vector3{-1, 0, 0}, p + Vector3{1, 0, 0}, v);
  const Rect r = uvsRect;
  // One u for each of Layout's four cross-sections: a full-width rectangle with stretchedRange
  // 0.25 to 0.75 gives 0, 0.25, 0.75 and 1, so only the image's middle stretches as the line
  // grows.
  const float us[4] = {r.x, r.x + r.width * stretchedRange.start, r.x + r.width * stretchedRange.end, r.x + r.width};
  std::vector<Vector2> uv(VERTICES_COUNT);
  for (int i = 0; i < 4; ++i) {
    uv[static_cast<size_t>(2 * i)] = {us[i], 1 - (r.y + r.height)};
    uv[static_cast<size_t>(2 * i + 1)] = {us[i], 1 - r.y};
  }
  std::vector<uint32_t> t = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7};
  return Finish(std::move(v), std::move(uv), std::move(t), color, "UILine");
}

void UILine::KeepArrays() {
  colors = mesh_->colors();
  vertices = mesh_->vertices();
}

void UILine::SetPoints(Vector3 a, Vector3 b, bool recalculateBounds) {
  if (!mesh_) return;
  Layout(a, b, vertices);
  PutVertices(*mesh_, vertices);
  // PutVertices marks only the positions, so without this the bounds stay those of earlier points.
  if (recalculateBounds) mesh_->RecalculateBounds();
}

void UILine::SetColor(Color value) { SetColorOf(mesh_.get(), colors, sourceColor, value, false); }

void UILine::SetAlpha(float value) { SetAlphaOf(mesh_.get(), colors, sourceColor, value); }

// --- UICircleBar ---

int UICircleBar::BuiltSegments(int value) { return std::max(value, MIN_SEGMENTS); }

std::shared_ptr<Mesh> UICircleBar::BuildMesh(Color color) {
  const int m = BuiltSegments(segments);
  if (m != segments) {
    static bool said = false;
    if (!said)
      engine::Log::Warning("UICircleBar " + gameObject().name() + ": " + std::to_string(segments) +
                           " segments cannot make a ring; built with " + std::to_string(m) + ".");
    said = true;
  }
  const auto n = static_cast<uint32_t>(2 * m);
  const float step = 360.0f / static_cast<float>(m);
  const float inner = radius - width;
  std::vector<Vector3> v(n);
  std::vector<Vector2> uv(n);
  for (int i = 0; i < m; ++i) {
    // Angle 0 points along +z and grows towards +x: with 8 segments the step is 45 degrees, and i
    // = 2 puts the outer vertex at (radius, 0, 0).
    const float t = static_cast<float>(i) * step * engine::Mathf::Deg2Rad;
    const float s = std::sin(t), c = std::cos(t);
    v[static_cast<size_t>(2 * i)] = {radius * s, 0, radius * c};
    v[static_cast<size_t>(2 * i + 1)] = {inner * s, 0, inner * c};
  }
  // The outer circle fills the texture and the inner one lies within it: with radius 10 and width
  // 2, the vertices at angle 0 get v 1 and 0.9.
  for (uint32_t i = 0; i < n; ++i) uv[i] = {v[i].x / (2 * radius) + 0.5f, v[i].z / (2 * radius) + 0.5f};
  std::vector<uint32_t> t;
  // Even indices are outer and odd ones inner. The modulo joins the last segment to the first:
  // with 8 segments and 16 vertices, i = 7 gives 14, 0, 15 and 15, 0, 1.
  t.reserve(6 * static_cast<size_t>(m));
  for (uint32_t i = 0; i < static_cast<uint32_t>(m); ++i)
    t.insert(t.end(), {(2 * i) % n, (2 * i + 2) % n, (2 * i + 1) % n, (2 * i + 1) % n, (2 * i + 2) % n,
                       (2 * i + 3) % n});
  return Finish(std::move(v), std::move(uv), std::move(t), color, "UICircleBar");
}

void UICircleBar::KeepArrays() { colors = mesh_->colors(); }

void UICircleBar::SetProgress(float value) {
  if (value == progress_) return;
  progress_ = value;
  if (!mesh_) return;
  const int m = static_cast<int>(colors.size() / 2);
  // The cast rounds down, so a segment is lit only when fully reached: with 8 segments, 0.55 gives
  // 4.4 and lights 4, and 0.99 still lights 7.
  const int count = static_cast<int>(std::clamp(value, 0.0f, 1.0f) * static_cast<float>(m));
  for (int i = 0; i < m; ++i) {
    const Color c = i < count ? firstColor : secondColor;
    colors[static_cast<size_t>(2 * i)] = c;
    colors[static_cast<size_t>(2 * i + 1)] = c;
  }
  PutColors(*mesh_, colors);
}

void UICircleBar::SetColor(Color value) {
  if (!material_) {
    engine::Renderer* r = renderer();
    if (!r) return;
    // The shared material is copied on the first call, so the colour does not reach other objects
    // that use it; later calls recolour the same copy.
    auto shared = r->sharedMaterial();
    material_ = shared ? std::make_shared<engine::Material>(*shared) : std::make_shared<engine::Material>();
    r->SetSharedMaterial(material_);
  }
  material_->color = value;
}
