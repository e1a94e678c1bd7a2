/*
 * Builds bar meshes from pairs of vertices and shows progress by rewriting their colours, leaving
 * the shape alone. RebuildMesh checks segments through Accept and puts a new mesh in the object's
 * filter. SetProgress needs that mesh and returns without a word when it is missing or its vertex
 * count no longer fits segments, so a change of segments calls for RebuildMesh first. Count turns
 * a fraction into the number of pairs to colour.
 */
#include "foundation/ProgressBar.h"

#include <cmath>
#include <vector>

#include "engine/core/log.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

bool ProgressBar::CheckSegments(int segments, std::string* error) {
  if (segments >= 1) return true;
  if (error) *error = "segments must be at least 1, not " + std::to_string(segments);
  return false;
}

engine::MeshFilter* ProgressBar::meshFilter() {
  // While no filter is found the lookup is repeated on each call, so one added later is picked up.
  if (!meshFilterPointer_) meshFilterPointer_ = GetComponent<engine::MeshFilter>();
  return meshFilterPointer_;
}

bool ProgressBar::Accept(const char* kind, int segments) {
  std::string error;
  if (CheckSegments(segments, &error)) return true;
  // refused_ is not cleared again, so a bar logs its first refusal only, however often it is
  // rebuilt.
  if (!refused_) engine::Log::Error(std::string(kind) + " " + gameObject().name() + ": " + error);
  refused_ = true;
  return false;
}

namespace {
/// fraction clamped to [0, 1] times n, truncated; a fraction that is not a number counts none.
int Count(float fraction, int n) {
  // Tested before the cast, because converting a NaN to int is undefined.
  if (std::isnan(fraction)) return 0;
  // A partly reached segment does not count: 0.99 of 16 is 15.84, which gives 15.
  return static_cast<int>(engine::Mathf::Clamp01(fraction) * static_cast<float>(n));
}
}  // namespace

// --- DynamicCircleBar ------------------------------------------------------------

void DynamicCircleBar::RebuildMesh() {
  if (!Accept("DynamicCircleBar", segments)) return;
  engine::MeshFilter* filter = meshFilter();
  if (!filter) return;
  const int n = 2 * segments;
  std::vector<Vector3> vertices(static_cast<size_t>(n));
  std::vector<Vector2> uv(static_cast<size_t>(n));
  std::vector<uint32_t> triangles;
  triangles.reserve(static_cast<size_t>(6 * segments));
  for (int a = 0; a < segments; ++a) {
    // Dividing by segments, not segments - 1, keeps the last start short of arcAngle: 16 segments
    // over 360 degrees start 22.5 apart and end at 337.5, so no pair doubles the first.
    const float theta = arcAngle * static_cast<float>(a) / static_cast<float>(segments) * engine::Mathf::Deg2Rad;
    const float s = std::sin(theta), c = std::cos(theta);
    const auto i = static_cast<size_t>(2 * a);
    vertices[i] = {radius * s, radius * c, 0};
    vertices[i + 1] = {(radius - height) * s, (radius - height) * c, 0};
    // Maps the circle into the unit square, whatever the radius: the top gets (0.5, 1). Both
    // vertices of a pair share one coordinate.
    uv[i] = uv[i + 1] = {0.5f + s / 2, 0.5f + c / 2};
    // The last segment joins back to the first pair.
    auto v = [n](int k) { return static_cast<uint32_t>(k % n); };
    // Two triangles share the edge between this inner vertex and the next outer one. With 16
    // segments the last quad asks for 32 and 33, which wrap to 0 and 1.
    triangles.insert(triangles.end(), {v(2 * a), v(2 * a + 2), v(2 * a + 1), v(2 * a + 1), v(2 * a + 2), v(2 * a + 3)});
  }
  auto mesh = std::make_shared<engine::Mesh>("DynamicCircleBar");
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(std::move(uv));
  mesh->SetColors(std::vector<Color>(static_cast<size_t>(n), firstColor));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  filter->sharedMesh = std::move(mesh);
}

