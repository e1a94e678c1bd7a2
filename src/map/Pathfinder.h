// A* over a rectangular grid of weighted cells, each with layer bits that a
// search's mask must allow. A library of its own: units walk the navigation
// mesh, and nothing in the battle creates a pathfinder.
//
// GridPathfinder (four neighbours) and HexPathfinder (six, in offset rows)
// share the grid and the search of CellPathfinder and differ in their
// neighbours. A weight is the cost of leaving its cell; a cell passes a mask
// when all of its layer bits are in the mask, so a cell without bits passes
// every mask. Points outside the grid answer as nothing there: the largest
// finite weight, no bits, failing every mask, no node.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class Pathfinder {
 public:
  struct Point {
    int x = 0;
    int y = 0;

    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    /// Component-wise integer division (toward zero).
    Point operator/(int d) const { return {x / d, y / d}; }
    bool operator==(const Point&) const = default;
    bool Equals(Point o) const { return x == o.x && y == o.y; }
    /// |dx| + |dy|.
    int QuadDistance(Point o) const;
    float Distance(Point o) const;
    float SqrDistance(Point o) const;
  };

  class Node {
   public:
    Node(Point point_, float weight_, Node* parent_) : point(point_), weight(weight_), parent(parent_) {}

    Point point;
    /// Cost from the start in the current search.
    float weight = 0;
    /// The previous node on the best path found so far.
    Node* parent = nullptr;
    /// Cached straight-line distance to the current target; 0 is not yet computed.
    float distance = 0;
    /// The in-grid neighbours, fixed at construction.
    std::vector<Node*> connections;
  };

  virtual ~Pathfinder() = default;
};

/// The grid and the search both pathfinders share; the neighbour offsets make the difference.
class CellPathfinder : public Pathfinder {
 public:
  CellPathfinder(const CellPathfinder&) = delete;
  CellPathfinder& operator=(const CellPathfinder&) = delete;

  const int width;
  const int height;

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool Contains(Point p) const { return Contains(p.x, p.y); }

  /// Ignored outside the grid.
  void SetWeight(int x, int y, float weight);
  /// The largest finite float outside the grid.
  float GetWeight(int x, int y) const;
  float GetWeight(Point p) const { return GetWeight(p.x, p.y); }

  /// Replaces the cell's bits. The layer forms toggle (AddLayer: a layer added
  /// twice is gone) and clear bit `layer`; a layer outside 0..7 has no bit. All
  /// are ignored outside the grid.
  void SetLayer(int x, int y, uint8_t bits);
  void AddLayer(int x, int y, int layer);
  void RemoveLayer(int x, int y, int layer);
  /// The cell's bits; 0 outside.
  uint8_t GetMask(int x, int y) const;
  /// The cell lies in the grid and all of its bits are in mask.
  bool CheckLayerMask(int x, int y, uint8_t mask) const;
  bool CheckLayerMask(Point p, uint8_t mask) const { return CheckLayerMask(p.x, p.y, mask); }

  /// The cell's node; null outside the grid.
  Node* GetNodeByPoint(Point p);
  const Node* GetNodeByPoint(Point p) const;

  /// The in-grid neighbours in offset order that pass the mask; empty outside the grid.
  std::vector<Point> GetPointsAround(Point p, uint8_t mask) const;

  /// The cheapest path found, target first and start last; null when there is
  /// none (an end outside the grid, a target failing the mask, no way through).
  /// The start is not held to the mask. The list is the pathfinder's own and the
  /// next search overwrites it.
  const std::vector<Point>* GetPath(Point from, Point to, uint8_t mask);
  /// The path's number of points; -1 when there is none.
  int GetPathLength(Point from, Point to, uint8_t mask);
  /// The sum of the weights of the path's cells, both ends included; -1 when there is none.
  float GetDistance(Point from, Point to, uint8_t mask);

 protected:
  /// Nodes get their neighbours from neighbours(point) in order, those inside the grid.
  /// A size below 0 counts as 0.
  CellPathfinder(int width, int height, std::span<const Point> (*neighbours)(Point));

  size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x); }

  std::vector<float> weights;
  std::vector<uint8_t> layers;
  std::vector<Node> nodes;
  /// The closed and the open list of a search.
  std::vector<Node*> visitedNodeList;
  std::vector<Node*> actualNodeList;
  std::vector<Point> result;

 private:
  // Which list a node is on in the current search, by cell: the search's number when it is.
  std::vector<uint32_t> closedIn_, openIn_;
  uint32_t search_ = 0;
};

/// Four neighbours: left, right, down, up.
class GridPathfinder : public CellPathfinder {
 public:
  static constexpr Point offsets[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

  GridPathfinder(int width, int height);

  using CellPathfinder::GetPointsAround;
  /// Every cell of the square of radius range around p but p itself, x offset
  /// outer, that lies in the grid and passes the mask.
  std::vector<Point> GetPointsAround(Point p, int range, uint8_t mask) const;
};

/// Six neighbours on rows offset by parity: odd rows take offsetsTop, even rows offsetsBottom.
class HexPathfinder : public CellPathfinder {
 public:
  static constexpr Point offsetsTop[6] = {{0, 1}, {1, 0}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  static constexpr Point offsetsBottom[6] = {{1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {0, 1}};

  HexPathfinder(int width, int height);
};
