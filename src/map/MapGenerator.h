// Turns one MapConfig into a map record: area centres in layers (the main areas
// on a square ring near the edge, rings of expansion areas further in, perhaps
// one in the middle), open-ground spots, areas painted as rough blobs of plateau
// or low ground, then lifts, water-free corridors, water, obstacles, minerals
// and props. Every draw comes from the shared generator, so a seed gives one map.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "map/Map.h"
#include "map/MapConfig.h"
#include "map/MapData.h"

class MapGenerator : public engine::Component {
 public:
  using Point = Map::Point;
  using PointList = std::vector<Point>;
  using PointMap = std::unordered_map<Point, PointList, Map::PointHash>;

  static constexpr float ROUGHNESS = 0.25f;
  static constexpr float ROUGHNESS_STEP = 0.25f;
  static constexpr float OBSTALCE_CHANCE = 0.1f;
  static constexpr int MAIN_LAYER = 0;
  static constexpr int NULL_ZONE = -1;
  static constexpr int NONE_ZONE = 0;
  static constexpr int TILES_AROUND = 8;

  /// Where an area centre sits in the layers.
  struct BasedPointCoordinate {
    int layer = 0;
    int index = 0;
    bool operator==(const BasedPointCoordinate&) const = default;
  };

  int minBrushSize = 2;     // roughness brush radius, [min, max)
  int maxBrushSize = 4;
  int waterBrushSize = 2;
  int mainLiftWidth = 1;    // half width of the main areas' lifts
  int expandLiftWidth = 2;  // half width of every other lift
  int zoneBorder = 2;       // how far a roughness brush stays from other zones and the map edge

  MapGenerator() = default;

  /// Runs every stage and hands the record to callback before returning. A
  /// configuration that fails MapConfig::Validate is refused with a logged message:
  /// false, and callback is not called.
  bool Generate(const MapConfig& config, const std::function<void(MapData)>& callback);
  /// The same, returning the record.
  std::optional<MapData> Generate(const MapConfig& config);

  // The last generation's working state, for tools and tests.
  const std::vector<PointList>& layers() const { return layers_; }
  const PointMap& liftsMap() const { return liftsMap_; }
  const PointMap& resourcesMap() const { return resourcesMap_; }
  const PointList& bridges() const { return bridges_; }

  // --- geometry helpers ---
  /// (0, 1) turned counter-clockwise by a uniform angle in [0, 360] degrees.
  static engine::Vector2 GetRandomVector();
  /// The cell of the square ring of half side range that lies in direction v.
  static Point GetPointOnLayer(int range, engine::Vector2 v);
  /// The ring's cells in angular order from v, turning by direction (-1 or +1) a degree at a time.
  static PointList GetLayerPoints(int range, engine::Vector2 v, int direction);
  /// No listed cell lies strictly closer than distance.
  static bool CheckDistance(Point point, int distance, const PointList& list);
  static bool CheckDistance(Point point, int distance, const std::vector<PointList>& lists);
  /// The nearest listed cell (the first on ties); false for an empty list.
  static bool GetClosestPoint(Point point, const PointList& list, Point& result);
  bool GetClosestPoint(Point point, Point& result) const;
  /// The axis step from a toward b; never (0, 0).
  static Point GetDirection(Point a, Point b);
  static Point GetDirection(engine::Vector2 v);
  static Point GetRandomDirection();
  static Point GetRandomPoint(const PointList& list);

 private:
  // Grid access: outside reads give WATER and NULL_ZONE, outside writes do nothing.
  bool Contains(int x, int y) const { return x >= 0 && x < size && y >= 0 && y < size; }
  bool Contains(Point p) const { return Contains(p.x, p.y); }
  int GetTile(int x, int y) const { return Contains(x, y) ? tiles[Index(x, y)] : Map::WATER; }
  int GetTile(Point p) const { return GetTile(p.x, p.y); }
  int GetZone(int x, int y) const { return Contains(x, y) ? zones[Index(x, y)] : NULL_ZONE; }
  int GetZone(Point p) const { return GetZone(p.x, p.y); }
  void SetTile(Point p, int type) {
    if (Contains(p)) tiles[Index(p.x, p.y)] = type;
  }
  void SetZone(Point p, int zone) {
    if (Contains(p)) zones[Index(p.x, p.y)] = zone;
  }
  void Set(Point p, int type, int zone) {
    SetTile(p, type);
    SetZone(p, zone);
  }
  size_t Index(int x, int y) const { return static_cast<size_t>(x + y * size); }

  bool CheckTile(Point cell, std::initializer_list<int> types) const;
  /// Some cell of the disc (squared distance below range²) holds a listed code.
  bool CheckTilesInRange(Point center, int range, std::initializer_list<int> types) const;
  /// Every cell of the disc holds that code.
  bool ContainsTileInRange(Point center, int range, int type) const;
  int GetConnectedTilesCount(Point cell, std::initializer_list<int> types) const;
  int GetTilesCountAround(Point cell, int range, std::initializer_list<int> types) const;
  bool CheckZoneInRange(Point center, int range, std::initializer_list<int> zones) const;
  void PaintArea(Point center, int range, int type);
  void PaintAreaByZones(Point center, int range, int type, int zone);

  // --- stages, in the order Generate runs them ---
  void GenerateBasedPoints();
  PointList GenerateExpandPoints(int range);
  void GenerateSpots();
  void GenerateLandscape();
  void GenerateArea(Point center, int range, int type, int zone);
  void GenerateLifts();
  bool GenerateLift(Point p, Point d, int w);
  void FillLineWithType(Point start, Point step, int type, int zone);
  void GenerateBridges();
  void AddBridge(Point a, Point b);
  void GenerateWater();
  void GenerateObstacles();
  void GenerateObstacle(Point center, int range, int waterOffset, int type, int smoothing);
  void SmoothObstacle(Point center, int range, int smoothing);
  void GenerateResources();
  Point GenerateDirection(Point p, const PointList& lifts) const;
  void ImproveTiles(Point center, int range);
  std::optional<BasedPointCoordinate> GetFurthestBasesPoint(const std::vector<BasedPointCoordinate>& open,
                                                            const std::vector<BasedPointCoordinate>& served) const;
  Point& Centre(BasedPointCoordinate c) { return layers_[static_cast<size_t>(c.layer)][static_cast<size_t>(c.index)]; }
  Point Centre(BasedPointCoordinate c) const {
    return layers_[static_cast<size_t>(c.layer)][static_cast<size_t>(c.index)];
  }
  void GenerateProps();
  MapData GetMapData() const;

  MapConfig config;
  int size = 0;
  std::vector<int> tiles;
  std::vector<int> zones;
  static constexpr Point connectedTilesOffsets[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  std::vector<PointList> layers_;
  PointMap resourcesMap_;
  PointMap liftsMap_;
  PointList spots_;
  PointList bridges_;
};
