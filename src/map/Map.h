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

#include <functional>
#include <map>
#include <span>

#include "engine/core/event.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"
#include "foundation/AObject.h"
#include "map/MapConfig.h"

class MapData;
class BuildingGrid;
struct BuildingBlock;
class ControlPoint;
class FogOfWarController;
class MapGenerator;
namespace engine {
struct Template;
class Mesh;
}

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
      template <class V> void Fields(V& v) {
        v("name", name, engine::json::Optional());
        v("configs", configs, engine::json::Items(1));
      }

      /// One of the configurations with at least `participants` bases, chosen uniformly.
      /// When none has enough, the one with the most bases (logged); null when empty.
      const MapConfig* GetMapConfig(int participants) const;
    };

    std::vector<MapsSet> mapSets;
    template <class V> void Fields(V& v) { v("mapSets", mapSets, engine::json::Items(1)); }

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

  // --- set-up ---
  using Callback = std::function<void()>;

  /// Parts of the battlefield that other components build; each is optional and the
  /// set-up skips what a scene does not carry.
  struct TilesRenderer {
    virtual ~TilesRenderer() = default;
    /// Spawns every tile and returns the combined minimap mesh (never null).
    virtual std::shared_ptr<engine::Mesh> RenderWithMiniMap(Map& map) = 0;
  };
  struct MiniMap {
    virtual ~MiniMap() = default;
    virtual void Init(Map& map, std::shared_ptr<engine::Mesh> miniMapMesh) = 0;
  };
  struct Water {
    virtual ~Water() = default;
    virtual void Init(int size, int setting) = 0;
  };
  struct Environment {
    virtual ~Environment() = default;
    virtual void Init(Map& map) = 0;
  };
  TilesRenderer* mapRenderer = nullptr;
  MiniMap* miniMapController = nullptr;
  Water* water = nullptr;
  Environment* environment = nullptr;
  MapConfigsManager mapConfigsManager;

  MapGenerator* mapGenerator = nullptr;  // made on the map object when missing

  /// Set-up from a ready record; callback runs last.
  void Init(MapData record, int settingIndex, Callback callback = {});
  /// Picks a configuration for the size index and participant count, then as below.
  void Init(int size, int participants, int settingIndex, Callback callback = {});
  /// Generates a record from the configuration, then sets up from it.
  void Init(const MapConfig& config, int settingIndex, Callback callback = {});
  /// Generates and draws a record only: no grid, control points, navigation or fog.
  void Preview(const MapConfig& config, int settingIndex, Callback callback = {});

  // --- the battlefield ---
  engine::Event<Map*> onBuildingGridUpdated;
  engine::Event<int> onBuildingAdded;
  engine::Event<int> onBuildingRemoved;

  FogOfWarController* fogController = nullptr;
  /// What the set-up copies onto every area's centre; without it no point is spawned.
  const engine::Template* controlPointTemplate = nullptr;
  std::vector<ControlPoint*> controlPoints;  // main areas first
  std::map<int, ControlPoint*> controlPointsMap;
  int setting = 0;

  /// The scene's map, looked up once and kept.
  static Map* Find();

  BuildingGrid* buildingGrid() const { return buildingGrid_.get(); }
  /// NULL_ZONE outside the map.
  int GetZone(Point p) const;
  /// The zone of the cell under the point (clamped into the map, so never NULL_ZONE).
  int GetZone(engine::Vector3 worldPoint) const;
  bool CheckTile(engine::Vector3 worldPoint, std::span<const int> types) const;
  /// Bit (dy + 1) * 3 + (dx + 1) set for each neighbour in the map holding one of the codes.
  int GetTileMask(int x, int y, std::span<const int> types) const;
  ControlPoint* GetControlPoint(int zone) const;
  /// None for open ground.
  ControlPoint* GetControlPoint(engine::Vector3 worldPoint) const;
  /// A main area's point that nobody owns, chosen uniformly; none when all are owned.
  ControlPoint* GetFreeMainControlPoint() const;
  /// Mean 3D distance from the zone's control point to its blocks; 0 without either.
  float GetBuildingRadius(int zone) const;

  /// The player's placement: writes the cell's world position (with height) into
  /// buildingPoint and tests a building's footprint there against the zones.
  bool CheckBuildingLocation(engine::Vector3 worldPoint, const std::vector<int>& zones,
                             engine::Vector3& buildingPoint) const;
  bool CheckBuildingLocation(Point point, int zone, int range) const;
  /// The cell under the point holds no building.
  bool CheckBuildingLocation(engine::Vector3 worldPoint) const;
  /// Reserves the cell under the building; returns its zone, which the building keeps.
  int AddBuilding(engine::Vector3 buildingPosition);
  void RemoveBuilding(engine::Vector3 buildingPosition);
  /// Every block of the zone (x outer, y inner); null when the zone has no cell.
  const std::vector<BuildingBlock*>* GetBuildingBlocks(int zone) const;
  /// The nearest free block around a building standing under center.
  bool FindBuildingFreeLocation(engine::Vector3 center, engine::Vector3& result) const;

  /// How many nested squares around the cell lie in the map and hold only the codes (at most maxSize).
  int GetAreaSize(int x, int y, int maxSize, std::span<const int> types) const;
  engine::Vector3 GetAreaInRange(engine::Vector3 worldPoint, int range, int optimalSize, std::span<const int> types) const;
  bool FindAreaInRange(engine::Vector3& worldPoint, int range, int optimalSize, std::span<const int> types) const;
  /// The discovered cell nearest to center within the square of radius range.
  bool FindDiscoveredPoint(engine::Vector3 center, engine::Vector3& result, int range) const;

  // --- navigation (areaMask: bit a for navigation area a; MASK for all but area 1) ---
  /// Navigation areas of the baked battlefield: ground walkers (mask 16) keep to
  /// GROUND_AREA, flyers (mask 56) also cross water and obstacles.
  static constexpr int WATER_AREA = 3;
  static constexpr int GROUND_AREA = 4;
  static constexpr int OBSTACLE_AREA = 5;
  /// Triangles of the record for the bake, in world space: a quad per cell at its
  /// height, lifts as ramps from the plateau edge down to the ground in front.
  engine::NavMeshSource BuildNavMeshSource() const;
  /// Path length along the corners; +infinity when there is no complete path.
  float GetNavMeshDistance(engine::Vector3 source, engine::Vector3 target, int areaMask);
  /// Appends the path's corners (source end first); false, and the list unchanged, without a path.
  bool GetNavMeshPath(engine::Vector3 source, engine::Vector3 target, int areaMask, std::vector<engine::Vector3>& points);
  bool GetNavMeshPath(engine::Vector3 source, engine::Vector3 middle, engine::Vector3 target, int areaMask,
                      std::vector<engine::Vector3>& points);
  /// The nearest mesh position within maxDistance, or the point itself.
  engine::Vector3 GetNavMeshPoint(engine::Vector3 point, int areaMask, float maxDistance) const;
  bool CheckNavMeshPoint(engine::Vector3& point, int areaMask, float maxDistance) const;
  engine::NavMeshBuildSettings navMeshSettings;

  /// Looking along one map axis from source toward target (ties go to z).
  static engine::Quaternion GetDirection(engine::Vector3 target, engine::Vector3 source);

 protected:
  void OnDestroy() override;
  /// Stores the record and builds what stands on it (see the set-up in Map.cpp).
  void SetUpFromRecord(MapData data);
  void SpawnControlPoints();
  void BakeNavigation();
  MapGenerator& Generator();

  std::unique_ptr<MapData> data_;
  std::unique_ptr<BuildingGrid> buildingGrid_;
  engine::NavMeshPath path;

 private:
  static constexpr float DEFAULT_HEIGHT = 0.0f;
  static constexpr float LOW_GROUND_HEIGHT = 0.1f;
  static constexpr float HIGH_GROUND_HEIGHT = 2.0f;
};
