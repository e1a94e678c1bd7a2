/*
 * Builds a random map record from a configuration. Generate validates the configuration, clears
 * what the last map left, and runs fixed steps: area centres, free spots, landscape, minerals and
 * props, after which GetMapData copies the result. The steps share the tile and zone grids and
 * layers_, which lists the centres from the main bases inwards, and each step reads what earlier
 * ones wrote. Almost every choice is a draw from the shared Random, so adding or reordering draws
 * changes the maps that follow.
 */
#include "map/MapGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"

using engine::Vector2;
namespace Mathf = engine::Mathf;
namespace Random = engine::Random;

namespace {
// Zero counts as positive, so neither Sign returns 0.
int Sign(int v) { return v >= 0 ? 1 : -1; }
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

int SqrDistance(Map::Point a, Map::Point b) {
  int dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Rotates by the standard rotation matrix: (1, 0) turned by 90 degrees becomes (0, 1).
Vector2 Turn(Vector2 v, float degrees) {
  float r = degrees * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float AngleDegrees(Vector2 a, Vector2 b) {
  float m = a.magnitude() * b.magnitude();
  if (m <= 0.0f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp.
  return std::acos(std::clamp(Vector2::Dot(a, b) / m, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The integer Range leaves out its upper end, so this draws 0 or 1.
int RandomSign() { return Random::Range(0, 2) == 0 ? -1 : 1; }
}  // namespace

// ---------------------------------------------------------------------------
// Geometry helpers

Vector2 MapGenerator::GetRandomVector() {
  float theta = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
  return {-std::sin(theta), std::cos(theta)};
}

// Projects a direction onto the edge of the square with half side range around the origin. The
// larger component becomes plus or minus range and the other follows from the tangent of the angle
// to that axis. With range 10, (2, 1) lies about 26.6 degrees off the x axis, whose tangent is
// 0.5, giving (10, 5). Equal components take the second branch and land on a corner.
Map::Point MapGenerator::GetPointOnLayer(int range, Vector2 v) {
  auto r = static_cast<float>(range);
  float x, y;
  if (std::fabs(v.x) > std::fabs(v.y)) {
    x = Sign(v.x) * r;
    float a = AngleDegrees(v, {Sign(v.x), 0.0f});
    y = Sign(v.y) * r * std::tan(a * Mathf::PI / 180.0f);
  } else {
    y = Sign(v.y) * r;
    float a = AngleDegrees(v, {0.0f, Sign(v.y)});
    x = Sign(v.x) * r * std::tan(a * Mathf::PI / 180.0f);
  }
  return {Mathf::RoundToInt(x), Mathf::RoundToInt(y)};
}

// Walks the square's edge in one-degree turns from v, with direction 1 or -1 choosing the sense.
// Rounding can give the same cell twice, so repeats are dropped and the walking order is kept.
// There are at most 360 points, so on a large ring neighbours may lie more than one cell apart.
MapGenerator::PointList MapGenerator::GetLayerPoints(int range, Vector2 v, int direction) {
  PointList points;
  for (int i = 0; i < 360; ++i) {
    Point p = GetPointOnLayer(range, Turn(v, static_cast<float>(direction * i)));
    if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
  }
  return points;
}

// True when every point is at least distance away, and so for an empty list. This is the reverse
// of MapEnvironmentModule::CheckDistance, where true means something is too close.
bool MapGenerator::CheckDistance(Point point, int distance, const PointList& list) {
  int limit = distance * distance;
  for (const Point& p : list)
    if (SqrDistance(point, p) < limit) return false;
  return true;
}

bool MapGenerator::CheckDistance(Point point, int distance, const std::vector<PointList>& lists) {
  for (const auto& list : lists)
    if (!CheckDistance(point, distance, list)) return false;
  return true;
}

// On an empty list result is left as it was. Of equally near points the first listed wins.
bool MapGenerator::GetClosestPoint(Point point, const PointList& list, Point& result) {
  if (list.empty()) return false;
  int best = SqrDistance(point, list.front());
  result = list.front();
  for (const Point& p : list) {
    int d = SqrDistance(point, p);
    if (d < best) {
      best = d;
      result = p;
    }
  }
  return true;
}

// Searches the centres of all layers. The found flag lets the first point set the best distance,
// whatever it is.
bool MapGenerator::GetClosestPoint(Point point, Point& result) const {
  bool found = false;
  int best = 0;
  for (const auto& layer : layers_)
    for (const Point& p : layer) {
      int d = SqrDistance(point, p);
      if (!found || d < best) {
        found = true;
        best = d;
        result = p;
      }
    }
  return found;
}

// Gives the one-cell axis step that leads best from a to b: (0, 0) to (3, -5) gives (0, -1). A tie
// goes to the y axis, and equal points give (0, 1).
Map::Point MapGenerator::GetDirection(Point a, Point b) {
  Point d = b - a;
  if (std::abs(d.y) < std::abs(d.x)) return {Sign(d.x), 0};
  return {0, Sign(d.y)};
}

Map::Point MapGenerator::GetDirection(Vector2 v) {
  if (std::fabs(v.x) > std::fabs(v.y)) return {v.x >= 0 ? 1 : -1, 0};
  return {0, v.y >= 0 ? 1 : -1};
}

Map::Point MapGenerator::GetRandomDirection() { return GetDirection(GetRandomVector()); }

// The list must not be empty, as the index is drawn below its size.
Map::Point MapGenerator::GetRandomPoint(const PointList& list) {
  return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

bool MapGenerator::CheckTile(Point cell, std::initializer_list<int> types) const {
  int t = GetTile(cell);
  return std::find(types.begin(), types.end(), t) != types.end();
}

// True as soon as one cell strictly inside the radius holds a listed type. Range 2 covers the 9
// cells with a squared offset below 4, range 1 just the centre, and range 0 nothing, which gives
// false.
bool MapGenerator::CheckTilesInRange(Point center, int range, std::initializer_list<int> types) const {
  int limit = range * range;
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy)
      if (dx * dx + dy * dy < limit && CheckTile(center + Point(dx, dy), types)) return true;
  return false;
}

// Unlike CheckTilesInRange, this needs the type on all cells strictly inside the radius, so range
// 0 gives true.
bool MapGenerator::ContainsTileInRange(Point center, int range, int type) const {
  int limit = range * range;
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy)
      if (dx * dx + dy * dy < limit && GetTile(center + Point(dx, dy)) != type) return false;
  return true;
}

int MapGenerator::GetConnectedTilesCount(Point cell, std::initializer_list<int> types) const {
  int count = 0;
  for (const Point& o : connectedTilesOffsets)
    if (CheckTile(cell + o, types)) ++count;
  return count;
}

// Counts over a square, leaving out the centre and cells beyond the map; range 1 gives at most 8.
int MapGenerator::GetTilesCountAround(Point cell, int range, std::initializer_list<int> types) const {
  int count = 0;
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy) {
      Point p = cell + Point(dx, dy);
      if ((dx == 0 && dy == 0) || !Contains(p)) continue;
      if (CheckTile(p, types)) ++count;
    }
  return count;
}

bool MapGenerator::CheckZoneInRange(Point center, int range, std::initializer_list<int> zoneList) const {
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy) {
      int z = GetZone(center + Point(dx, dy));
      if (std::find(zoneList.begin(), zoneList.end(), z) == zoneList.end()) return false;
    }
  return true;
}

void MapGenerator::PaintArea(Point center, int range, int type) {
  int limit = range * range;
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy)
      if (dx * dx + dy * dy < limit) SetTile(center + Point(dx, dy), type);
}

// A cell of the disc is painted when the whole square of zoneBorder around it is unclaimed or
// already in this zone. That keeps a growing area from touching another one.
void MapGenerator::PaintAreaByZones(Point center, int range, int type, int zone) {
  int limit = range * range;
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy) {
      Point p = center + Point(dx, dy);
      if (dx * dx + dy * dy < limit && CheckZoneInRange(p, zoneBorder, {NONE_ZONE, zone})) Set(p, type, zone);
    }
}

// ---------------------------------------------------------------------------
// Generation

bool MapGenerator::Generate(const MapConfig& mapConfig, const std::function<void(MapData)>& callback) {
  // Validation comes before any state changes, so a refused configuration leaves the previous
  // map's data alone and the callback is not called.
  if (std::string fault = mapConfig.Validate(); !fault.empty()) {
    engine::Log::Error("Map configuration refused: " + fault + ".");
    return false;
  }
  config = mapConfig;
  size = config.mapSize;
  tiles.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  zones.assign(tiles.size(), 0);
  // One generator may be asked for more than one map (a preview, then the battle);
  // what an earlier map left behind must not leak into the next.
  layers_.clear();
  resourcesMap_.clear();
  liftsMap_.clear();
  spots_.clear();
  bridges_.clear();

  // The order matters: spots keep away from the centres, the landscape uses both, minerals need
  // the high ground and lifts it makes, and props go on the sand that is left.
  GenerateBasedPoints();
  GenerateSpots();
  GenerateLandscape();
  GenerateResources();
  GenerateProps();
  if (callback) callback(GetMapData());
  return true;
}

std::optional<MapData> MapGenerator::Generate(const MapConfig& mapConfig) {
  // The callback runs before Generate returns, so the result is filled by then; a refused
  // configuration leaves it empty.
  std::optional<MapData> result;
  Generate(mapConfig, [&](MapData data) { result = std::move(data); });
  return result;
}

void MapGenerator::GenerateBasedPoints() {
  Point c(size / 2, size / 2);
  // A map smaller than the required gap between bases gets a single area at its centre.
  if (config.mapSize < config.bases.range) {
    layers_.push_back({c});
    return;
  }
  Vector2 v = GetRandomVector();
  PointList main;
  int half = config.mapSize / 2 - config.mapBorder;
  for (int i = 0; i < config.bases.count; ++i) {
    // Main centres are spread at equal angles from a random start: four bases stand at 0, 90, 180
    // and 270 degrees from v, on a square mapBorder inside the edge.
    float angle = static_cast<float>(i) * 360.0f / static_cast<float>(config.bases.count);
    main.push_back(c + GetPointOnLayer(half, Turn(v, angle)));
  }
  layers_.push_back(main);

  int r = size / 2 - config.mapBorder;
  for (;;) {
    // Rings shrink by the area size until they would be no larger than it. Size 100, border 10 and
    // area 15 start from 40, try ring 25 and stop at 10. A ring with no room for a centre adds no
    // layer.
    r -= config.bases.area;
    if (r <= config.bases.area) break;
    PointList ring = GenerateExpandPoints(r);
    if (!ring.empty()) layers_.push_back(ring);
  }
  // The map's centre becomes the last, innermost layer if it is far enough from all the others.
  if (CheckDistance(c, config.bases.range, layers_)) layers_.push_back({c});
}

MapGenerator::PointList MapGenerator::GenerateExpandPoints(int range) {
  Point c(size / 2, size / 2);
  // The walk around the ring starts in line with a randomly chosen main centre.
  Point a = GetRandomPoint(layers_[MAIN_LAYER]);
  Vector2 v = Vector2(static_cast<float>(a.x - c.x), static_cast<float>(a.y - c.y)).normalized();
  // A main centre on the map's centre gives no direction; any start on the ring will do.
  if (v == Vector2{}) v = {0.0f, 1.0f};
  int direction = RandomSign();
  PointList kept;
  for (const Point& cell : GetLayerPoints(range, v, direction)) {
    Point p = c + cell;
    // Candidates are taken greedily in walking order, so a kept point blocks later ones near it.
    // The layers_ test covers the outer rings and the kept test this one, which is not in layers_
    // yet.
    if (Contains(p) && CheckDistance(p, config.bases.range, layers_) && CheckDistance(p, config.bases.range, kept))
      kept.push_back(p);
  }
  return kept;
}

void MapGenerator::GenerateSpots() {
  // A greedy scan from the low corner: a cell becomes a spot if it is far enough from the centres
  // and the spots already taken. With size 100 and border 5 it covers 5 to 94 on both axes.
  for (int x = config.mapBorder; x <= size - config.mapBorder - 1; ++x)
    for (int y = config.mapBorder; y <= size - config.mapBorder - 1; ++y) {
      Point p(x, y);
      if (CheckDistance(p, config.spots.range, layers_) && CheckDistance(p, config.spots.range, spots_))
        spots_.push_back(p);
    }
}

void MapGenerator::GenerateLandscape() {
  std::fill(tiles.begin(), tiles.end(), Map::SAND);
  // Zones are numbered from 1 in layer order, one per centre.
  int zone = 1;
  for (const auto& layer : layers_)
    for (const Point& center : layer) {
      // A centre with high ground already in range becomes low ground. The outcome depends on the
      // layer order, and the very first centre is high because all is still sand.
      int type =
          CheckTilesInRange(center, config.highGroundRange, {Map::HIGH_GROUND}) ? Map::LOW_GROUND : Map::HIGH_GROUND;
      GenerateArea(center, config.bases.area, type, zone++);
    }
  // Lifts are cut while the plateaus are still whole. Bridges come before water, which keeps off
  // them, and obstacles come last because they keep their distance from water and lifts.
  GenerateLifts();
  GenerateBridges();
  GenerateWater();
  GenerateObstacles();
}

// Lays a solid square, then roughens its outline by painting random discs centred on the edge.
void MapGenerator::GenerateArea(Point center, int range, int type, int zone) {
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy) Set(center + Point(dx, dy), type, zone);

