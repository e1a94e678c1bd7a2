// The template meshes of the interface's flat images: a plain quad, the
// 16-vertex nine-slice plane and the 8-vertex three-slice strip. Vertices lie in
// the local x-y plane, centred on the origin, all colours white; triangles face
// the interface camera (clockwise seen from -z).
#pragma once

#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

class MeshBuilder {
 public:
  /// The nine cells of the nine-slice plane, row 3 x (cell row from the bottom) +
  /// (cell column from the left), corners bottom-left, top-left, top-right, bottom-right.
  static const std::array<std::array<int, 4>, 9> BLOCKS;

  /// A quad of that size with texture corners (uv.x, uv.y) bottom left and (uv.z, uv.w) top right.
  static std::shared_ptr<engine::Mesh> CreatePlane(engine::Vector2 size, engine::Vector4 uv);
  static std::shared_ptr<engine::Mesh> CreatePlane();
  static std::shared_ptr<engine::Mesh> CreatePlaneNine();
  static std::shared_ptr<engine::Mesh> CreatePlaneTree(bool vertical);
};
