/*
 * Exercises the square and hex pathfinders through their public calls: neighbour order, layer
 * masks, cell weights, points outside the grid and the paths found. Cells start with no layer bits
 * and a weight of 1; the tests then add walls or heavy cells and compare the path, its cell count
 * and its sum of weights. Paths come back target first, in a list that the next search of the same
 * pathfinder overwrites, so the order of searches matters wherever an earlier result is still
 * read.
 */
#include "map/Pathfinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using Point = Pathfinder::Point;

// The mask 0xFF holds all eight layer bits, so only the grid's edges shorten the list.
std::vector<Point> Neighbours(const CellPathfinder& p, Point at) { return p.GetPointsAround(at, 0xFF); }

TEST(HexPathfinderTest, RowsOfEitherParityHaveTheirSixNeighboursInOffsetOrder) {
  HexPathfinder hex(6, 6);
  struct Case {
    Point cell;
    std::vector<Point> neighbours;
  };
  // Odd rows reach x - 1 in the rows above and below, even rows reach x + 1. Whole vectors are
  // compared, so order counts: for (0, 0) the offsets (1, -1), (0, -1) and (-1, 0) fall outside
  // and the rest keep their places.
  const Case cases[] = {
      {{2, 3}, {{2, 4}, {3, 3}, {2, 2}, {1, 2}, {1, 3}, {1, 4}}},  // odd row
      {{2, 2}, {{3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 2}, {2, 3}}},  // even row
      {{0, 0}, {{1, 1}, {1, 0}, {0, 1}}},                          // a corner keeps the in-grid ones
      {{0, 5}, {{1, 5}, {0, 4}}},                                  // odd row at the left edge, top row
  };
  for (const Case& c : cases) EXPECT_EQ(Neighbours(hex, c.cell), c.neighbours) << c.cell.x << "," << c.cell.y;
  // Neighbourhood is mutual: every neighbour lists the cell back.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      for (Point n : Neighbours(hex, {x, y})) {
        const std::vector<Point> back = Neighbours(hex, n);
        EXPECT_NE(std::find(back.begin(), back.end(), Point{x, y}), back.end()) << x << "," << y;
      }
}

TEST(GridPathfinderTest, NeighboursAndTheSquareAroundAreInOffsetOrderInsideTheGrid) {
  GridPathfinder grid(4, 3);
  EXPECT_EQ(Neighbours(grid, {1, 1}), (std::vector<Point>{{0, 1}, {2, 1}, {1, 0}, {1, 2}}));
  EXPECT_EQ(Neighbours(grid, {0, 0}), (std::vector<Point>{{1, 0}, {0, 1}}));
  EXPECT_TRUE(Neighbours(grid, {-1, 0}).empty());
  // SetLayer takes a whole mask, where AddLayer takes the index of a bit. The 2 here is therefore
  // bit 1, which the mask 1 below lacks, so (1, 0) drops out of the square around (0, 0).
  grid.SetLayer(1, 0, 2);
  EXPECT_EQ(grid.GetPointsAround({0, 0}, 1, 1), (std::vector<Point>{{0, 1}, {1, 1}}))
      << "x offset outer, the centre and failed and outside cells left out";
  EXPECT_EQ(grid.GetPointsAround({3, 2}, 1, 0xFF), (std::vector<Point>{{2, 1}, {2, 2}, {3, 1}}));
}