  Vector2 v = GetRandomVector();
  int direction = RandomSign();
  PointList ring = GetLayerPoints(range, v, direction);
  float chance = ROUGHNESS;
  for (const Point& cell : ring) {
    if (Random::value() < chance) {
      PaintAreaByZones(center + cell, Random::Range(minBrushSize, maxBrushSize), type, zone);
      chance = ROUGHNESS;
    } else {
      // Every miss raises the chance of the next disc and a hit resets it, so long straight
      // stretches become less likely.
      chance += ROUGHNESS_STEP;
    }
  }
}

// ---------------------------------------------------------------------------
// Lifts

void MapGenerator::GenerateLifts() {
  // Each high centre gets a lift towards the nearest centre of the next layer and, beyond the main
  // layer, one towards the nearest of the previous layer. The last layer has no next one, so its
  // high centres try a lift towards every centre of the layer before.
  for (size_t i = 0; i < layers_.size(); ++i) {
    int w = i == MAIN_LAYER ? mainLiftWidth : expandLiftWidth;
    for (const Point& p : layers_[i]) {
      if (GetTile(p) != Map::HIGH_GROUND) continue;
      Point c;
      if (i + 1 < layers_.size()) {
        if (GetClosestPoint(p, layers_[i + 1], c))
          GenerateLift(p, GetDirection(p, c), w);
        else
          engine::Log::Info("Couldn't creat lift from " + std::to_string(i) + " to " + std::to_string(i + 1));
        if (i >= 1) {
          if (GetClosestPoint(p, layers_[i - 1], c))
            GenerateLift(p, GetDirection(p, c), expandLiftWidth);
          else
            engine::Log::Info("Couldn't creat lift from " + std::to_string(i) + " to " + std::to_string(i - 1));
        }
      } else if (i >= 1) {
        // Several of these centres can lie in the same direction; GenerateLift refuses a foot it
        // has already recorded.
        for (const Point& prev : layers_[i - 1]) GenerateLift(p, GetDirection(p, prev), expandLiftWidth);
      }
    }
  }
}

