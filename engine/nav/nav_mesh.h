// The navigation mesh: baked at run time from triangles that the caller gives,
// then queried for nearest points, paths and straight-line tests.
//
// Areas: every triangle carries an area id in [0, 16). An area mask is a bit set
// of area ids (bit a for area a), so ground 16 is area 4 alone, air 56 is areas
// 3, 4 and 5, and -3 is every area but 1. Area 1 is "not walkable": its
// triangles block like walls but never become mesh.
//
// Lifts and other steps: Recast joins two pieces of ground when the step between
// them is at most `agentMaxClimb`, and keeps a surface walkable up to
// `agentMaxSlope`. A lift that rises 2.0 within one cell is far above any sane
// climb, so the caller must give it as a ramp (triangles sloping from the upper
// edge to the lower one, 63.4 degrees for a 2.0 rise over a 1.0 cell); the
// default slope of 70 degrees walks it while the plain 2.0 cliff stays a wall.
// Heights below `agentMaxClimb` (0.1 ground) are stepped over: an obstacle that
// ground agents must not cross needs an area of its own, not just a height.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

namespace NavArea {
inline constexpr int kNotWalkable = 1;
inline constexpr int kCount = 16;  // area ids are 0..15
}  // namespace NavArea

namespace NavAreaMask {
inline constexpr int kAll = -1;
}  // namespace NavAreaMask

/// Agent and voxel settings of a bake. Lengths in world units, angles in degrees.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;   // walls are kept this far from the mesh edge
  float agentHeight = 2.0f;   // least free height above walkable ground
  float agentMaxClimb = 0.6f; // highest step joined; keep it above cellSize x tan(slope of ramps)
  float agentMaxSlope = 70.0f;
  float cellSize = 0.2f;      // voxel side on the ground plane
  float cellHeight = 0.1f;    // voxel height
  float minRegionArea = 4.0f;     // islands smaller than this (area units) are dropped
  float mergeRegionArea = 20.0f;  // regions smaller than this are merged into neighbours
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;  // in cells
  float detailSampleDistance = 2.0f;    // in cells; 0 keeps the polygons' own heights
  float detailSampleMaxError = 1.0f;    // in cell heights
};

/// Triangle geometry to bake: positions, three indices per triangle, one area per triangle.
struct NavMeshSource {
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  std::vector<uint8_t> areas;

  /// Adds one triangle; the winding does not matter.
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c, int area);
  /// Adds the quad a, b, c, d (in order around its edge) as two triangles.
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int area);
  int triangleCount() const { return static_cast<int>(areas.size()); }
};

enum class NavMeshPathStatus { Complete = 0, Partial = 1, Invalid = 2 };

/// A path as its corners, source end first.
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;

  /// Sum of the distances between consecutive corners; +infinity unless the path is complete.
  float Length() const;
  void Clear() {
    corners.clear();
    status = NavMeshPathStatus::Invalid;
  }
};

/// Result of a nearest-point or straight-line query.
struct NavMeshHit {
  Vector3 position;
  Vector3 normal;      // straight-line test: the wall's normal on the ground plane
  float distance = Mathf::Infinity;
  int area = -1;       // area of the polygon at position
};

class NavMeshCrowd;

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Replaces the mesh with one baked from source. On failure (no walkable
  /// triangle, bad indices, too many vertices) the old mesh is dropped, a
  /// message is logged and false is returned.
  bool Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});
  void Clear();
  bool baked() const;
  const NavMeshBuildSettings& settings() const { return settings_; }
  int polygonCount() const;
  /// Bounds of the baked mesh (empty before a bake).
  Bounds bounds() const;

  /// Nearest mesh position, in the areas of areaMask, whose 3D distance from
  /// point is at most maxDistance. Writes hit and returns true when found;
  /// leaves hit untouched and returns false otherwise.
  bool SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit* hit) const;

  /// Path from source to target within areaMask. Both ends are first moved to
  /// the mesh within `endSnapExtents`. Fills path (cleared first) and returns
  /// true only for a complete path; a partial one keeps its corners and the
  /// Partial status but returns false.
  bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath* path) const;

  /// Walks the mesh in a straight line from source toward target within
  /// areaMask. Returns true when a mesh edge blocks the way, with hit at the
  /// blocking point; false when target is reached (hit then at target).
  bool Raycast(Vector3 source, Vector3 target, int areaMask, NavMeshHit* hit) const;

  /// How far (half box size) path ends and agent placements may lie from the mesh.
  Vector3 endSnapExtents{1.0f, 2.5f, 1.0f};

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
  NavMeshBuildSettings settings_;
};

}  // namespace engine