TEST(GridPathfinderTest, LayersToggleClearAndDecideTheMask) {
  GridPathfinder grid(3, 3);
  EXPECT_TRUE(grid.CheckLayerMask(1, 1, 0)) << "a cell without bits passes every mask";
  // Layer 2 is the bit 1 << 2 = 4. Mask 1 lacks it and refuses the cell; mask 5 = 4 + 1 has it and
  // passes.
  grid.AddLayer(1, 1, 2);
  EXPECT_EQ(grid.GetMask(1, 1), 4);
  EXPECT_FALSE(grid.CheckLayerMask(1, 1, 1));
  EXPECT_TRUE(grid.CheckLayerMask(1, 1, 5));
  grid.AddLayer(1, 1, 2);
  EXPECT_EQ(grid.GetMask(1, 1), 0) << "a layer added twice is gone";
  grid.SetLayer(1, 1, 0b1010);
  grid.RemoveLayer(1, 1, 1);
  // Layer 0 is not set at this point. Removing clears a bit and does not toggle it as AddLayer
  // does, or the mask would read 0b1001.
  grid.RemoveLayer(1, 1, 0);
  EXPECT_EQ(grid.GetMask(1, 1), 0b1000);
  grid.AddLayer(1, 1, 8);
  grid.AddLayer(1, 1, -1);
  grid.RemoveLayer(1, 1, 40);
  EXPECT_EQ(grid.GetMask(1, 1), 0b1000) << "layers a byte has no bit for change nothing";
}

TEST(GridPathfinderTest, PointsOutsideTheGridAnswerAsNothingIsThere) {
  GridPathfinder grid(3, 2);
  const Point outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {-100000, 100000}};
  for (Point p : outside) {
    EXPECT_EQ(grid.GetWeight(p), std::numeric_limits<float>::max());
    EXPECT_EQ(grid.GetWeight(p), grid.GetWeight(p.x, p.y));
    EXPECT_FALSE(grid.CheckLayerMask(p, 0xFF));
    EXPECT_EQ(grid.GetNodeByPoint(p), nullptr);
    EXPECT_EQ(grid.GetMask(p.x, p.y), 0);
    grid.SetWeight(p.x, p.y, 5);  // ignored
    grid.AddLayer(p.x, p.y, 1);
    EXPECT_EQ(grid.GetPath({0, 0}, p, 0xFF), nullptr);
    EXPECT_EQ(grid.GetPath(p, {0, 0}, 0xFF), nullptr);
    EXPECT_EQ(grid.GetPathLength(p, {0, 0}, 0xFF), -1);
  }
  EXPECT_EQ(grid.GetWeight(Point{2, 1}), 1.0f);
  ASSERT_NE(grid.GetNodeByPoint({2, 1}), nullptr);
  EXPECT_EQ(grid.GetNodeByPoint({2, 1})->point, (Point{2, 1}));
}

TEST(GridPathfinderTest, APathToItselfIsThatOneCell) {
  GridPathfinder grid(3, 3);
  const std::vector<Point>* path = grid.GetPath({1, 2}, {1, 2}, 0);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(*path, (std::vector<Point>{{1, 2}}));
  EXPECT_EQ(grid.GetPathLength({1, 2}, {1, 2}, 0), 1);
  grid.SetWeight(1, 2, 3);
  // A distance adds up the weights of the path's cells with both ends counted, so a path of one
  // cell costs that cell's own weight.
  EXPECT_EQ(grid.GetDistance({1, 2}, {1, 2}, 0), 3);
}

// A wall of layer 1 across a 5 x 5 grid with one gap at the top:
//   y=4  . . G . .
//   y=3  . . # . .
//   y=2  S . # . T
//   y=1  . . # . .
//   y=0  . . # . .
TEST(GridPathfinderTest, ThePathGoesThroughTheGapAndAFailedMaskHasNone) {
  GridPathfinder grid(5, 5);
  for (int y = 0; y < 4; ++y) grid.AddLayer(2, y, 1);
  const std::vector<Point>* path = grid.GetPath({0, 2}, {4, 2}, 1);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->front(), (Point{4, 2})) << "target first";
  EXPECT_EQ(path->back(), (Point{0, 2})) << "start last";
  EXPECT_NE(std::find(path->begin(), path->end(), Point{2, 4}), path->end());
  // QuadDistance adds the differences along the two axes, so 1 means a single step along one axis;
  // a diagonal step would give 2.
  for (size_t i = 1; i < path->size(); ++i) EXPECT_EQ((*path)[i].QuadDistance((*path)[i - 1]), 1);
  EXPECT_EQ(path->size(), 9u) << "the shortest way round: two up, four across, two down";
  EXPECT_EQ(grid.GetDistance({0, 2}, {4, 2}, 1), 9);
  // Through the wall when its layer is allowed.
  EXPECT_EQ(grid.GetPathLength({0, 2}, {4, 2}, 0b11), 5);
  // Gap closed: nothing through; a target with a bit the mask lacks: nothing at all.
  grid.AddLayer(2, 4, 1);
  EXPECT_EQ(grid.GetPath({0, 2}, {4, 2}, 1), nullptr);
  EXPECT_EQ(grid.GetPathLength({0, 2}, {4, 2}, 1), -1);
  EXPECT_EQ(grid.GetDistance({0, 2}, {4, 2}, 1), -1);
  EXPECT_EQ(grid.GetPath({0, 2}, {2, 2}, 1), nullptr);
  // The start is not held to the mask.
  EXPECT_EQ(grid.GetPathLength({2, 2}, {3, 2}, 1), 2);
}

