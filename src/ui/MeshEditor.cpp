/*
 * Keeps the vertex arrays of an object's mesh in step with the stored size, border, texture
 * rectangle, colour and alpha. A size, border or texture update stores its value, gets the mesh
 * from EditableMesh, which builds a missing one through RebuildMesh, then rewrites the affected
 * array and marks it dirty. RebuildMesh puts a template in the filter and replays the stored
 * values into it, so the template must be installed before the first update call. The nine-slice
 * and frame editors share the grid helpers, which address 16 vertices by column and row.
 */
#include "ui/MeshEditor.h"

#include <algorithm>

using engine::Color;
using engine::Mesh;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {
// The 16-vertex plane as four columns (left to right) and four rows (bottom to top).
constexpr int kColumns[4][4] = {{0, 1, 8, 9}, {2, 3, 10, 11}, {4, 5, 12, 13}, {6, 7, 14, 15}};
// Each vertex stands once in each table, so a pass over both sets every x and y. Vertex 10 is in
// column 1 and row 1, the lower left corner of the centre cell.
constexpr int kRows[4][4] = {{8, 11, 13, 15}, {9, 10, 12, 14}, {0, 3, 5, 7}, {1, 2, 4, 6}};

void Uploaded(Mesh& mesh, uint32_t attribute) {
  mesh.MarkDirty(attribute);
  if (attribute == Mesh::kPositions) mesh.RecalculateBounds();
}

// Places the grid's columns at xs and its rows at ys.
void WriteGrid(Mesh& mesh, const float (&xs)[4], const float (&ys)[4]) {
  auto& v = mesh.editVertices();
  for (int c = 0; c < 4; ++c)
    for (int i : kColumns[c]) v[static_cast<size_t>(i)].x = xs[c];
  for (int r = 0; r < 4; ++r)
    for (int i : kRows[r]) v[static_cast<size_t>(i)].y = ys[r];
  Uploaded(mesh, Mesh::kPositions);
}

void WriteGridUV(Mesh& mesh, const float (&us)[4], const float (&vs)[4]) {
  auto& uv = mesh.editUVs();
  for (int c = 0; c < 4; ++c)
    for (int i : kColumns[c]) uv[static_cast<size_t>(i)].x = us[c];
  for (int r = 0; r < 4; ++r)
    for (int i : kRows[r]) uv[static_cast<size_t>(i)].y = vs[r];
  Uploaded(mesh, Mesh::kUv);
}

// Nine-slice and frame sizing: the inner lines close at the centre on a size below twice the border.
void GridSize(Mesh& mesh, Vector2 size, Vector2 border) {
  // Width 64 with border 16 gives ix = 16 and columns at -32, -16, 16 and 32. At width 20 ix stops
  // at 0 and the columns are -16, 0, 0 and 16.
  float ix = std::max(0.0f, (size.x - 2 * border.x) / 2), iy = std::max(0.0f, (size.y - 2 * border.y) / 2);
  const float xs[4] = {-ix - border.x, -ix, ix, ix + border.x};
  const float ys[4] = {-iy - border.y, -iy, iy, iy + border.y};
  WriteGrid(mesh, xs, ys);
}

// Moves the inner lines to the border (at most half the size) from the outer edges where they are.
void GridBorder(Mesh& mesh, Vector2 size, Vector2 border) {
  // The inner max keeps the upper limit from falling below 0 on a negative size, since std::clamp
  // needs ordered limits.
  float cx = std::clamp(border.x, 0.0f, std::max(0.0f, size.x / 2));
  float cy = std::clamp(border.y, 0.0f, std::max(0.0f, size.y / 2));
  const auto& v = mesh.vertices();
  // Vertices 0, 6, 8 and 1 lie on the left, right, bottom and top edges. The edges are read from
  // the mesh, so its positions must already hold the wanted size.
  float left = v[0].x, right = v[6].x, bottom = v[8].y, top = v[1].y;
  const float xs[4] = {left, left + cx, right - cx, right};
  const float ys[4] = {bottom, bottom + cy, top - cy, top};
  WriteGrid(mesh, xs, ys);
}

void GridUV(Mesh& mesh, Rect r, Vector2 rate) {
  const float us[4] = {r.x, r.x + r.width * rate.x, r.x + r.width - r.width * rate.x, r.x + r.width};
  // The rows run bottom to top while r.y counts down: y 0, height 0.5 and rate 0.25 give v = 0.5,
  // 0.625, 0.875 and 1.
  const float vs[4] = {1 - (r.y + r.height), 1 - (r.y + r.height - r.height * rate.y), 1 - (r.y + r.height * rate.y),
                       1 - r.y};
  WriteGridUV(mesh, us, vs);
}

void WriteAlpha(Mesh& mesh, float a) {
  auto& colors = mesh.editColors();
  // Missing entries are filled with white; existing ones keep their red, green and blue.
  colors.resize(static_cast<size_t>(mesh.vertexCount()), Color::white());
  for (Color& c : colors) c.a = a;
  mesh.MarkDirty(Mesh::kColors);
}
}  // namespace

