// What the rest of the battle asks the map: zones, tiles, building locations,
// open areas, discovered cells and orientation.
#include <cmath>

#include "engine/core/world.h"
#include "map/BuildingGrid.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MapData.h"

using engine::Quaternion;
using engine::Vector3;

Map* Map::Find() {
  return engine::World::current().FindSingleton<Map>();
}

void Map::OnDestroy() { gameObject().world().ForgetSingleton(this); }

// The bounds check comes first, so a point off the map gives NULL_ZONE instead of reading the
// record.
int Map::GetZone(Point p) const { return data_->Contains(p) ? data_->GetZone(p.x, p.y) : NULL_ZONE; }

int Map::GetZone(Vector3 worldPoint) const { return GetZone(WorldToMapPoint(worldPoint)); }

// Off the map the answer is false whatever types holds.
bool Map::CheckTile(Vector3 worldPoint, std::span<const int> types) const {
  Point p = WorldToMapPoint(worldPoint);
  return data_->Contains(p) && data_->CheckTile(p.x, p.y, types);
}

// Sets one bit per cell of the 3 by 3 block, at (dy + 1) * 3 + (dx + 1): the corner (-1, -1) is
// bit 0, the cell itself bit 4 and (1, 1) bit 8, so a full match is 511. Cells off the map leave
// their bit clear, so an edge cell reads like one bordering another kind.
int Map::GetTileMask(int x, int y, std::span<const int> types) const {
  int mask = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int cx = x + dx, cy = y + dy;
      if (data_->Contains(cx, cy) && data_->CheckTile(cx, cy, types)) mask |= 1 << ((dy + 1) * 3 + (dx + 1));
    }
  return mask;
}

// Null for a zone without an entry, so callers must check before use.
ControlPoint* Map::GetControlPoint(int zone) const {
  auto it = controlPointsMap.find(zone);
  return it == controlPointsMap.end() ? nullptr : it->second;
}

ControlPoint* Map::GetControlPoint(Vector3 worldPoint) const { return GetControlPoint(GetZone(worldPoint)); }

// buildingPoint is set to the cell's position before the check, so it is filled in even when the
// answer is false.
bool Map::CheckBuildingLocation(Vector3 worldPoint, const std::vector<int>& zones, Vector3& buildingPoint) const {
  Point p = WorldToMapPoint(worldPoint);
  buildingPoint = MapToWorldPoint(p, true);
  return buildingGrid_ && buildingGrid_->CheckLocation(p.x, p.y, BUILDING_RANGE, zones);
}

bool Map::CheckBuildingLocation(Point point, int zone, int range) const {
  return buildingGrid_ && buildingGrid_->CheckLocation(point.x, point.y, range, zone);
}

bool Map::CheckBuildingLocation(Vector3 worldPoint) const {
  Point p = WorldToMapPoint(worldPoint);
  return buildingGrid_ && buildingGrid_->CheckLocation(p.x, p.y);
}

// Reserves the cell before raising the events, so handlers already see the new grid. The grid
// update is announced before the building itself. Both events fire even without a grid, and the
// zone is NULL_ZONE for a position off the map.
int Map::AddBuilding(Vector3 buildingPosition) {
  Point p = WorldToMapPoint(buildingPosition);
  if (buildingGrid_) buildingGrid_->SetReserved(p.x, p.y, 0, true);
  onBuildingGridUpdated(this);
  int zone = GetZone(p);
  onBuildingAdded(zone);
  return zone;
}

// Mirrors AddBuilding: the cell is freed first, then the grid update and the removal are announced
// in that order.
void Map::RemoveBuilding(Vector3 buildingPosition) {
  Point p = WorldToMapPoint(buildingPosition);
  if (buildingGrid_) buildingGrid_->SetReserved(p.x, p.y, 0, false);
  onBuildingGridUpdated(this);
  onBuildingRemoved(GetZone(p));
}

const std::vector<BuildingBlock*>* Map::GetBuildingBlocks(int zone) const {
  return buildingGrid_ ? buildingGrid_->GetBlocks(zone) : nullptr;
}

