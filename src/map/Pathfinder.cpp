/*
 * Finds paths with A* over cells stored row by row, where weights, layers, list marks and nodes
 * share one index. The constructor builds the nodes and links them to their neighbours once; a
 * search then rewrites only the nodes' weight, parent and distance. GetPath does the work, while
 * GetPathLength and GetDistance run it again and measure its list. All three share that list and
 * the node state, so one pathfinder can't serve two searches at once, and a path must be copied to
 * outlive the next search.
 */
#include "map/Pathfinder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using Point = Pathfinder::Point;
using Node = Pathfinder::Node;

int Point::QuadDistance(Point o) const { return std::abs(x - o.x) + std::abs(y - o.y); }

float Point::SqrDistance(Point o) const {
  const auto dx = static_cast<float>(x - o.x), dy = static_cast<float>(y - o.y);
  return dx * dx + dy * dy;
}

float Point::Distance(Point o) const { return std::sqrt(SqrDistance(o)); }

// --- CellPathfinder ------------------------------------------------------------

CellPathfinder::CellPathfinder(int width_, int height_, std::span<const Point> (*neighbours)(Point))
    : width(std::max(width_, 0)), height(std::max(height_, 0)) {
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  weights.assign(cells, 1.0f);
  layers.assign(cells, 0);
  closedIn_.assign(cells, 0);
  openIn_.assign(cells, 0);
  nodes.reserve(cells);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) nodes.emplace_back(Point{x, y}, 0.0f, nullptr);
  // Links are made only after the last node is in place, because they point into nodes; adding
  // nodes later could move the storage and leave the links dangling.
  for (Node& node : nodes)
    for (Point offset : neighbours(node.point))
      if (Node* n = GetNodeByPoint(node.point + offset)) node.connections.push_back(n);
}

void CellPathfinder::SetWeight(int x, int y, float weight) {
  if (Contains(x, y)) weights[Index(x, y)] = weight;
}

float CellPathfinder::GetWeight(int x, int y) const {
  return Contains(x, y) ? weights[Index(x, y)] : std::numeric_limits<float>::max();
}

void CellPathfinder::SetLayer(int x, int y, uint8_t bits) {
  if (Contains(x, y)) layers[Index(x, y)] = bits;
}

namespace {
/// The bit of a layer; none for a layer a byte has no bit for.
uint8_t Bit(int layer) { return layer >= 0 && layer < 8 ? static_cast<uint8_t>(1u << layer) : 0; }
}  // namespace

void CellPathfinder::AddLayer(int x, int y, int layer) {
  if (Contains(x, y)) layers[Index(x, y)] ^= Bit(layer);
}

void CellPathfinder::RemoveLayer(int x, int y, int layer) {
  if (Contains(x, y)) layers[Index(x, y)] &= static_cast<uint8_t>(~Bit(layer));
}

uint8_t CellPathfinder::GetMask(int x, int y) const { return Contains(x, y) ? layers[Index(x, y)] : 0; }

bool CellPathfinder::CheckLayerMask(int x, int y, uint8_t mask) const {
  // One bit outside the mask fails the cell: bits 0101 fail mask 0001 but pass 0111.
  return Contains(x, y) && (layers[Index(x, y)] & ~mask) == 0;
}

Node* CellPathfinder::GetNodeByPoint(Point p) { return Contains(p) ? &nodes[Index(p.x, p.y)] : nullptr; }

const Node* CellPathfinder::GetNodeByPoint(Point p) const {
  return Contains(p) ? &nodes[Index(p.x, p.y)] : nullptr;
}

std::vector<Point> CellPathfinder::GetPointsAround(Point p, uint8_t mask) const {
  std::vector<Point> out;
  if (const Node* node = GetNodeByPoint(p))
    for (const Node* n : node->connections)
      if (CheckLayerMask(n->point, mask)) out.push_back(n->point);
  return out;
}

