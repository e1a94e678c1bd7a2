// The battlefield's navigation mesh and ray-cast surface, and the path queries.
#include <cmath>

#include "engine/core/log.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "map/Map.h"
#include "map/MapData.h"

using engine::Vector3;

namespace {

// Lifts, sand, low ground and plateau all fall through to ground, as does a code the switch does
// not name. A new impassable tile code therefore needs its own case here, or units will be routed
// across it.
int NavAreaOf(int tile) {
  switch (tile) {
    case Map::WATER:
      return Map::WATER_AREA;
    case Map::OBSTACLE:
    case Map::PROPS:
      return Map::OBSTACLE_AREA;
    default:
      return Map::GROUND_AREA;
  }
}

// Big enough that a ray past the map's edge still finds ground.
constexpr float CATCH_ALL_PLANE_SIZE = 2000.0f;

}  // namespace

// Emits one quad per cell, in world space, tagged with the cell's area. Water and obstacle cells
// are emitted too, so it is the area mask of a query that keeps a path off them. Each quad is flat
// at its tile's height, except a lift with a plateau on one side and lower ground on the other.
engine::NavMeshSource Map::BuildNavMeshSource() const {
  engine::NavMeshSource source;
  const MapData& d = *data_;
  const engine::Matrix4x4& toWorld = goTransform().localToWorldMatrix();
  auto corner = [&](float x, float h, float y) { return toWorld.MultiplyPoint3x4({x, h, y}); };
  const Point steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int y = 0; y < d.size; ++y) {
    for (int x = 0; x < d.size; ++x) {
      int tile = d.GetTile(x, y);
      // Cells are centred on whole coordinates, so cell 3 spans 2.5 to 3.5 and shares its edges
      // with cells 2 and 4.
      float x0 = static_cast<float>(x) - 0.5f, x1 = x0 + 1.0f;
      float y0 = static_cast<float>(y) - 0.5f, y1 = y0 + 1.0f;
      float h = GetTileHeight(tile);
      // Corner heights in the order (x0,y0), (x0,y1), (x1,y1), (x1,y0).
      float hc[4] = {h, h, h, h};
      if (tile == LIFT) {
        // A lift slopes from the plateau behind it down to the ground in front.
        for (Point s : steps) {
          // The step points downhill: back is the cell the slope leaves and front the one it
          // reaches, so each of the four steps tests one possible facing.
          Point back{x - s.x, y - s.y}, front{x + s.x, y + s.y};
          // Both neighbours must exist, so a lift on the map's edge cannot slope across that edge.
          if (!d.Contains(back) || !d.Contains(front)) continue;
          int b = d.GetTile(back), f = d.GetTile(front);
          // Requiring a front that is neither plateau nor lift leaves a lift cell flat when it is
          // enclosed by its own kind or lies between two plateaus.
          if (b != HIGH_GROUND || f == HIGH_GROUND || f == LIFT) continue;
          float low = GetTileHeight(f);
          auto heightAt = [&](float cx, float cy) {
            // How far along the step the corner lies: 0 at the plateau edge, 1 at the front edge.
            float t = s.x != 0 ? (cx - static_cast<float>(x)) * static_cast<float>(s.x) + 0.5f
                               : (cy - static_cast<float>(y)) * static_cast<float>(s.y) + 0.5f;
            // For step (1, 0) at x = 5, the corners at 4.5 give t = 0 and height h, and those at
            // 5.5 give t = 1 and height low. With step (-1, 0) the sign flips, so 4.5 becomes the
            // low side.
            return h + (low - h) * t;
          };
          hc[0] = heightAt(x0, y0);
          hc[1] = heightAt(x0, y1);
          hc[2] = heightAt(x1, y1);
          hc[3] = heightAt(x1, y0);
          // The first facing that fits wins, in the order of steps, so a lift at a plateau's
          // corner slopes one way only.
          break;
        }
      }
      source.AddQuad(corner(x0, hc[0], y0), corner(x0, hc[1], y1), corner(x1, hc[2], y1), corner(x1, hc[3], y0),
                     NavAreaOf(tile));
    }
  }
  return source;
}