// Finds the nearest free block within range 1 of an occupied spot. False means either that the
// spot is already free or that no free block is near, and result is then left alone.
bool Map::FindBuildingFreeLocation(Vector3 center, Vector3& result) const {
  if (!buildingGrid_) return false;
  Point p = WorldToMapPoint(center);
  if (buildingGrid_->CheckLocation(p.x, p.y)) return false;  // nothing stands here to move away from
  auto blocks = buildingGrid_->GetFreeBlocksInRange(p.x, p.y, 1);
  const BuildingBlock* best = nullptr;
  float bestDistance = 0;
  for (const BuildingBlock* b : blocks) {
    // Measured from the exact centre, not its cell, so the side of the cell the caller stands on
    // decides between neighbours. On a tie the earlier block stays.
    float d = Vector3::SqrDistance(MapToWorldPoint(b->location, true), center);
    if (!best || d < bestDistance) {
      best = b;
      bestDistance = d;
    }
  }
  if (!best) return false;
  result = MapToWorldPoint(best->location, true);
  return true;
}

// Counts how many ranges, starting from 0, pass in a row: passing at 0 and 1 but failing at 2
// gives 2. Zero means the check failed at once or maxSize is not positive.
int Map::GetAreaSize(int x, int y, int maxSize, std::span<const int> types) const {
  int size = 0;
  while (size < maxSize && data_->CheckTilesAround(x, y, size, types)) ++size;
  return size;
}

// Looks for the roomiest cell in the square, not the nearest one. worldPoint is both the centre of
// the search and the result, and keeps its value when no cell fits.
bool Map::FindAreaInRange(Vector3& worldPoint, int range, int optimalSize, std::span<const int> types) const {
  Point c = WorldToMapPoint(worldPoint);
  int bestSize = 0;
  Point best;
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy) {
      int x = c.x + dx, y = c.y + dy;
      if (!data_->Contains(x, y)) continue;
      // Sizes are capped at optimalSize, so anything larger counts as equal.
      int s = GetAreaSize(x, y, optimalSize, types);
      // Strictly greater, so among equals the first scanned wins: the lowest x, then the lowest y.
      if (s > bestSize) {
        bestSize = s;
        best = {x, y};
      }
    }
  if (bestSize == 0) return false;
  worldPoint = MapToWorldPoint(best, true);
  return true;
}

// Stays on the point's own cell when that is roomy enough. Otherwise it takes the best cell in
// range, which may be smaller than optimalSize, or returns the point as given, not snapped to a
// cell, when none fits.
Vector3 Map::GetAreaInRange(Vector3 worldPoint, int range, int optimalSize, std::span<const int> types) const {
  Point c = WorldToMapPoint(worldPoint);
  if (GetAreaSize(c.x, c.y, optimalSize, types) >= optimalSize) return MapToWorldPoint(c, true);
  Vector3 p = worldPoint;
  FindAreaInRange(p, range, optimalSize, types);
  return p;
}

// Checks the whole square and keeps the discovered cell nearest to center itself, not to its cell.
// result is written only when a cell is found.
bool Map::FindDiscoveredPoint(Vector3 center, Vector3& result, int range) const {
  if (range < 0 || !fogController) return false;
  Point c = WorldToMapPoint(center);
  bool found = false;
  float bestDistance = 0;
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy) {
      int x = c.x + dx, y = c.y + dy;
      if (!data_->Contains(x, y)) continue;
      Vector3 w = MapToWorldPoint(x, y, true);
      if (!fogController->GetDiscovered(w)) continue;
      float d = Vector3::SqrDistance(w, center);
      if (!found || d < bestDistance) {
        found = true;
        bestDistance = d;
        result = w;
      }
    }
  return found;
}

// Snaps the direction from source to target to one of four axes, ignoring height: an offset of (3,
// 0, -5) faces back. Equal x and z parts go to the z axis, and identical points face back, so the
// rotation never gets a zero vector.
Quaternion Map::GetDirection(Vector3 target, Vector3 source) {
  Vector3 d = target - source;
  Vector3 axis;
  if (std::fabs(d.x) > std::fabs(d.z))
    axis = d.x > 0 ? Vector3::right() : Vector3::left();
  else
    axis = d.z > 0 ? Vector3::forward() : Vector3::back();
  return Quaternion::LookRotation(axis, Vector3::up());
}

