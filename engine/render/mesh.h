// Meshes built at run time. Each attribute can be rewritten every frame; the
// renderer re-uploads only the attributes marked dirty since its last upload.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/asset_serial.h"

namespace engine {

/// What a backend keeps on the GPU for an asset; freed with the asset.
struct GpuResource {
  virtual ~GpuResource() = default;
};

class Mesh;

/// One part of a combined mesh: its mesh and where it sits.
struct CombineInstance {
  const Mesh* mesh = nullptr;
  Matrix4x4 transform;
};

class Mesh {
 public:
  enum Attribute : uint32_t {
    kPositions = 1, kNormals = 2, kUv = 4, kColors = 8, kIndices = 16, kAll = 31
  };

  Mesh() = default;
  explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh& o);

  std::string name;

  const std::vector<Vector3>& vertices() const { return positions_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<uint32_t>& triangles() const { return indices_; }
  int vertexCount() const { return static_cast<int>(positions_.size()); }

  /// Setting the positions leaves the bounds as they are; call RecalculateBounds
  /// (or set them) when they should follow.
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUVs(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  /// Indices out of range are dropped with their triangle when drawn, never read past the end.
  void SetTriangles(std::vector<uint32_t> indices);
  /// In-place editing: change the returned array, then call MarkDirty with its bit.
  std::vector<Vector3>& editVertices() { return positions_; }
  std::vector<Vector2>& editUVs() { return uv_; }
  std::vector<Color>& editColors() { return colors_; }
  std::vector<uint32_t>& editTriangles() { return indices_; }
  void MarkDirty(uint32_t attributes) { dirty_ |= attributes; ++version_; }
  void Clear();

  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  /// Smooth normals from the triangles, weighted by face area (clockwise fronts).
  void RecalculateNormals();

  /// Replaces this mesh with the parts placed by their matrices (normals turned with them).
  void CombineMeshes(const std::vector<CombineInstance>& parts);

  // --- for backends ---
  uint32_t dirty() const { return dirty_; }
  void ClearDirty() const { dirty_ = 0; }
  uint64_t version() const { return version_; }
  /// Order of creation (a copy counts as new; assigning keeps this mesh's).
  uint64_t serial() const { return serial_.value(); }
  mutable std::unique_ptr<GpuResource> gpu;

 private:
  AssetSerial serial_;
  std::vector<Vector3> positions_, normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
  mutable uint32_t dirty_ = kAll;
  uint64_t version_ = 0;
};

namespace Meshes {
/// Unit cube centred on the origin with outward normals and clockwise fronts.
std::shared_ptr<Mesh> Cube();
/// Quad of 1 x 1 in the xy plane facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> Quad();
/// Quad of 1 x 1 in the xz plane facing up, u along +x and v along +z.
std::shared_ptr<Mesh> Plane();
}  // namespace Meshes

}  // namespace engine