// Cuts a lift where the ray from centre p along the axis step d leaves the high ground. The half
// width is w, so w = 2 gives 5 lift cells.
bool MapGenerator::GenerateLift(Point p, Point d, int w) {
  if (GetTile(p) != Map::HIGH_GROUND || d == Point::Zero()) return false;
  int zone = GetZone(p);
  // The walk ends on the first cell that is not high ground. From (50, 50) along (1, 0) over a
  // plateau reaching x = 60, f is (61, 50).
  Point f = p;
  while (GetTile(f) == Map::HIGH_GROUND) f = f + d;
  // The plateau runs to the map's edge here, leaving no room for a lift.
  if (!Contains(f)) return false;

  // Feet are recorded under the centre. A second walk in the same direction stops on the lift
  // already there, finds the same foot and changes nothing.
  PointList& feet = liftsMap_[p];
  if (std::find(feet.begin(), feet.end(), f) != feet.end()) return false;
  feet.push_back(f);

  // Swapping the components of an axis step gives a step at right angles to it.
  Point perp(d.y, d.x);
  Point back = Point::Zero() - d;
  // The column beside each end of the lift is raised back to the plateau, which closes gaps in a
  // rough edge. The outermost cells raised here are turned to sand again below.
  Point s = f - perp * (w + 1);
  if (GetTile(s) != Map::HIGH_GROUND) FillLineWithType(s, back, Map::HIGH_GROUND, zone);
  for (int k = -w; k <= w; ++k) {
    Point q = f + perp * k;
    // For each lift cell, the cell in front becomes unzoned sand, so the foot opens onto free
    // ground, and the cells behind are raised until they meet high ground.
    Set(q + d, Map::SAND, NONE_ZONE);
    Set(q, Map::LIFT, zone);
    FillLineWithType(q - d, back, Map::HIGH_GROUND, zone);
  }
  Point e = f + perp * (w + 1);
  if (GetTile(e) != Map::HIGH_GROUND) FillLineWithType(e, back, Map::HIGH_GROUND, zone);
  // The corners beside and in front of the lift become sand too, so for w = 2 the row before it is
  // 7 cells wide.
  Set(f + perp * (w + 1), Map::SAND, NONE_ZONE);
  Set(f - perp * (w + 1), Map::SAND, NONE_ZONE);
  Set(f + perp * (w + 1) + d, Map::SAND, NONE_ZONE);
  Set(f - perp * (w + 1) + d, Map::SAND, NONE_ZONE);
  return true;
}