void DynamicCircleBar::SetProgress(float progress) {
  engine::MeshFilter* filter = meshFilter();
  // Segments changed since the build would recolour a mesh of another size.
  if (!filter || !filter->sharedMesh || segments < 1 || filter->sharedMesh->vertexCount() != 2 * segments) return;
  // Recoloured in place, so anything else holding this mesh changes with it.
  engine::Mesh& mesh = *filter->sharedMesh;
  const int count = Count(progress, segments);
  std::vector<Color> colors(static_cast<size_t>(2 * segments));
  for (int i = 0; i < segments; ++i)
    colors[static_cast<size_t>(2 * i)] = colors[static_cast<size_t>(2 * i + 1)] = i < count ? secondColor : firstColor;
  mesh.SetColors(std::move(colors));
}

// --- DynamicLinearBar ------------------------------------------------------------

std::shared_ptr<engine::Mesh> DynamicLinearBar::CreateBarMesh(Vector2 size, Vector3 center, Color color) const {
  if (segments < 1) return nullptr;
  // One column more than segments, to close the right end: 8 segments need 9 columns, 18 vertices.
  const auto n = static_cast<size_t>(2 * segments + 2);
  std::vector<Vector3> vertices(n);
  std::vector<Vector2> uv(n);
  std::vector<uint32_t> triangles;
  triangles.reserve(static_cast<size_t>(6 * segments));
  for (int j = 0; j <= segments; ++j) {
    // Centres the strip: width 1 with 8 segments runs from -0.5 at j 0 through 0 at j 4 to 0.5 at
    // j 8.
    const float x = size.x / static_cast<float>(segments) * static_cast<float>(j) - size.x / 2;
    const auto i = static_cast<size_t>(2 * j);
    // Alternating 0 and 1 spreads the full texture width over each segment, mirrored in every
    // second one.
    const auto u = static_cast<float>(j % 2);
    vertices[i] = center + Vector3{x, size.y / 2, 0};
    uv[i] = {u, 1};
    vertices[i + 1] = center + Vector3{x, -size.y / 2, 0};
    uv[i + 1] = {u, 0};
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<uint32_t>(2 * s);
    triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  auto mesh = std::make_shared<engine::Mesh>("DynamicLinearBar");
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(std::move(uv));
  mesh->SetColors(std::vector<Color>(n, color));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<engine::Mesh> DynamicLinearBar::CreateBorderMesh(Vector2 size, Vector3 center, Color color) {
  auto mesh = std::make_shared<engine::Mesh>("DynamicLinearBar.Border");
  const float x = size.x / 2, y = size.y / 2;
  // Corners follow the strip's column order, upper before lower and left before right, so the
  // triangles below match those of a single strip segment.
  mesh->SetVertices({center + Vector3{-x, y, 0}, center + Vector3{-x, -y, 0}, center + Vector3{x, y, 0},
                     center + Vector3{x, -y, 0}});
  mesh->SetUVs(std::vector<Vector2>(4));
  mesh->SetColors(std::vector<Color>(4, color));
  mesh->SetTriangles({0, 1, 2, 1, 3, 2});
  mesh->RecalculateBounds();
  return mesh;
}

void DynamicLinearBar::RebuildMesh() {
  if (!Accept("DynamicLinearBar", segments)) return;
  // Accept has ruled out the segment counts for which CreateBarMesh returns null.
  if (engine::MeshFilter* filter = meshFilter()) filter->sharedMesh = CreateBarMesh(barSize, Vector3::zero(), firstColor);
}

void DynamicLinearBar::SetProgress(float progress) {
  engine::MeshFilter* filter = meshFilter();
  if (!filter || !filter->sharedMesh || segments < 1 || filter->sharedMesh->vertexCount() != 2 * segments + 2) return;
  // Counts the unfilled columns from the left: progress 0.25 with 8 segments gives 0.75 x 9 =
  // 6.75, so 6 columns take secondColor and 3 firstColor. Colours belong to columns, so the
  // segment between the two groups has a different colour at each end.
  const int count = Count(1 - progress, segments + 1);
  std::vector<Color> colors(static_cast<size_t>(2 * segments + 2));
  for (int i = 0; i <= segments; ++i)
    colors[static_cast<size_t>(2 * i)] = colors[static_cast<size_t>(2 * i + 1)] = i < count ? secondColor : firstColor;
  filter->sharedMesh->SetColors(std::move(colors));
}