const std::vector<Point>* CellPathfinder::GetPath(Point from, Point to, uint8_t mask) {
  visitedNodeList.clear();
  actualNodeList.clear();
  if (!Contains(from) || !Contains(to) || !CheckLayerMask(to, mask)) return nullptr;
  // A new search number empties both lists' marks at once.
  if (++search_ == 0) {
    // Once the counter wraps to 0, marks of old searches could match new numbers, and 0 itself
    // stands for on no list, so both are wiped and counting restarts at 1.
    std::fill(closedIn_.begin(), closedIn_.end(), 0u);
    std::fill(openIn_.begin(), openIn_.end(), 0u);
    search_ = 1;
  }
  auto cell = [this](const Node* n) { return Index(n->point.x, n->point.y); };
  Node* start = GetNodeByPoint(from);
  const Node* target = GetNodeByPoint(to);
  // The start's distance may still belong to an earlier target. That makes no difference, as the
  // start is the only open node at first and is chosen whatever its cost.
  start->weight = 0;
  start->parent = nullptr;
  actualNodeList.push_back(start);
  openIn_[cell(start)] = search_;
  while (!actualNodeList.empty()) {
    // The open node with the smallest weight + distance; the first of equals wins.
    size_t best = 0;
    float bestCost = 0;
    for (size_t i = 0; i < actualNodeList.size(); ++i) {
      Node* n = actualNodeList[i];
      // With four neighbours a straight line is never longer than the steps left, so with weights
      // of at least 1 the estimate doesn't exceed the real cost.
      if (n->distance == 0) n->distance = n->point.Distance(to);
      const float cost = n->weight + n->distance;
      if (i == 0 || cost < bestCost) best = i, bestCost = cost;
    }
    Node* chosen = actualNodeList[best];
    if (chosen == target) {
      result.clear();
      for (const Node* n = chosen; n; n = n->parent) result.push_back(n->point);
      return &result;
    }
    actualNodeList.erase(actualNodeList.begin() + static_cast<std::ptrdiff_t>(best));
    openIn_[cell(chosen)] = 0;
    visitedNodeList.push_back(chosen);
    closedIn_[cell(chosen)] = search_;
    const float cost = chosen->weight + weights[cell(chosen)];
    for (Node* n : chosen->connections) {
      if (!CheckLayerMask(n->point, mask) || closedIn_[cell(n)] == search_) continue;
      if (openIn_[cell(n)] != search_) {
        n->weight = cost;
        n->parent = chosen;
        // Zero drops the distance cached for an earlier target, so the next pass over the open
        // list computes it anew.
        n->distance = 0;
        actualNodeList.push_back(n);
        openIn_[cell(n)] = search_;
      } else if (n->weight > cost) {
        n->weight = cost;
        n->parent = chosen;
      }
    }
  }
  return nullptr;
}

int CellPathfinder::GetPathLength(Point from, Point to, uint8_t mask) {
  const std::vector<Point>* path = GetPath(from, to, mask);
  return path ? static_cast<int>(path->size()) : -1;
}

float CellPathfinder::GetDistance(Point from, Point to, uint8_t mask) {
  const std::vector<Point>* path = GetPath(from, to, mask);
  if (!path) return -1;
  float sum = 0;
  // Includes the target's weight, which the search leaves out: three cells of weight 1 give 3
  // here, while the search reaches the target at cost 2.
  for (Point p : *path) sum += weights[Index(p.x, p.y)];
  return sum;
}

// --- the two neighbourhoods -------------------------------------------------------

GridPathfinder::GridPathfinder(int width_, int height_)
    : CellPathfinder(width_, height_, [](Point) { return std::span<const Point>(offsets); }) {}

std::vector<Point> GridPathfinder::GetPointsAround(Point p, int range, uint8_t mask) const {
  std::vector<Point> out;
  // The centre p needn't be in the grid itself; a range of 1 gives at most eight cells, a range of
  // 0 none.
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy) {
      const Point q{p.x + dx, p.y + dy};
      if ((dx != 0 || dy != 0) && CheckLayerMask(q, mask)) out.push_back(q);
    }
  return out;
}

HexPathfinder::HexPathfinder(int width_, int height_)
    : CellPathfinder(width_, height_, [](Point p) {
        // The two tables keep links mutual: from (1, 1) the odd row's {0, 1} leads to (1, 2), and
        // there the even row's {0, -1} leads back.
        return p.y % 2 != 0 ? std::span<const Point>(offsetsTop) : std::span<const Point>(offsetsBottom);
      }) {}
