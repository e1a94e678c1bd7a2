// Where buildings may stand: one block per map cell with its zone, whether a
// building may be centred there, and how many buildings are centred there.
#pragma once

#include <map>
#include <vector>

#include "map/Map.h"

class MapData;

/// One cell of the building grid.
struct BuildingBlock {
  Map::Point location;
  int zone = 0;
  bool buildable = false;
  int reserved = 0;  // buildings centred on this cell; never below 0
  bool available() const { return reserved == 0; }
};

class BuildingGrid {
 public:
  using Block = BuildingBlock;

  /// A cell is buildable when its zone is an area and the whole square of radius
  /// buildingRange around it lies in the map, in that zone, on high or low ground.
  BuildingGrid(const MapData& mapData, int buildingRange);
  // Zone lists point into the block storage.
  BuildingGrid(const BuildingGrid&) = delete;
  BuildingGrid& operator=(const BuildingGrid&) = delete;
  BuildingGrid(BuildingGrid&&) = default;
  BuildingGrid& operator=(BuildingGrid&&) = default;

  int size() const { return size_; }
  Block& block(int x, int y) { return blocks_[Index(x, y)]; }
  const Block& block(int x, int y) const { return blocks_[Index(x, y)]; }

  /// Every block of the zone in grid order (x outer, y inner); null when no cell has that zone.
  const std::vector<Block*>* GetBlocks(int zone) const;
  /// The blocks of the square of radius range inside the grid that count as free:
  /// unbuildable ones always, buildable ones when unreserved (x offset outer).
  std::vector<Block*> GetFreeBlocksInRange(int x, int y, int range);
  bool Contains(int x, int y) const { return x >= 0 && x < size_ && y >= 0 && y < size_; }
  /// true adds one reservation to every cell of the square inside the grid; false removes one, not below 0.
  void SetReserved(int x, int y, int range, bool value);
  void SetBuildable(int x, int y, bool value, int range);
  /// The cell lies in the grid and carries no reservation.
  bool CheckLocation(int x, int y) const;
  /// Footprint test: the centre is buildable, and every cell of the square lies in
  /// the grid, is unreserved and has the zone.
  bool CheckLocation(int x, int y, int range, int zone) const;
  /// As above, a cell passing when its zone is one of the listed zones.
  bool CheckLocation(int x, int y, int range, const std::vector<int>& zones) const;

  const std::map<int, std::vector<Block*>>& blocksMap() const { return blocksMap_; }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(x) * static_cast<size_t>(size_) + static_cast<size_t>(y);
  }
  template <class ZoneTest>
  bool CheckFootprint(int x, int y, int range, ZoneTest zoneOk) const;

  int size_ = 0;
  std::vector<Block> blocks_;  // x outer, y inner
  std::map<int, std::vector<Block*>> blocksMap_;
};
