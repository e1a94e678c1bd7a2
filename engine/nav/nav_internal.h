// Shared between the mesh and the crowd; includes Detour, so only .cpp files of
// engine/nav may include it.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/nav_mesh.h"

namespace engine {

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  Bounds bounds;
  int polygons = 0;
  // Bumped on every bake so agents notice that their polygon refs are stale.
  int generation = 0;

  ~Impl() { Free(); }
  void Free() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    polygons = 0;
  }
};

namespace nav {

// Polygons carry flag bit (1 << area); Detour's flags are 16 bits wide.
inline unsigned short FlagsOf(int areaMask) { return static_cast<unsigned short>(areaMask & 0xffff); }

inline void SetFilter(dtQueryFilter& f, int areaMask) {
  f.setIncludeFlags(FlagsOf(areaMask));
  f.setExcludeFlags(0);
}

inline dtQueryFilter FilterOf(int areaMask) {
  dtQueryFilter f;
  SetFilter(f, areaMask);
  return f;
}

// Recast reserves area 0 for "nothing", so an area id a is stored as a + 1.
inline unsigned char StoredArea(int area) { return static_cast<unsigned char>(area + 1); }
inline int AreaOf(unsigned char stored) { return static_cast<int>(stored) - 1; }

inline const float* Ptr(const Vector3& v) { return &v.x; }
inline float* Ptr(Vector3& v) { return &v.x; }
inline Vector3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

/// Nearest polygon inside the box, or 0.
dtPolyRef NearestPoly(const dtNavMeshQuery& q, Vector3 p, Vector3 extents, const dtQueryFilter& f, Vector3* nearest);

}  // namespace nav
}  // namespace engine