// Stops at the first high ground or the map's edge, so existing plateaus are not overwritten and a
// start on high ground does nothing.
void MapGenerator::FillLineWithType(Point start, Point step, int type, int zone) {
  for (Point p = start; Contains(p) && GetTile(p) != Map::HIGH_GROUND; p = p + step) Set(p, type, zone);
}

// ---------------------------------------------------------------------------
// Water-free corridors and water

void MapGenerator::GenerateBridges() {
  // Records chains of points that GenerateWater keeps dry: from each centre to the nearest one of
  // the next layer, around the last layer, and from each spot to its nearest centre.
  for (size_t i = 0; i + 1 < layers_.size(); ++i)
    for (const Point& p : layers_[i]) {
      Point c;
      if (GetClosestPoint(p, layers_[i + 1], c)) AddBridge(p, c);
    }
  const PointList& last = layers_.back();
  // The modulo closes the loop: three centres are joined as 0-1, 1-2 and 2-0.
  if (last.size() > 1)
    for (size_t k = 1; k <= last.size(); ++k) AddBridge(last[k - 1], last[k % last.size()]);
  for (const Point& spot : spots_) {
    Point c;
    if (GetClosestPoint(spot, c)) AddBridge(spot, c);
  }
}

void MapGenerator::AddBridge(Point a, Point b) {
  float length = Point::Distance(a, b) / static_cast<float>(config.water.bridgeLength);
  // Points stand about bridgeLength apart. From (0, 0) to (50, 0) with length 10, n is 5 and the
  // points are at x = 0, 10, 20 and 30. The minimum of 2 keeps the divisor above zero and yields
  // at least the start point.
  int n = std::max(Mathf::RoundToInt(length), 2);
  Point step = (b - a) / n;
  for (int k = 0; k <= n - 2; ++k) bridges_.push_back(a + step * k);
}