// Can be run again after the record changes: the collider and the plane are reused, while the
// heights and the mesh are built anew.
void Map::BakeNavigation() {
  // The ray-cast surface: the cells at their heights, and a catch-all plane under everything.
  auto* surface = GetComponent<engine::HeightFieldCollider>();
  if (!surface) surface = gameObject().AddComponent<engine::HeightFieldCollider>();
  // Row by row, x + y * size, one height per cell. Lifts get a single height here, while their
  // quads in the navigation mesh slope.
  std::vector<float> heights(static_cast<size_t>(data_->size * data_->size));
  for (int y = 0; y < data_->size; ++y)
    for (int x = 0; x < data_->size; ++x)
      heights[static_cast<size_t>(x + y * data_->size)] = GetTileHeight(data_->GetTile(x, y));
  surface->SetHeights(data_->size, data_->size, std::move(heights));
  // Looked up by name so that a second bake does not add another plane; renaming the object would
  // break that.
  if (!goTransform().Find("CatchAllPlane")) {
    engine::GameObject* plane = engine::GameObject::Create("CatchAllPlane", &goTransform());
    auto* collider = plane->AddComponent<engine::PlaneCollider>();
    collider->center = centerPoint();
    collider->size = {CATCH_ALL_PLANE_SIZE, CATCH_ALL_PLANE_SIZE};
  }

  engine::Navigation* nav = engine::Navigation::Find(gameObject().world());
  // Leaving only now means the ray-cast surface is in place even without navigation.
  if (!nav) return;  // a world without navigation (tools, some tests)
  if (!nav->Bake(BuildNavMeshSource(), navMeshSettings))
    engine::Log::Error("The battlefield's navigation mesh could not be baked.");
}

namespace {
// Null both when the world has no navigation and when nothing has been baked yet, so the queries
// below treat the two alike, as a failure.
const engine::NavMesh* MeshOf(const Map& map) {
  engine::Navigation* nav = engine::Navigation::Find(map.gameObject().world());
  return nav && nav->navMesh().baked() ? &nav->navMesh() : nullptr;
}
}  // namespace

// Infinity for an unreachable target lets callers compare distances without a separate check. The
// path member is scratch space shared with GetNavMeshPath, so each query overwrites the corners of
// the last.
float Map::GetNavMeshDistance(Vector3 source, Vector3 target, int areaMask) {
  path.Clear();
  const engine::NavMesh* mesh = MeshOf(*this);
  if (!mesh || !mesh->CalculatePath(source, target, areaMask, &path)) return engine::Mathf::Infinity;
  return path.Length();
}

// Appends to points rather than replacing them, and leaves them untouched on failure.
bool Map::GetNavMeshPath(Vector3 source, Vector3 target, int areaMask, std::vector<Vector3>& points) {
  path.Clear();
  const engine::NavMesh* mesh = MeshOf(*this);
  if (!mesh || !mesh->CalculatePath(source, target, areaMask, &path)) return false;
  points.insert(points.end(), path.corners.begin(), path.corners.end());
  return true;
}

// The second leg starts where the first really ended, not at middle, which may lie off the mesh.
// Both legs are gathered locally, so points changes only when both succeed.
bool Map::GetNavMeshPath(Vector3 source, Vector3 middle, Vector3 target, int areaMask, std::vector<Vector3>& points) {
  std::vector<Vector3> first;
  if (!GetNavMeshPath(source, middle, areaMask, first)) return false;
  std::vector<Vector3> second;
  if (!GetNavMeshPath(first.back(), target, areaMask, second)) return false;
  // Both legs or nothing: a half-found route is no route.
  for (const Vector3& c : second) {
    // A corner within 0.00001 units (1e-10 squared) of one already held is skipped, so the joint
    // is listed once even when both legs report it.
    bool held = false;
    for (const Vector3& f : first) held |= (f - c).sqrMagnitude() < 1e-10f;
    if (!held) first.push_back(c);
  }
  points.insert(points.end(), first.begin(), first.end());
  return true;
}

// Falls back to the given point when nothing is found; a caller that must tell the two apart
// should use CheckNavMeshPoint.
Vector3 Map::GetNavMeshPoint(Vector3 point, int areaMask, float maxDistance) const {
  Vector3 p = point;
  CheckNavMeshPoint(p, areaMask, maxDistance);
  return p;
}

// Moves point onto the mesh only on success; otherwise it keeps its value.
bool Map::CheckNavMeshPoint(Vector3& point, int areaMask, float maxDistance) const {
  const engine::NavMesh* mesh = MeshOf(*this);
  engine::NavMeshHit hit;
  if (!mesh || !mesh->SamplePosition(point, maxDistance, areaMask, &hit)) return false;
  point = hit.position;
  return true;
}