// --- MeshEditor ---

engine::MeshFilter* MeshEditor::meshFilter() {
  engine::MeshFilter* f = meshFilterPointer.get();
  if (!f) {
    f = GetComponent<engine::MeshFilter>();
    // A failed lookup stores null, so the next call searches again.
    meshFilterPointer.reset(f);
  }
  return f;
}

std::shared_ptr<Mesh> MeshEditor::sharedMesh() {
  engine::MeshFilter* f = meshFilter();
  if (!f) return nullptr;
  if (!f->sharedMesh) RebuildMesh();
  return f->sharedMesh;
}

void MeshEditor::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  if (engine::MeshFilter* f = meshFilter()) f->sharedMesh = std::move(mesh);
}

engine::Mesh* MeshEditor::currentMesh() {
  engine::MeshFilter* f = meshFilter();
  return f ? f->sharedMesh.get() : nullptr;
}

engine::Mesh* MeshEditor::EditableMesh(int count) {
  engine::MeshFilter* f = meshFilter();
  if (!f) return nullptr;
  // This does not recurse without end, because the plane editors' RebuildMesh fills the filter
  // before its updates come back here. Callers store their value first, so the build already uses
  // it.
  if (!f->sharedMesh) RebuildMesh();
  Mesh* mesh = f->sharedMesh.get();
  // Callers index up to count - 1 without further checks, so both arrays must have that length.
  if (!mesh || mesh->vertexCount() != count || static_cast<int>(mesh->uv().size()) != count) return nullptr;
  return mesh;
}

void MeshEditor::OnEnable() {
  // RebuildMesh returns early while the filter holds a mesh, so the old one must go first.
  SetSharedMesh(nullptr);
  RebuildMesh();
}

void MeshEditor::UpdateAlpha(float value) {
  alphaSource = value;
  // No mesh is built here; without one the stored value waits for ReapplyColorAndAlpha in the next
  // build.
  if (Mesh* mesh = currentMesh()) WriteAlpha(*mesh, value);
}

void MeshEditor::UpdateColor(Color value) {
  colorSource = value;
  Mesh* mesh = currentMesh();
  if (!mesh) return;
  auto& colors = mesh->editColors();
  colors.resize(static_cast<size_t>(mesh->vertexCount()));
  std::fill(colors.begin(), colors.end(), value);
  mesh->MarkDirty(Mesh::kColors);
}

void MeshEditor::ReapplyColorAndAlpha() {
  // The colour write replaces alpha too, so the alpha write must come last. A stored colour with
  // alpha 0.5 and a stored alpha of 1 end at 1.
  UpdateColor(colorSource);
  UpdateAlpha(alphaSource);
}

// --- PlaneEditor ---

PlaneEditor* PlaneEditor::Init(engine::GameObject& object, Vector2 size, Rect uv) {
  auto* editor = object.AddComponent<PlaneEditor>();
  editor->sizeSource = size;
  editor->uvSource = uv;
  return editor;
}

void PlaneEditor::SetUV(Rect value) { UpdateUV(value); }
void PlaneEditor::SetSize(Vector2 value) { UpdateSize(value); }

void PlaneEditor::UpdateSize(Vector2 value) {
  sizeSource = value;
  Mesh* mesh = EditableMesh(4);
  if (!mesh) return;
  float w = value.x / 2, h = value.y / 2;
  auto& v = mesh->editVertices();
  // The corners go bottom left, top left, top right, bottom right; UpdateUV relies on the same
  // order.
  v[0] = {-w, -h, 0};
  v[1] = {-w, h, 0};
  v[2] = {w, h, 0};
  v[3] = {w, -h, 0};
  Uploaded(*mesh, Mesh::kPositions);
}

void PlaneEditor::UpdateUV(Rect r) {
  uvSource = r;
  Mesh* mesh = EditableMesh(4);
  if (!mesh) return;
  auto& uv = mesh->editUVs();
  uv[0] = {r.x, 1 - (r.y + r.height)};
  uv[1] = {r.x, 1 - r.y};
  uv[2] = {r.x + r.width, 1 - r.y};
  uv[3] = {r.x + r.width, 1 - (r.y + r.height)};
  Uploaded(*mesh, Mesh::kUv);
}

void PlaneEditor::RebuildMesh() {
  if (!meshFilter() || currentMesh()) return;
  SetSharedMesh(MeshBuilder::CreatePlane());
  UpdateUV(uvSource);
  UpdateSize(sizeSource);
  ReapplyColorAndAlpha();
}

// --- PlaneNineEditor ---