void MapGenerator::GenerateWater() {
  int border = config.water.border;
  // The frame of the map is flooded first, whatever the inner cells get.
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y)
      if (x < border || x >= size - border || y < border || y >= size - border) SetTile({x, y}, Map::WATER);

  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) {
      Point p(x, y);
      // Each cell draws its own distance to the centres, which makes the shore irregular. The
      // brush then paints a disc, so water can come closer than that distance by less than
      // waterBrushSize.
      int d = Random::Range(config.water.minRange, config.water.maxRange);
      if (CheckDistance(p, d, layers_) && CheckDistance(p, config.spots.waterOffset, spots_) &&
          CheckDistance(p, config.spots.waterOffset, bridges_))
        PaintArea(p, waterBrushSize, Map::WATER);
    }
}

// ---------------------------------------------------------------------------
// Obstacles

void MapGenerator::GenerateObstacles() {
  const auto& o = config.obstacles;
  // Candidates are gathered before the first obstacle is laid. The offsets keep them from areas,
  // water and lifts.
  PointList candidates;
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) {
      Point p(x, y);
      if (GetTile(p) == Map::SAND &&
          !CheckTilesInRange(p, o.offset, {Map::HIGH_GROUND, Map::LOW_GROUND, Map::WATER, Map::OBSTACLE}) &&
          !CheckTilesInRange(p, o.liftOffset, {Map::LIFT}))
        candidates.push_back(p);
    }
  PointList accepted;
  while (!candidates.empty()) {
    auto i = static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())));
    Point p = candidates[i];
    // Drawn cells are removed whether they are used or not, so the loop ends and each candidate is
    // tried once.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    if (CheckDistance(p, o.distance, accepted) && CheckDistance(p, config.spots.obstacleOffset, spots_)) {
      accepted.push_back(p);
      GenerateObstacle(p, o.offset, o.waterOffset, Map::OBSTACLE, o.smoothing);
    }
  }
}