TEST(GridPathfinderTest, TheCheapestWayAvoidsHeavyCellsAndTheResultIsShared) {
  GridPathfinder grid(3, 3);
  grid.SetWeight(0, 1, 10);
  grid.SetWeight(1, 1, 10);
  // Straight up costs 1 + 10 + 1 = 12, while the seven cells of the way round cost 7.
  const std::vector<Point>* path = grid.GetPath({0, 0}, {0, 2}, 0);
  ASSERT_NE(path, nullptr);
  // Leaving (0, 1) or (1, 1) costs 10: the way round along x = 2 is cheaper.
  EXPECT_EQ(*path, (std::vector<Point>{{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}));
  // After this call the first pointer reads the new path, so the old one had to be checked before
  // it.
  const std::vector<Point>* again = grid.GetPath({2, 2}, {2, 1}, 0);
  EXPECT_EQ(again, path) << "the next search writes into the same list";
  EXPECT_EQ(*path, (std::vector<Point>{{2, 1}, {2, 2}}));
}

TEST(HexPathfinderTest, APathStepsOnlyToHexNeighbours) {
  HexPathfinder hex(8, 8);
  // A step up from an even row can also gain a column. Seven steps up gain four columns and three
  // sideways steps do the rest, so 11 cells are enough here; the square grid needs 7 + 7 steps
  // plus the start.
  const std::vector<Point>* path = hex.GetPath({0, 0}, {7, 7}, 0);
  ASSERT_NE(path, nullptr);
  for (size_t i = 1; i < path->size(); ++i) {
    const std::vector<Point> around = Neighbours(hex, (*path)[i]);
    // The list runs back from the target, so entry i - 1 is the cell one step nearer to it.
    EXPECT_NE(std::find(around.begin(), around.end(), (*path)[i - 1]), around.end()) << "step " << i;
  }
  // Diagonal steps make it shorter than the four-neighbour grid's 15 cells.
  EXPECT_LT(path->size(), 15u);
  GridPathfinder grid(8, 8);
  EXPECT_EQ(grid.GetPathLength({0, 0}, {7, 7}, 0), 15);
}

TEST(PathfinderPointTest, Arithmetic) {
  const Point a{3, -4}, b{-1, 2};
  EXPECT_EQ(a + b, (Point{2, -2}));
  EXPECT_EQ(a - b, (Point{4, -6}));
  EXPECT_EQ(a / 2, (Point{1, -2})) << "integer division toward zero";
  EXPECT_TRUE(a.Equals({3, -4}));
  EXPECT_FALSE(a.Equals(b));
  // 4 across and 6 up add to 10. Distance below is the straight line instead: the root of 9 + 16.
  EXPECT_EQ(a.QuadDistance(b), 10);
  EXPECT_FLOAT_EQ(Point{}.Distance(a), 5);
  EXPECT_FLOAT_EQ(Point{}.SqrDistance(a), 25);
}

}  // namespace