void PlaneNineEditor::UpdateSize(Vector2 value) {
  sizeSource = value;
  if (Mesh* mesh = EditableMesh(16)) GridSize(*mesh, value, borderSource);
}

void PlaneNineEditor::UpdateBorder(Vector2 value) {
  borderSource = value;
  if (Mesh* mesh = EditableMesh(16)) GridBorder(*mesh, size(), value);
}

void PlaneNineEditor::UpdateUV(Rect value) {
  uvSource = value;
  if (Mesh* mesh = EditableMesh(16)) GridUV(*mesh, value, borderUVRateSource);
}

void PlaneNineEditor::UpdateBorderUVRate(Vector2 rate) {
  // Stored before the call, because UpdateUV reads the rate from the field.
  borderUVRateSource = rate;
  UpdateUV(uvSource);
}

void PlaneNineEditor::RebuildMesh() {
  if (!meshFilter() || currentMesh()) return;
  SetSharedMesh(MeshBuilder::CreatePlaneNine());
  // Size comes before border, because GridBorder measures from the outer edges that GridSize
  // places.
  UpdateSize(sizeSource);
  UpdateBorder(borderSource);
  UpdateUV(uvSource);
  ReapplyColorAndAlpha();
}

// --- PlaneThreeEditor ---

void PlaneThreeEditor::UpdateSize(Vector2 value) {
  sizeSource = value;
  Mesh* mesh = EditableMesh(8);
  if (!mesh) return;
  float w = value.x / 2, h = value.y / 2, b = borderSource;
  auto& v = mesh->editVertices();
  // Vertices go in pairs, one pair per dividing line, bottom to top when vertical and left to
  // right otherwise. Size 64 with border 16 puts the lines at -32, -16, 16 and 32.
  if (verticalSorce) {
    v[0] = {-w, -h, 0};
    v[1] = {w, -h, 0};
    v[2] = {-w, -h + b, 0};
    v[3] = {w, -h + b, 0};
    v[4] = {-w, h - b, 0};
    v[5] = {w, h - b, 0};
    v[6] = {-w, h, 0};
    v[7] = {w, h, 0};
  } else {
    v[0] = {-w, -h, 0};
    v[1] = {-w, h, 0};
    v[2] = {-w + b, -h, 0};
    v[3] = {-w + b, h, 0};
    v[4] = {w - b, -h, 0};
    v[5] = {w - b, h, 0};
    v[6] = {w, -h, 0};
    v[7] = {w, h, 0};
  }
  Uploaded(*mesh, Mesh::kPositions);
}

void PlaneThreeEditor::UpdateUV(Rect r) {
  uvSource = r;
  Mesh* mesh = EditableMesh(8);
  if (!mesh) return;
  float rate = borderUVRateSource;
  auto& uv = mesh->editUVs();
  if (verticalSorce) {
    const float vs[4] = {1 - (r.y + r.height), 1 - (r.y + r.height - r.height * rate), 1 - (r.y + r.height * rate),
                         1 - r.y};
    // i / 2 picks the line and i % 2 the side, matching UpdateSize: vertex 5 is on the third line,
    // at the right here and at the top in the other branch.
    for (int i = 0; i < 8; ++i) uv[static_cast<size_t>(i)] = {i % 2 == 0 ? r.x : r.x + r.width, vs[i / 2]};
  } else {
    const float us[4] = {r.x, r.x + r.width * rate, r.x + r.width - r.width * rate, r.x + r.width};
    for (int i = 0; i < 8; ++i)
      uv[static_cast<size_t>(i)] = {us[i / 2], i % 2 == 0 ? 1 - (r.y + r.height) : 1 - r.y};
  }
  Uploaded(*mesh, Mesh::kUv);
}

void PlaneThreeEditor::UpdateBorder(float value) {
  borderSource = value;
  UpdateSize(sizeSource);
}

void PlaneThreeEditor::UpdateBorderUVRate(float value) {
  borderUVRateSource = value;
  UpdateUV(uvSource);
}

void PlaneThreeEditor::SetVertical(bool value) {
  verticalSorce = value;
  // The two orientations order their vertices differently, so the mesh is replaced; RebuildMesh
  // would keep the existing one.
  ForceRebuildMesh();
}

void PlaneThreeEditor::Reapply() {
  // Border and rate need no step of their own, as these two calls read them from the fields.
  UpdateSize(sizeSource);
  UpdateUV(uvSource);
  ReapplyColorAndAlpha();
}

void PlaneThreeEditor::ForceRebuildMesh() {
  if (!meshFilter()) return;
  SetSharedMesh(MeshBuilder::CreatePlaneTree(verticalSorce));
  Reapply();
}

void PlaneThreeEditor::RebuildMesh() {
  if (!meshFilter() || currentMesh()) return;
  SetSharedMesh(MeshBuilder::CreatePlaneTree(verticalSorce));
  Reapply();
}