// Grows outwards in square rings from e = 0 to range - 1, so inner tiles can support the outer
// ones.
void MapGenerator::GenerateObstacle(Point center, int range, int waterOffset, int type, int smoothing) {
  for (int e = 0; e < range; ++e)
    for (int dx = -e; dx <= e; ++dx)
      for (int y = center.y - e; y <= center.y + e; ++y) {
        // Cells inside the ring were handled by a smaller e.
        if (std::abs(dx) != e && std::abs(y - center.y) != e) continue;
        Point p(center.x + dx, y);
        if (GetTile(p) != Map::SAND || CheckTilesInRange(p, waterOffset, {Map::WATER}) ||
            CheckTilesInRange(p, range, {Map::LIFT}))
          continue;
        // The base chance falls with the ring, with range 4 from 1 at the centre to 0.5 at e = 2,
        // and each connected obstacle tile raises it, which favours compact shapes.
        float chance = 1.0f - static_cast<float>(e) / static_cast<float>(range) +
                       OBSTALCE_CHANCE * static_cast<float>(GetConnectedTilesCount(p, {type}));
        if (Random::value() < chance) SetTile(p, type);
      }
  SmoothObstacle(center, range, smoothing);
}

void MapGenerator::SmoothObstacle(Point center, int range, int smoothing) {
  bool changed = true;
  // Removing a tile can leave its neighbour with too few connections, so passes repeat until
  // nothing changes. This ends because a pass here turns obstacles into sand and not the reverse.
  while (changed) {
    changed = false;
    for (int dx = -range; dx <= range; ++dx)
      for (int dy = -range; dy <= range; ++dy) {
        Point p = center + Point(dx, dy);
        if (!Contains(p)) continue;
        if (GetTile(p) == Map::OBSTACLE && GetConnectedTilesCount(p, {Map::OBSTACLE}) < smoothing) {
          SetTile(p, Map::SAND);
          changed = true;
        }
      }
  }
  // One pass then fills cells that are nearly surrounded. A cell filled here already counts for
  // the cells after it.
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy) {
      Point p = center + Point(dx, dy);
      if (!Contains(p)) continue;
      if (GetTile(p) != Map::OBSTACLE && GetTilesCountAround(p, 1, {Map::OBSTACLE}) > TILES_AROUND - smoothing)
        SetTile(p, Map::OBSTACLE);
    }
}

