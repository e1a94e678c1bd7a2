/*
 * Answers where a building fits on a square map. The constructor derives each cell's zone and
 * buildable flag from the map data; after that, SetReserved counts the squares laid over a cell,
 * and the footprint checks read all three. Block access does no bounds check, so the methods here
 * that take coordinates test Contains before they touch a block.
 */
#include "map/BuildingGrid.h"

#include <algorithm>

#include "map/MapData.h"

BuildingGrid::BuildingGrid(const MapData& mapData, int buildingRange)
    : size_(mapData.size), blocks_(static_cast<size_t>(mapData.size) * static_cast<size_t>(mapData.size)) {
  for (int x = 0; x < size_; ++x) {
    for (int y = 0; y < size_; ++y) {
      Block& b = block(x, y);
      b.location = {x, y};
      b.zone = mapData.GetZone(x, y);
      b.buildable = b.zone > 0 && mapData.CheckZonesAround(x, y, b.zone, buildingRange) &&
                    mapData.CheckTilesAround(x, y, buildingRange, {Map::HIGH_GROUND, Map::LOW_GROUND});
      // These pointers stay valid because blocks_ gets its full size up front and is not resized
      // afterwards. Unbuildable cells are listed too.
      blocksMap_[b.zone].push_back(&b);
    }
  }
}

const std::vector<BuildingGrid::Block*>* BuildingGrid::GetBlocks(int zone) const {
  auto it = blocksMap_.find(zone);
  return it == blocksMap_.end() ? nullptr : &it->second;
}

std::vector<BuildingGrid::Block*> BuildingGrid::GetFreeBlocksInRange(int x, int y, int range) {
  std::vector<Block*> result;
  for (int i = x - range; i <= x + range; ++i)
    for (int j = y - range; j <= y + range; ++j) {
      if (!Contains(i, j)) continue;
      Block& b = block(i, j);
      if (!b.buildable || b.available()) result.push_back(&b);
    }
  return result;
}

void BuildingGrid::SetReserved(int x, int y, int range, bool value) {
  for (int i = x - range; i <= x + range; ++i)
    for (int j = y - range; j <= y + range; ++j) {
      if (!Contains(i, j)) continue;
      Block& b = block(i, j);
      // Squares may overlap: a cell under two of them holds 2, and releasing one leaves 1, so it
      // stays unavailable.
      b.reserved = value ? b.reserved + 1 : std::max(b.reserved - 1, 0);
    }
}

void BuildingGrid::SetBuildable(int x, int y, bool value, int range) {
  for (int i = x - range; i <= x + range; ++i)
    for (int j = y - range; j <= y + range; ++j)
      if (Contains(i, j)) block(i, j).buildable = value;
}

// The buildable flag and the zone play no part here.
bool BuildingGrid::CheckLocation(int x, int y) const { return Contains(x, y) && block(x, y).available(); }

template <class ZoneTest>
bool BuildingGrid::CheckFootprint(int x, int y, int range, ZoneTest zoneOk) const {
  if (!Contains(x, y) || !block(x, y).buildable) return false;
  for (int i = x - range; i <= x + range; ++i)
    for (int j = y - range; j <= y + range; ++j) {
      // Index would land on another cell instead of failing: with size 10, (0, 10) gives slot 10,
      // which belongs to (1, 0).
      if (!Contains(i, j)) return false;
      const Block& b = block(i, j);
      if (!b.available() || !zoneOk(b.zone)) return false;
    }
  return true;
}

bool BuildingGrid::CheckLocation(int x, int y, int range, int zone) const {
  return CheckFootprint(x, y, range, [zone](int z) { return z == zone; });
}

bool BuildingGrid::CheckLocation(int x, int y, int range, const std::vector<int>& zones) const {
  return CheckFootprint(x, y, range,
                        [&zones](int z) { return std::find(zones.begin(), zones.end(), z) != zones.end(); });
}
