// The battle map's vocabulary: tile codes, heights, zones, cells and areas, the
// configuration tables, and the conversions between cells and world positions.
//
// Map is the battle scene's map object. Its set-up and battlefield queries build
// on what is declared here; the conversions exist both as instance operations
// (through the object's transform and record) and as static forms that take the
// transform explicitly, so tools and tests can use them without a scene.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "foundation/AObject.h"
#include "map/MapConfig.h"

class MapData;

class Map : public AObject {
 public:
  // Tile codes; the generator uses the same numbers.
  static constexpr int WATER = 0;
  static constexpr int SAND = 1;
  static constexpr int LOW_GROUND = 2;
  static constexpr int HIGH_GROUND = 3;
  static constexpr int LIFT = 4;
  static constexpr int OBSTACLE = 5;
  static constexpr int PROPS = 6;

  /// What a zone query answers for a cell outside the map.
  static constexpr int NULL_ZONE = -1;
  /// Every navigation-area bit except bit 1.
  static constexpr int MASK = -3;
  /// Half side of a building's square footprint: a building covers 3 by 3 cells.
  static constexpr int BUILDING_RANGE = 1;

  /// A cell: x is the column (local x axis), y the row (local z axis).
  struct Point {
    int x = 0;
    int y = 0;

    Point() = default;
    constexpr Point(int px, int py) : x(px), y(py) {}
    static constexpr Point Zero() { return {0, 0}; }

    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(int k) const { return {x * k, y * k}; }
    /// Truncates toward zero, as integer division does.
    Point operator/(int k) const { return {x / k, y / k}; }
    bool operator==(const Point&) const = default;
    bool Equals(const Point& o) const { return *this == o; }
    /// "[{x}x{y}]".
    std::string ToString() const;

    static float Distance(Point a, Point b);
    /// dx * dx + dy * dy in integers.
    static float SqrDistance(Point a, Point b);
    /// |dx| + |dy|.
    static int QuadDistance(Point a, Point b);

    template <class V> void Fields(V& v) { v("x", x); v("y", y); }
  };

  struct PointHash {
    size_t operator()(const Point& p) const { return static_cast<size_t>(p.x + p.y); }
  };

  /// One area of the map: its zone, the centre its control point stands on,
  /// its mineral cells, and the lift feet the generator built from it.
  struct Area {
    int zone = 0;
    Point center;
    std::vector<Point> minerals;
    std::vector<Point> lifts;

    template <class V> void Fields(V& v) {
      v("zone", zone);
      v("center", center);
      v("minerals", minerals);
      v("lifts", lifts);
    }
  };

  /// The configuration tables, indexed by the menus' map-size index.
  struct MapConfigsManager {
    struct MapsSet {
      std::string name;
      std::vector<MapConfig> configs;

      /// One of the configurations with at least `participants` bases, chosen uniformly.
      /// When none has enough, the one with the most bases (logged); null when empty.
      const MapConfig* GetMapConfig(int participants) const;
    };

    std::vector<MapsSet> mapSets;

    /// The set of that size index, clamped into the table, picks; null when there is no set.
    const MapConfig* GetMapConfig(int size, int participants) const;
  };

  /// Height of a cell holding that tile code.
  static float GetTileHeight(int tile);

  /// Cell under a world point: the inverse of the map's transform, nearest integers
  /// with halves to even, clamped into [0, size - 1].
  static Point WorldToMapPoint(const engine::Matrix4x4& worldToLocal, int size, engine::Vector3 worldPoint);
  /// The map's transform applied to (x, height, y); height is the cell's when depth is
  /// true and the cell lies in the map, else 0.
  static engine::Vector3 MapToWorldPoint(const engine::Matrix4x4& localToWorld, const MapData& data, int x, int y,
                                         bool depth);

  Map();
  ~Map() override;

  // --- through this object's transform and record ---
  const MapData& data() const { return *data_; }
  /// The record the map stands on (the first step of the map's set-up).
  void SetData(MapData data);
  engine::Vector2 size() const;
  /// (size/2, 0, size/2) in the map's own space, not transformed.
  engine::Vector3 centerPoint() const;
  Point WorldToMapPoint(engine::Vector3 worldPoint) const;
  engine::Vector3 MapToWorldPoint(int x, int y, bool depth) const;
  engine::Vector3 MapToWorldPoint(Point p, bool depth) const { return MapToWorldPoint(p.x, p.y, depth); }
  float GetMapHeight(int x, int y) const;
  /// World position, with height, of the cell under a world point.
  engine::Vector3 GetMapPoint(engine::Vector3 worldPoint) const;

 protected:
  std::unique_ptr<MapData> data_;

 private:
  static constexpr float DEFAULT_HEIGHT = 0.0f;
  static constexpr float LOW_GROUND_HEIGHT = 0.1f;
  static constexpr float HIGH_GROUND_HEIGHT = 2.0f;
};
