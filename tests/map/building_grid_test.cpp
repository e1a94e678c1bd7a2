// Where buildings may be centred, and how reservations keep them apart.
#include <gtest/gtest.h>

#include "map/BuildingGrid.h"
#include "map/MapData.h"

namespace {
// A 24 by 24 map: sand with a low-ground square of zone 1 over [2, 15] x [2, 15],
// a plateau of zone 2 over [16, 21] x [2, 15] touching it, and one lift inside zone 1.
MapData Field() {
  MapData d(24);
  for (int x = 0; x < 24; ++x)
    for (int y = 0; y < 24; ++y) d.SetTile(x, y, Map::SAND);
  for (int x = 2; x <= 21; ++x)
    for (int y = 2; y <= 15; ++y) {
      bool plateau = x >= 16;
      d.SetTile(x, y, plateau ? Map::HIGH_GROUND : Map::LOW_GROUND);
      d.SetZone(x, y, plateau ? 2 : 1);
    }
  d.SetTile(5, 12, Map::LIFT);
  return d;
}
}  // namespace

TEST(BuildingGrid, BuildableNeedsAWholeNeighbourhoodOfOneAreaOnBuildableGround) {
  BuildingGrid grid(Field(), 1);
  struct Case {
    int x, y;
    bool buildable;
  } cases[] = {
      // clang-format off
      {0, 0, false},   // open ground
      {2, 5, false},   // touches sand
      {3, 5, true},    // inner low ground
      {15, 5, false},  // touches the other zone
      {14, 5, true},
      {17, 5, true},   // inner plateau
      {16, 5, false},
      {5, 11, false},  // next to the lift
      {5, 12, false},  // the lift itself
      {3, 3, true},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(grid.block(c.x, c.y).buildable, c.buildable) << c.x << "," << c.y;

  MapData edge(4);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) {
      edge.SetTile(x, y, Map::HIGH_GROUND);
      edge.SetZone(x, y, 1);
    }
  BuildingGrid small(edge, 1);
  EXPECT_FALSE(small.block(0, 2).buildable);  // its square leaves the map
  EXPECT_TRUE(small.block(1, 2).buildable);
}

TEST(BuildingGrid, ZoneListsCoverEveryZoneInGridOrder) {
  BuildingGrid grid(Field(), 1);
  ASSERT_NE(grid.GetBlocks(0), nullptr);
  EXPECT_EQ(grid.GetBlocks(7), nullptr);
  const auto& zone2 = *grid.GetBlocks(2);
  EXPECT_EQ(zone2.size(), 6u * 14u);
  EXPECT_EQ(zone2[0]->location, Map::Point(16, 2));
  EXPECT_EQ(zone2[1]->location, Map::Point(16, 3));  // y inner
  EXPECT_EQ(zone2[14]->location, Map::Point(17, 2));
  size_t total = 0;
  for (const auto& [zone, blocks] : grid.blocksMap()) total += blocks.size();
  EXPECT_EQ(total, 24u * 24u);
}

TEST(BuildingGrid, ReservedCentresKeepFootprintsApart) {
  BuildingGrid grid(Field(), 1);
  ASSERT_TRUE(grid.CheckLocation(11, 11, 1, 1));
  grid.SetReserved(10, 10, 0, true);
  EXPECT_FALSE(grid.CheckLocation(11, 11, 1, 1));
  EXPECT_TRUE(grid.CheckLocation(12, 12, 1, 1));
  EXPECT_FALSE(grid.CheckLocation(10, 10));
  EXPECT_TRUE(grid.CheckLocation(11, 11));
  EXPECT_FALSE(grid.CheckLocation(-1, 11));

  // Two reservations need two removals; a removal on a free cell stays at 0.
  grid.SetReserved(10, 10, 0, true);
  grid.SetReserved(10, 10, 0, false);
  EXPECT_EQ(grid.block(10, 10).reserved, 1);
  grid.SetReserved(10, 10, 0, false);
  grid.SetReserved(10, 10, 0, false);
  EXPECT_EQ(grid.block(10, 10).reserved, 0);
  EXPECT_TRUE(grid.CheckLocation(11, 11, 1, 1));

  // A square reaching over the map edge only touches cells inside.
  grid.SetReserved(0, 0, 1, true);
  EXPECT_EQ(grid.block(1, 1).reserved, 1);
}

TEST(BuildingGrid, FootprintNeedsABuildableCentreAndTheRightZones) {
  BuildingGrid grid(Field(), 1);
  EXPECT_FALSE(grid.CheckLocation(15, 5, 1, 1));  // centre not buildable
  EXPECT_FALSE(grid.CheckLocation(14, 5, 1, 2));  // wrong zone
  EXPECT_FALSE(grid.CheckLocation(14, 5, 2, 1));  // footprint reaches zone 2
  EXPECT_TRUE(grid.CheckLocation(14, 5, 2, std::vector<int>{1, 2}));
  EXPECT_FALSE(grid.CheckLocation(14, 5, 2, std::vector<int>{1}));
  grid.SetBuildable(14, 5, false, 0);
  EXPECT_FALSE(grid.CheckLocation(14, 5, 1, 1));
  EXPECT_FALSE(grid.CheckLocation(30, 5, 0, 1));
}

TEST(BuildingGrid, FreeBlocksCountUnbuildableCellsEvenWhenReserved) {
  BuildingGrid grid(Field(), 1);
  grid.SetReserved(1, 1, 0, true);  // sand: never buildable
  grid.SetReserved(4, 4, 0, true);  // buildable
  auto free = grid.GetFreeBlocksInRange(2, 2, 2);
  EXPECT_EQ(free.size(), 24u);  // 25 cells, the reserved buildable one left out
  bool sawSand = false;
  for (auto* b : free) {
    EXPECT_NE(b->location, Map::Point(4, 4));
    if (b->location == Map::Point(1, 1)) sawSand = true;
  }
  EXPECT_TRUE(sawSand);
  EXPECT_EQ(free[0]->location, Map::Point(0, 0));
  EXPECT_EQ(free[1]->location, Map::Point(0, 1));
  EXPECT_EQ(grid.GetFreeBlocksInRange(0, 0, 1).size(), 4u);  // clipped to the grid
}