// ---------------------------------------------------------------------------
// Minerals

void MapGenerator::GenerateResources() {
  // High centres with lifts get their mineral field first; centres on other ground wait in open
  // for the second part. Both lists hold layer and index rather than positions, so they stay valid
  // when a centre is moved.
  const auto& m = config.minerals;
  std::vector<BasedPointCoordinate> open, served;
  for (size_t li = 0; li < layers_.size(); ++li)
    for (size_t idx = 0; idx < layers_[li].size(); ++idx) {
      BasedPointCoordinate coord{static_cast<int>(li), static_cast<int>(idx)};
      Point p = Centre(coord);
      if (GetTile(p) != Map::HIGH_GROUND) {
        open.push_back(coord);
        continue;
      }
      auto lifts = liftsMap_.find(p);
      // A high centre without lifts, or with more than three, gets no field and does not join
      // open.
      if (lifts == liftsMap_.end() || lifts->second.empty() || lifts->second.size() > 3) continue;
      Point d = GenerateDirection(p, lifts->second);
      Point field = p + d * Random::Range(m.minRange, m.maxRange);
      // The square around the field takes the tile and zone of its middle cell, giving the
      // minerals even ground.
      ImproveTiles(field, m.radius);
      // The centre steps one cell away from its field: with p at (50, 50) and the field at (50,
      // 60) it moves to (50, 49). The field is stored under the moved centre because GetMapData
      // looks it up by the position then in layers_.
      Point moved = p + GetDirection(field, p);
      Centre(coord) = moved;
      resourcesMap_[moved] = {field};
      served.push_back(coord);
    }

  if (m.rate <= 0.0f) return;
  // With 10 open centres and a rate of 0.3 this is 3, raised to 4 when there are 4 bases. It can
  // exceed the open centres; the loop then breaks when none is left to pick.
  int n = std::max(Mathf::RoundToInt(m.rate * static_cast<float>(open.size())), config.bases.count);
  Point mapCentre(size / 2, size / 2);
  for (int t = 0; t < n; ++t) {
    auto pick = GetFurthestBasesPoint(open, served);
    if (!pick) break;
    Point p = Centre(*pick);
    // The direction runs from the map's centre through p, so the field goes on the outer side of
    // the area.
    Point d = GetDirection(mapCentre, p);
    if (d == Point::Zero()) d = GetRandomDirection();
    Point field = p + d * Random::Range(m.minRange, m.maxRange);
    // A served centre counts in the next pick, which spreads the fields over the map.
    served.push_back(*pick);
    Point moved = p + GetDirection(field, p);
    Centre(*pick) = moved;
    resourcesMap_[moved] = {field};
    open.erase(std::find(open.begin(), open.end(), *pick));
  }
}

