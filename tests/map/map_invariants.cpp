/*
 * Tests a generated map against its generator and configuration and returns a text line per broken
 * property it finds. Check compares the array sizes first and stops there on a mismatch, because
 * the later steps index tiles and zones by x + y * size. It then gathers main areas followed by
 * expansions into one list, whose order fixes the expected zone numbers, and goes on to ground
 * access, lifts and spots. Ground access comes from Reachable, a flood fill that asks Step whether
 * two neighbouring cells connect.
 */
#include "map/map_invariants.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace map_invariants {
namespace {
using Point = Map::Point;

bool Walkable(int t) { return t == Map::SAND || t == Map::LOW_GROUND || t == Map::HIGH_GROUND || t == Map::LIFT; }
// A lift counts as high, so moving between plateau and lift, or sideways along a lift, is a step
// on one level.
bool High(int t) { return t == Map::HIGH_GROUND || t == Map::LIFT; }
bool Low(int t) { return t == Map::SAND || t == Map::LOW_GROUND; }

// Cells past the edge read as water, which is neither walkable, high nor low, so callers can probe
// neighbours without a bounds check.
int Tile(const MapData& d, Point p) { return d.Contains(p) ? d.GetTile(p) : Map::WATER; }

// Expects 4-neighbours and gives the same answer for a, b and b, a, since the lift is picked by
// height and not by argument order.
bool Step(const MapData& d, Point a, Point b) {
  int ta = Tile(d, a), tb = Tile(d, b);
  if (!Walkable(ta) || !Walkable(tb)) return false;
  if (High(ta) == High(tb)) return true;
  // Between levels only down a ramp: a lift with plateau behind it and the low cell in front.
  Point lift = High(ta) ? a : b, low = High(ta) ? b : a;
  // lift - low is the uphill direction: from low (5, 4) to lift (5, 5) it is (0, 1), so (5, 6)
  // must be plateau. Entering a lift from its side therefore fails.
  return Tile(d, lift) == Map::LIFT && Tile(d, lift + (lift - low)) == Map::HIGH_GROUND;
}
}  // namespace

// Indexed by x + y * size; all false when start is off the map or not walkable.
std::vector<bool> Reachable(const MapData& d, Point start) {
  std::vector<bool> seen(static_cast<size_t>(d.size * d.size), false);
  if (!d.Contains(start) || !Walkable(d.GetTile(start))) return seen;
  std::deque<Point> queue{start};
  seen[static_cast<size_t>(start.x + start.y * d.size)] = true;
  const Point steps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  while (!queue.empty()) {
    Point p = queue.front();
    queue.pop_front();
    for (Point s : steps) {
      Point n = p + s;
      // Contains must come first: x = -1 would otherwise index the last cell of the previous row.
      if (!d.Contains(n) || seen[static_cast<size_t>(n.x + n.y * d.size)] || !Step(d, p, n)) continue;
      // Marked on queueing, not on popping, so a cell with two queued neighbours enters the queue
      // once.
      seen[static_cast<size_t>(n.x + n.y * d.size)] = true;
      queue.push_back(n);
    }
  }
  return seen;
}

std::vector<std::string> Check(const MapData& d, const MapGenerator& g, const MapConfig& c) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& s) { faults.push_back(s); };
  size_t cells = static_cast<size_t>(d.size) * static_cast<size_t>(d.size);
  if (d.size != c.mapSize || d.tiles.size() != cells || d.zones.size() != cells) {
    fault("size: arrays do not hold size * size entries");
    return faults;
  }

  // Zones 1..N, one per area, main areas first.
  std::vector<const Map::Area*> areas;
  for (const auto& a : d.mainAreas) areas.push_back(&a);
  for (const auto& a : d.expandAreas) areas.push_back(&a);
  size_t expectedMain = c.mapSize < c.bases.range ? 1 : static_cast<size_t>(c.bases.count);
  if (d.mainAreas.size() != expectedMain) fault("main: " + std::to_string(d.mainAreas.size()) + " main areas");
  std::map<int, int> owners;
  for (size_t i = 0; i < areas.size(); ++i) {
    const auto& a = *areas[i];
    // With four main areas, the first expansion has index 4 and must carry zone 5.
    if (a.zone != static_cast<int>(i) + 1)
      fault("zone: area " + std::to_string(i) + " has zone " + std::to_string(a.zone));
    owners[a.zone]++;
    if (!d.Contains(a.center) || d.GetZone(a.center.x, a.center.y) != a.zone)
      fault("centre: area " + std::to_string(i) + " centre " + a.center.ToString() + " outside its zone");
    if (a.minerals.size() > 1) fault("minerals: area " + std::to_string(i) + " has several mineral cells");
    for (const auto& m : a.minerals)
      if (!d.Contains(m) || d.GetZone(m.x, m.y) != a.zone)
        fault("minerals: area " + std::to_string(i) + " mineral " + m.ToString() + " outside its area");
  }
  for (size_t i = 0; i < cells; ++i) {
    int z = d.zones[i];
    // A zone number without an area gets a fresh count of 0 here and is reported too. Zone 0 means
    // no area. The break keeps one bad zone from adding a line per cell.
    if (z != 0 && owners[z] != 1) {
      fault("zones: zone " + std::to_string(z) + " has " + std::to_string(owners[z]) + " areas");
      break;
    }
  }

  // Main areas reach each other over ground.
  if (!d.mainAreas.empty()) {
    // Steps work both ways, so one flood from the first main area settles access between all of
    // them.
    auto seen = Reachable(d, d.mainAreas[0].center);
    for (size_t i = 1; i < d.mainAreas.size(); ++i) {
      Point p = d.mainAreas[i].center;
      if (!seen[static_cast<size_t>(p.x + p.y * d.size)])
        fault("reach: main area " + std::to_string(i) + " is cut off");
    }
    for (size_t i = 0; i < d.expandAreas.size(); ++i) {
      Point p = d.expandAreas[i].center;
      if (!seen[static_cast<size_t>(p.x + p.y * d.size)])
        fault("expansion: expansion " + std::to_string(i) + " is cut off");
    }
  }

  // Every lift is a ramp from its plateau down to open ground, at least as wide as
  // the narrowest lift the generator builds.
  int w = std::min(g.mainLiftWidth, g.expandLiftWidth);
  for (const auto& [centre, feet] : g.liftsMap())
    for (const Point& f : feet) {
      Point dir = MapGenerator::GetDirection(centre, f);
      // Swapping the coordinates gives a perpendicular because dir lies along one axis: (0, 1)
      // becomes (1, 0).
      Point perp(dir.y, dir.x);
      // w is a half width: w = 1 checks three cells across.
      for (int k = -w; k <= w; ++k) {
        Point q = f + perp * k;
        if (Tile(d, q) != Map::LIFT || Tile(d, q - dir) != Map::HIGH_GROUND || !Low(Tile(d, q + dir))) {
          fault("lift: the lift at " + f.ToString() + " from " + centre.ToString() + " is broken at " + q.ToString());
          break;
        }
      }
    }

  // Spots keep their distances (a centre may have moved one cell off its minerals).
  for (size_t i = 0; i < d.spots.size(); ++i) {
    const Point s = d.spots[i];
    for (size_t j = 0; j < i; ++j)
      if (Point::Distance(s, d.spots[j]) < static_cast<float>(c.spots.range)) fault("spots: two spots too close");
    for (const auto* a : areas)
      if (Point::Distance(s, a->center) < static_cast<float>(c.spots.range - 1))
        fault("spots: spot " + s.ToString() + " too close to " + a->center.ToString());
  }
  return faults;
}

}  // namespace map_invariants
