/*
 * Voxelises caller-supplied triangles with Recast, turns the result into a single Detour tile and
 * answers nearest-point, path and straight-line queries on it. Bake runs the whole chain in one
 * call: Clear drops the old mesh and bumps the generation, and the new mesh, query, polygon count
 * and bounds land in Impl, which the queries read. Until a bake succeeds the queries return false.
 * Area ids shift up by one on the way into Recast and back down on the way out, and each polygon's
 * flag bit is what an area mask is tested against. CalculatePath and Raycast first snap their
 * start to a polygon and then work along polygon refs.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"

namespace engine {

// Vertex arrays are passed as one run of packed floats starting at &v.x; padding would shift every
// vertex after the first.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 is handed to Recast as float[3]");

namespace {

// Size of the stack buffers for corridor polygons, corners and visited polygons. A route through
// more polygons is cut off there and comes out as Partial.
constexpr int kMaxPathPolys = 256;
// Search nodes the query may open. A search that runs out of them ends at the best polygon found
// so far, which also gives a partial path.
constexpr int kMaxQueryNodes = 8192;

// Recast's own objects, freed on every way out of a bake.
struct BakeScratch {
  // Each pointer stays null until its stage of the bake allocates it. The free functions accept
  // null, so Bake can return after any stage.
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~BakeScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Returns false so that a failing stage can log its reason and leave Bake in one statement.
bool Fail(const std::string& why) {
  Log::Error("NavMesh bake failed: " + why);
  return false;
}

// Collects every polygon that a box touches, with no fixed limit.
class CollectPolys final : public dtPolyQuery {
 public:
  std::vector<dtPolyRef> refs;
  // Detour may call this several times for one query, one batch each, so the refs are appended.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* r, int count) override { refs.insert(refs.end(), r, r + count); }
};

}  // namespace

namespace nav {

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns 0 for non-finite input, a failed query or an empty box, and then leaves nearest as it
// was. The point is taken by value, so nearest may be the caller's own input variable.
dtPolyRef NearestPoly(const dtNavMeshQuery& q, Vector3 p, Vector3 extents, const dtQueryFilter& f, Vector3* nearest) {
  // Detour turns coordinates into integers; a NaN or an infinity must not get there.
  if (!IsFinite(p) || !IsFinite(extents)) return 0;
  dtPolyRef ref = 0;
  Vector3 n;
  if (dtStatusFailed(q.findNearestPoly(Ptr(p), Ptr(extents), &f, &ref, Ptr(n)))) return 0;
  if (ref && nearest) *nearest = n;
  return ref;
}

}  // namespace nav

// --- source -----------------------------------------------------------------

void NavMeshSource::AddTriangle(Vector3 a, Vector3 b, Vector3 c, int area) {
  // Indices are absolute, so they start at the vertices already present: the second triangle added
  // to an empty source gets 3, 4, 5.
  const int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.insert(indices.end(), {base, base + 1, base + 2});
  areas.push_back(static_cast<uint8_t>(area));
}

void NavMeshSource::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int area) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // Splits the quad along the a-c diagonal, where a quad that is not flat will fold. With base 4
  // the triangles are 4, 5, 6 and 4, 6, 7.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  // One entry per triangle, not per quad, because triangleCount is the size of areas.
  areas.push_back(static_cast<uint8_t>(area));
  areas.push_back(static_cast<uint8_t>(area));
}

float NavMeshPath::Length() const {
  // Infinity keeps a partial or invalid path from looking shorter than a complete one. A complete
  // path with a single corner has length 0.
  if (status != NavMeshPathStatus::Complete) return Mathf::Infinity;
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
  return sum;
}

// --- bake -------------------------------------------------------------------

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because deleting Impl through the unique_ptr needs its full type, which the public
// header only declares.
NavMesh::~NavMesh() = default;

// Free leaves the bounds alone, so they are reset here. The generation goes up even if nothing was
// baked.
void NavMesh::Clear() {
  impl_->Free();
  impl_->bounds = Bounds();
  ++impl_->generation;
}

// Testing the mesh is enough: Bake's failure paths free mesh and query together, so after it
// returns both exist or neither does.
bool NavMesh::baked() const { return impl_->mesh != nullptr; }
int NavMesh::polygonCount() const { return impl_->polygons; }
Bounds NavMesh::bounds() const { return impl_->bounds; }

// Clear runs before the checks, so any failure leaves this object without a mesh, while settings_
// already holds the settings of the failed attempt. The stages below each consume the previous
// one's result and cannot be reordered freely.
bool NavMesh::Bake(const NavMeshSource& source, const NavMeshBuildSettings& s) {
  Clear();
  settings_ = s;
  const int nv = static_cast<int>(source.vertices.size());
  const int nt = source.triangleCount();
  if (nt == 0) return Fail("no triangles");
  // The triangle count comes from areas, so the index list has to match it before Recast reads
  // three indices per triangle.
  if (static_cast<int>(source.indices.size()) != nt * 3) return Fail("indices and areas disagree");
  for (int i : source.indices)
    if (i < 0 || i >= nv) return Fail("index out of range");
  for (const Vector3& v : source.vertices)
    if (!nav::IsFinite(v)) return Fail("a vertex is not finite");
  // Written as a negated comparison so that NaN is refused too; both sizes are divisors below.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0)) return Fail("cell size must be positive");

  // False turns off Recast's own log and timers; failures are reported through Fail instead.
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel limits are never laxer than the
  // settings. The defaults give 20 voxels of height, 6 of climb and 3 cells of radius (0.5 / 0.2 =
  // 2.5), which is a real margin of 0.6.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  // Square units become cell counts: 4.0 over cells of 0.2 by 0.2 is about 100 cells, any fraction
  // dropped.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Zero switches height sampling off. Otherwise the spacing goes from cells to world units, 2.0
  // cells of 0.2 being 0.4.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

  // There is at least one vertex here: nt is above zero and every index was found to be below nv.
  const float* verts = &source.vertices[0].x;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  // Room above the highest ground so that agents standing on it have their height.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // Areas as Recast stores them; too steep triangles and "not walkable" ones block.
  std::vector<unsigned char> areas(static_cast<size_t>(nt));
  for (int t = 0; t < nt; ++t) {
    const int a = source.areas[static_cast<size_t>(t)];
    if (a >= NavArea::kCount) return Fail("area id " + std::to_string(a) + " is not below 16");
    // A null area is still rasterised, so it takes up space and blocks without becoming ground.
    // The other ids move up by one, 0 to 1 and 15 to 16.
    areas[static_cast<size_t>(t)] = a == NavArea::kNotWalkable ? RC_NULL_AREA : nav::StoredArea(a);
  }
  // This call only clears triangles that are too steep and keeps the other ids, so it has to
  // follow the loop that fills them in.
  rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, source.indices.data(), nt, areas.data());

  BakeScratch b;
  b.solid = rcAllocHeightfield();
  if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail("height field");
  if (!rcRasterizeTriangles(&ctx, verts, nv, source.indices.data(), areas.data(), nt, *b.solid, cfg.walkableClimb))
    return Fail("rasterisation");
  // Makes spans walkable again when they lie within the climb above walkable ground. It runs
  // before the headroom filter so that those spans are tested for headroom as well.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
  // No ledge filter: it takes the middle of every ramp steeper than the climb for
  // a ledge, which would close the lifts; erosion keeps agents off cliff edges anyway.
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

  b.chf = rcAllocCompactHeightfield();
  if (!b.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
    return Fail("compact height field");
  // Pulls the walkable area in by the agent radius, so the mesh describes where an agent's centre
  // may be, not its whole body.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) return Fail("erosion");
  // The region partition reads this field, so it must be built first.
  if (!rcBuildDistanceField(&ctx, *b.chf)) return Fail("distance field");
  if (!rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions");

  b.contours = rcAllocContourSet();
  if (!b.contours || !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
    return Fail("contours");
  // No Recast call has failed here; slope, headroom, erosion and region size have simply left no
  // ground.
  if (b.contours->nconts == 0) return Fail("nothing walkable");
  b.pmesh = rcAllocPolyMesh();
  if (!b.pmesh || !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.pmesh)) return Fail("polygon mesh");
  b.dmesh = rcAllocPolyMeshDetail();
  if (!b.dmesh || !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh))
    return Fail("detail mesh");
  if (b.pmesh->npolys == 0) return Fail("nothing walkable");

  // A polygon passes a filter when its area's bit is in the mask.
  for (int i = 0; i < b.pmesh->npolys; ++i) {
    // Area 4 is stored as 5, comes back as 4 and gets flag 16, which a mask of 56 (areas 3, 4 and
    // 5) contains. Ids end at 15, so the bit fits into the 16-bit flags.
    const int area = nav::AreaOf(b.pmesh->areas[i]);
    b.pmesh->flags[i] = static_cast<unsigned short>(1u << area);
  }

  // Recast's surface is the top of the voxels the ground fills, which comes out
  // one voxel height above ground that lies on a voxel boundary (the map's 0,
  // 0.1 and 2.0 all do). Lower the mesh by that voxel so agents stand on it.
  for (int i = 0; i < b.dmesh->nverts; ++i) b.dmesh->verts[i * 3 + 1] -= cfg.ch;
  rcVcopy(b.pmesh->bmin, b.pmesh->bmin);
  // Polygon vertices are counted in voxels from bmin, so moving the box moves them. The detail
  // vertices are world coordinates and needed the loop above; both must drop by the same amount.
  b.pmesh->bmin[1] -= cfg.ch;
  b.pmesh->bmax[1] -= cfg.ch;

  dtNavMeshCreateParams p{};
  p.verts = b.pmesh->verts;
  p.vertCount = b.pmesh->nverts;
  p.polys = b.pmesh->polys;
  p.polyAreas = b.pmesh->areas;
  p.polyFlags = b.pmesh->flags;
  p.polyCount = b.pmesh->npolys;
  p.nvp = b.pmesh->nvp;
  p.detailMeshes = b.dmesh->meshes;
  p.detailVerts = b.dmesh->verts;
  p.detailVertsCount = b.dmesh->nverts;
  p.detailTris = b.dmesh->tris;
  p.detailTriCount = b.dmesh->ntris;
  // These three are in world units, unlike the voxel counts of the same names in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, b.pmesh->bmin);
  rcVcopy(p.bmax, b.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  // Detour numbers a tile's vertices with 16 bits and refuses a mesh that exceeds them.
  if (!dtCreateNavMeshData(&p, &data, &dataSize)) return Fail("Detour data (too many vertices?)");
  impl_->mesh = dtAllocNavMesh();
  // With this flag a successful init makes the mesh the owner of data, which it then frees with
  // itself.
  if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    impl_->Free();
    return Fail("Detour mesh");
  }
  impl_->query = dtAllocNavMeshQuery();
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, kMaxQueryNodes))) {
    impl_->Free();
    return Fail("Detour query");
  }
  impl_->polygons = b.pmesh->npolys;
  impl_->bounds.SetMinMax(nav::Vec(b.pmesh->bmin), nav::Vec(b.pmesh->bmax));
  return true;
}

// --- queries ----------------------------------------------------------------

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit* hit) const {
  // The negated comparison refuses a NaN distance as well as a negative one. Infinity is allowed
  // and capped below.
  if (!impl_->query || !(maxDistance >= 0) || !nav::IsFinite(point)) return false;
  const dtQueryFilter filter = nav::FilterOf(areaMask);
  // Only the part of the search box that overlaps the mesh can hold polygons, and
  // Detour's cost grows with the box, so search that overlap alone.
  const float r = std::min(maxDistance, 1e6f);
  const Bounds b = impl_->bounds;
  const Vector3 margin{0.01f, 0.01f, 0.01f};
  // Along x, a point at 10 with r = 5 and a mesh from 0 to 8 gives lo = 5 and hi = 8.01. The
  // margin keeps a point on the very edge from being lost to rounding.
  const Vector3 lo = Vector3::Max(point - Vector3{r, r, r}, b.min() - margin);
  const Vector3 hi = Vector3::Min(point + Vector3{r, r, r}, b.max() + margin);
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
  Vector3 center = (lo + hi) * 0.5f;
  Vector3 extents = (hi - lo) * 0.5f;
  CollectPolys polys;
  // The status needs no check: if the query fails, refs stays empty and the search ends without a
  // hit.
  impl_->query->queryPolygons(nav::Ptr(center), nav::Ptr(extents), &filter, &polys);
  // The box holds polygons up to r·√3 away; only the true distance counts.
  float best = Mathf::Infinity;
  dtPolyRef bestRef = 0;
  Vector3 bestPos;
  for (dtPolyRef ref : polys.refs) {
    Vector3 c;
    if (dtStatusFailed(impl_->query->closestPointOnPoly(ref, nav::Ptr(point), nav::Ptr(c), nullptr))) continue;
    const float d = Vector3::Distance(c, point);
    if (d < best) {
      best = d;
      bestRef = ref;
      bestPos = c;
    }
  }
  // Covers both an empty box and polygons that touch only its corners, farther away than
  // maxDistance.
  if (!bestRef || best > maxDistance) return false;
  if (hit) {
    unsigned char area = 0;
    impl_->mesh->getPolyArea(bestRef, &area);
    hit->position = bestPos;
    hit->normal = Vector3::up();
    hit->distance = best;
    hit->area = nav::AreaOf(area);
  }
  return true;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath* path) const {
  // Cleared before any check, so every early return leaves the path empty and Invalid.
  path->Clear();
  if (!impl_->query) return false;
  const dtQueryFilter filter = nav::FilterOf(areaMask);
  Vector3 start, end;
  const dtPolyRef startRef = nav::NearestPoly(*impl_->query, source, endSnapExtents, filter, &start);
  const dtPolyRef endRef = nav::NearestPoly(*impl_->query, target, endSnapExtents, filter, &end);
  if (!startRef || !endRef) return false;

  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const dtStatus st =
      impl_->query->findPath(startRef, endRef, nav::Ptr(start), nav::Ptr(end), &filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  // The search flags a partial result itself, but a corridor cut short by the buffer shows in its
  // last polygon, so both are tested.
  const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  // A partial path ends at the point nearest to the target that it reaches.
  if (partial) impl_->query->closestPointOnPoly(polys[npolys - 1], nav::Ptr(end), nav::Ptr(end), nullptr);

  float straight[kMaxPathPolys * 3];
  int ncorners = 0;
  // Pulls the corridor tight into corners. Its end point must lie on the corridor's last polygon,
  // which is why a partial path had its end moved first.
  if (dtStatusFailed(impl_->query->findStraightPath(nav::Ptr(start), nav::Ptr(end), polys, npolys, straight, nullptr,
                                                   nullptr, &ncorners, kMaxPathPolys)))
    return false;
  path->corners.reserve(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i) path->corners.push_back(nav::Vec(straight + 3 * i));
  path->status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return !partial;
}

// True means blocked, so a start off the mesh and a failed Detour call also answer true, the
// latter without writing hit. With no mesh or a non-finite target the answer is false and hit is
// untouched.
bool NavMesh::Raycast(Vector3 source, Vector3 target, int areaMask, NavMeshHit* hit) const {
  if (!impl_->query || !nav::IsFinite(target)) return false;
  const dtQueryFilter filter = nav::FilterOf(areaMask);
  Vector3 start;
  const dtPolyRef startRef = nav::NearestPoly(*impl_->query, source, endSnapExtents, filter, &start);
  if (!startRef) {
    // Off the mesh there is no way at all.
    if (hit) {
      hit->position = source;
      hit->distance = 0;
      hit->normal = Vector3::zero();
      hit->area = -1;
    }
    return true;
  }
  float t = 0;
  Vector3 normal;
  dtPolyRef visited[kMaxPathPolys];
  int nvisited = 0;
  if (dtStatusFailed(impl_->query->raycast(startRef, nav::Ptr(start), nav::Ptr(target), &filter, &t, nav::Ptr(normal),
                                           visited, &nvisited, kMaxPathPolys)))
    return true;
  const bool blocked = t <= 1.0f;  // Detour reports FLT_MAX when the segment is clear
  // t is the fraction of the segment walked: from x = 0 to x = 10, t = 0.3 puts the end at 3.
  Vector3 end = blocked ? Vector3::Lerp(start, target, t) : target;
  // Detour walks the ray on the ground plane only, so the height comes from the last polygon
  // entered. If that fails the interpolated height stays.
  if (nvisited > 0) {
    float h = end.y;
    if (dtStatusSucceed(impl_->query->getPolyHeight(visited[nvisited - 1], nav::Ptr(end), &h))) end.y = h;
  }
  if (hit) {
    // Stays 0 when no polygon was visited, which AreaOf turns into -1, the value for no area.
    unsigned char area = 0;
    if (nvisited > 0) impl_->mesh->getPolyArea(visited[nvisited - 1], &area);
    hit->position = end;
    hit->normal = blocked ? normal : Vector3::zero();
    hit->distance = Vector3::Distance(start, end);
    hit->area = nav::AreaOf(area);
  }
  return blocked;
}

}  // namespace engine
