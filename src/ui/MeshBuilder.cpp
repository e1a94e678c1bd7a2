/*
 * Builds flat meshes around the origin at z = 0: a single quad, a three by three grid and a row of
 * three. Each maker lists corners, texture coordinates and triangles by hand, and Finish adds
 * white colours, normals and bounds. Triangles name vertices by position, so reordering a vertex
 * list means renumbering them.
 */
#include "ui/MeshBuilder.h"

#include <vector>

using engine::Vector2;
using engine::Vector3;

// Each row holds the corners of one CreatePlaneNine cell: bottom-left, top-left, top-right,
// bottom-right. Cells run left to right from the bottom row up, while that mesh lists its
// triangles from the top row down.
const std::array<std::array<int, 4>, 9> MeshBuilder::BLOCKS = {{{8, 9, 10, 11},
                                                                 {11, 10, 12, 13},
                                                                 {13, 12, 14, 15},
                                                                 {9, 0, 3, 10},
                                                                 {10, 3, 5, 12},
                                                                 {12, 5, 7, 14},
                                                                 {0, 1, 2, 3},
                                                                 {3, 2, 4, 5},
                                                                 {5, 4, 6, 7}}};

namespace {
std::shared_ptr<engine::Mesh> Finish(const char* name, std::vector<Vector3> v, std::vector<Vector2> uv,
                                     std::vector<uint32_t> indices) {
  auto mesh = std::make_shared<engine::Mesh>(name);
  // Counted before the move below empties the vector.
  size_t n = v.size();
  mesh->SetVertices(std::move(v));
  mesh->SetUVs(std::move(uv));
  mesh->SetColors(std::vector<engine::Color>(n, engine::Color::white()));
  mesh->SetTriangles(std::move(indices));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}
}  // namespace

std::shared_ptr<engine::Mesh> MeshBuilder::CreatePlane(Vector2 size, engine::Vector4 uv) {
  float w = size.x * 0.5f, h = size.y * 0.5f;
  // The vector holds left, bottom, right and top, in that order.
  return Finish("Plane", {{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}},
                {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}}, {0, 1, 2, 2, 3, 0});
}

std::shared_ptr<engine::Mesh> MeshBuilder::CreatePlane() { return CreatePlane({1, 1}, {0, 0, 1, 1}); }

std::shared_ptr<engine::Mesh> MeshBuilder::CreatePlaneNine() {
  std::vector<Vector3> v = {{-0.3f, 0.1f, 0},  {-0.3f, 0.3f, 0},  {-0.1f, 0.3f, 0},  {-0.1f, 0.1f, 0},
                            {0.1f, 0.3f, 0},   {0.1f, 0.1f, 0},   {0.3f, 0.3f, 0},   {0.3f, 0.1f, 0},
                            {-0.3f, -0.3f, 0}, {-0.3f, -0.1f, 0}, {-0.1f, -0.1f, 0}, {-0.1f, -0.3f, 0},
                            {0.1f, -0.1f, 0},  {0.1f, -0.3f, 0},  {0.3f, -0.1f, 0},  {0.3f, -0.3f, 0}};
  // Neighbouring cells share corners, so each corner has one coordinate: u changes only across the
  // right column and v only across the top row.
  std::vector<Vector2> uv = {{0, 0}, {0, 1}, {0, 1}, {0, 0}, {0, 1}, {0, 0}, {1, 1}, {1, 0},
                             {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}};
  return Finish("PlaneNine", std::move(v), std::move(uv),
                {0, 1,  2,  2,  3,  0,  3, 2,  4,  4,  5,  3,  5,  4,  6,  6,  7,  5,
                 9, 0,  3,  3,  10, 9,  10, 3, 5,  5,  12, 10, 12, 5,  7,  7,  14, 12,
                 8, 9,  10, 10, 11, 8,  11, 10, 12, 12, 13, 11, 13, 12, 14, 14, 15, 13});
}

std::shared_ptr<engine::Mesh> MeshBuilder::CreatePlaneTree(bool vertical) {
  const float t = 1.0f / 6.0f;
  std::vector<Vector3> v = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {-t, -0.5f, 0},   {-t, 0.5f, 0},
                            {t, -0.5f, 0},     {t, 0.5f, 0},     {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
  std::vector<Vector2> uv = {{0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
  std::vector<uint32_t> horizontal = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7};
  // The same six triangles wound the other way, so the flag flips the facing side and leaves
  // corners and texture coordinates as they are.
  std::vector<uint32_t> upright = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7};
  return Finish("PlaneThree", std::move(v), std::move(uv), vertical ? std::move(upright) : std::move(horizontal));
}