// With one lift the field goes on the opposite side. With more, directions that lead to a lift are
// struck out and one of the rest is drawn. The list must not be empty, which the caller has
// checked.
Map::Point MapGenerator::GenerateDirection(Point p, const PointList& lifts) const {
  if (lifts.size() < 2) return GetDirection(lifts[0], p);
  PointList steps(std::begin(connectedTilesOffsets), std::end(connectedTilesOffsets));
  for (const Point& lift : lifts) {
    Point toward = GetDirection(p, lift);
    steps.erase(std::remove(steps.begin(), steps.end(), toward), steps.end());
  }
  if (!steps.empty()) return GetRandomPoint(steps);
  return GetDirection(GetRandomVector());
}

void MapGenerator::ImproveTiles(Point center, int range) {
  // Both values are read before the loop, which overwrites the centre cell too.
  int type = GetTile(center), zone = GetZone(center);
  for (int dx = -range; dx <= range; ++dx)
    for (int dy = -range; dy <= range; ++dy) {
      Point p = center + Point(dx, dy);
      if (Contains(p)) Set(p, type, zone);
    }
}

// Scores each open centre by its distance to the nearest served one and returns the highest score,
// the first on a tie.
std::optional<MapGenerator::BasedPointCoordinate> MapGenerator::GetFurthestBasesPoint(
    const std::vector<BasedPointCoordinate>& open, const std::vector<BasedPointCoordinate>& served) const {
  std::optional<BasedPointCoordinate> best;
  float bestScore = 0.0f;
  for (const auto& o : open) {
    float score = 0.0f;
    bool first = true;
    for (const auto& s : served) {
      // Each layer of difference adds a tenth: 40 cells at two layers apart count as 48.
      float d = Point::Distance(Centre(o), Centre(s)) * (1.0f + 0.1f * static_cast<float>(std::abs(o.layer - s.layer)));
      if (first || d < score) score = d;
      first = false;
    }
    // A score must exceed 0 to win. With nothing served all scores stay 0 and no centre is
    // returned.
    if (score > bestScore) {
      bestScore = score;
      best = o;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------
// Props and the record

void MapGenerator::GenerateProps() {
  const auto& pr = config.props;
  PointList candidates;
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) {
      Point p(x, y);
      // A prop needs sand on all cells strictly inside its area radius, and no spot nearer than
      // that.
      if (GetTile(p) == Map::SAND && CheckDistance(p, pr.area, spots_) && ContainsTileInRange(p, pr.area, Map::SAND))
        candidates.push_back(p);
    }
  PointList accepted;
  while (!candidates.empty()) {
    auto i = static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())));
    // The index and the distance are drawn for each candidate, used or not. The distance belongs
    // to the candidate, so gaps between props vary.
    int d = Random::Range(pr.minRange, pr.maxRange);
    Point p = candidates[i];
    if (CheckDistance(p, d, accepted)) {
      SetTile(p, Map::PROPS);
      accepted.push_back(p);
    }
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

MapData MapGenerator::GetMapData() const {
  MapData data(size);
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) {
      data.SetTile(x, y, GetTile(x, y));
      data.SetZone(x, y, GetZone(x, y));
    }
  // Looks up without adding an entry; a centre that is not in the map gets an empty list.
  auto lookup = [](const PointMap& map, Point p) {
    auto it = map.find(p);
    return it == map.end() ? PointList{} : it->second;
  };
  for (size_t li = 0; li < layers_.size(); ++li)
    for (const Point& p : layers_[li]) {
      Map::Area area;
      // The zone is read from the grid at the centre's present cell, after any move made for the
      // minerals.
      area.zone = GetZone(p);
      area.center = p;
      area.minerals = lookup(resourcesMap_, p);
      area.lifts = lookup(liftsMap_, p);
      (li == MAIN_LAYER ? data.mainAreas : data.expandAreas).push_back(area);
    }
  data.spots = spots_;
  return data;
}