// --- PlaneBorderEditor ---

std::shared_ptr<Mesh> PlaneBorderEditor::CreatePlaneBorder() {
  auto mesh = MeshBuilder::CreatePlaneNine();
  std::vector<uint32_t> indices = mesh->triangles();
  // The centre cell is the pair 10 3 5, 5 12 10 (indices 24 to 29 of the nine-slice).
  indices.erase(indices.begin() + 24, indices.begin() + 30);
  // All 16 vertices stay, so EditableMesh(16) and the grid tables fit the frame too.
  mesh->SetTriangles(std::move(indices));
  mesh->name = "PlaneBorder";
  return mesh;
}

void PlaneBorderEditor::UpdateSize(Vector2 value) {
  sizeSource = value;
  if (Mesh* mesh = EditableMesh(16)) GridSize(*mesh, value, borderSource);
}

void PlaneBorderEditor::UpdateBorder(Vector2 value) {
  borderSource = value;
  if (Mesh* mesh = EditableMesh(16)) GridBorder(*mesh, size(), value);
}

void PlaneBorderEditor::UpdateUV(Rect r) {
  uvSource = r;
  Mesh* mesh = EditableMesh(16);
  if (!mesh) return;
  const float us[4] = {r.x, r.x + r.width / 3, r.x + 2 * r.width / 3, r.x + r.width};
  const float vs[4] = {1 - (r.y + r.height), 1 - (r.y + 2 * r.height / 3), 1 - (r.y + r.height / 3), 1 - r.y};
  WriteGridUV(*mesh, us, vs);
}

void PlaneBorderEditor::RebuildMesh() {
  if (!meshFilter() || currentMesh()) return;
  SetSharedMesh(CreatePlaneBorder());
  UpdateSize(sizeSource);
  UpdateBorder(borderSource);
  UpdateUV(uvSource);
  ReapplyColorAndAlpha();
}

// --- MutablePlaneEditor ---

bool MutablePlaneEditor::CacheArrays() {
  Mesh* mesh = EditableMesh(4);
  if (!mesh) return false;
  // The arrays are filled from the mesh only when their length is wrong. Later they outlive
  // rebuilds, and the apply methods overwrite all four entries before copying them out.
  if (vertices.size() != 4) vertices = mesh->vertices();
  if (uvs.size() != 4) uvs = mesh->uv();
  return true;
}

void MutablePlaneEditor::ApplyUV(Rect r) {
  if (!CacheArrays()) return;
  uvs[0] = {r.x, 1 - (r.y + r.height)};
  uvs[1] = {r.x, 1 - r.y};
  uvs[2] = {r.x + r.width, 1 - r.y};
  uvs[3] = {r.x + r.width, 1 - (r.y + r.height)};
  Mesh* mesh = currentMesh();
  std::copy(uvs.begin(), uvs.end(), mesh->editUVs().begin());
  Uploaded(*mesh, Mesh::kUv);
}

void MutablePlaneEditor::ApplySize(float width, float height) {
  if (!CacheArrays()) return;
  // The left edge comes from the stored full size, not from width, so it stays put: size 64 cut to
  // 16 spans -32 to -16.
  float left = -sizeSource.x / 2, h = height / 2;
  vertices[0] = {left, -h, 0};
  vertices[1] = {left, h, 0};
  vertices[2] = {left + width, h, 0};
  vertices[3] = {left + width, -h, 0};
  Mesh* mesh = currentMesh();
  std::copy(vertices.begin(), vertices.end(), mesh->editVertices().begin());
  Uploaded(*mesh, Mesh::kPositions);
}

void MutablePlaneEditor::Cut(float value) {
  ratio = value;
  // Working on a copy leaves uvSource whole, so repeated cuts do not compound. For x 0 and width
  // 1, a cut to 0.25 shows 0 to 0.25 with Left and 0.75 to 1 with Right.
  Rect r = uvSource;
  if (uvAnchor == UVAnchor::Right) r.x = r.x + r.width - r.width * value;
  r.width = r.width * value;
  ApplyUV(r);
  ApplySize(sizeSource.x * value, sizeSource.y);
}

void MutablePlaneEditor::SetUV(Rect value) {
  uvSource = value;
  ApplyUV(value);
}

void MutablePlaneEditor::SetSize(Vector2 value) {
  // The stored ratio is left alone, so a rebuild shows the cut quad again.
  sizeSource = value;
  ApplySize(value.x, value.y);
}

void MutablePlaneEditor::RebuildMesh() {
  if (!meshFilter() || currentMesh()) return;
  SetSharedMesh(MeshBuilder::CreatePlane());
  // Cut writes both positions and texture coordinates; at the initial ratio of 0 the quad has no
  // width.
  Cut(ratio);
  ReapplyColorAndAlpha();
}
