// The map record: tiles and zones of every cell, the areas and the free spots.
// Stored as compact JSON of its fields in declaration order.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "map/Map.h"

class MapData {
 public:
  int size = 0;
  std::vector<int> tiles;  // tile code of (x, y) at x + y * size
  std::vector<int> zones;  // zone of (x, y) at x + y * size
  std::vector<Map::Area> mainAreas;
  std::vector<Map::Area> expandAreas;
  std::vector<Map::Point> spots;

  MapData() = default;
  /// Every cell WATER in zone 0, no areas, no spots.
  explicit MapData(int mapSize);

  template <class V> void Fields(V& v) {
    v("size", size, engine::json::Range(1, MAX_SIZE));
    v("tiles", tiles, engine::json::Range(Map::WATER, Map::PROPS));
    v("zones", zones);
    v("mainAreas", mainAreas);
    v("expandAreas", expandAreas);
    v("spots", spots);
  }

  // Direct access: callers keep their cells inside the map.
  int GetTile(int x, int y) const { return tiles[Index(x, y)]; }
  int GetTile(Map::Point p) const { return GetTile(p.x, p.y); }
  void SetTile(int x, int y, int type) { tiles[Index(x, y)] = type; }
  void SetTile(Map::Point p, int type) { SetTile(p.x, p.y, type); }
  int GetZone(int x, int y) const { return zones[Index(x, y)]; }
  void SetZone(int x, int y, int zone) { zones[Index(x, y)] = zone; }

  bool Contains(int x, int y) const { return x >= 0 && x < size && y >= 0 && y < size; }
  bool Contains(Map::Point p) const { return Contains(p.x, p.y); }
  /// The cell's code is one of the listed codes.
  bool CheckTile(int x, int y, std::span<const int> types) const;
  bool CheckTile(int x, int y, std::initializer_list<int> types) const { return CheckTile(x, y, Span(types)); }
  /// Every cell of the square of side 2 * range + 1 around (x, y) lies in the map
  /// and holds one of the listed codes.
  bool CheckTilesAround(int x, int y, int range, std::span<const int> types) const;
  bool CheckTilesAround(int x, int y, int range, std::initializer_list<int> types) const {
    return CheckTilesAround(x, y, range, Span(types));
  }
  bool ContainsTilesAround(int x, int y, int range, std::span<const int> types) const {
    return CheckTilesAround(x, y, range, types);
  }
  bool ContainsTilesAround(int x, int y, int range, std::initializer_list<int> types) const {
    return CheckTilesAround(x, y, range, Span(types));
  }
  bool ContainsTileAround(int x, int y, int range, int tile) const {
    return CheckTilesAround(x, y, range, std::span<const int>(&tile, 1));
  }
  /// Every cell of that square lies in the map and has that zone.
  bool CheckZonesAround(int x, int y, int zone, int range) const;

  /// The record read strictly from stored JSON text. Text that does not parse, a
  /// missing or unknown field, arrays that do not hold size * size entries, unknown
  /// tile codes, zones without their area and cells outside the map are refused:
  /// nullopt, with "source: field why" in *error (the caller tells it).
  static std::optional<MapData> Load(std::string_view json, std::string* error = nullptr,
                                     std::string_view source = "map record");
  /// The stored JSON text.
  std::string Save() const;

  /// Largest side a stored record may claim.
  static constexpr int MAX_SIZE = 1024;
  /// Largest stored text: the largest map with room for its areas.
  static constexpr size_t MAX_TEXT_BYTES = 16u << 20;

 private:
  static std::span<const int> Span(std::initializer_list<int> l) { return {l.begin(), l.size()}; }
  size_t Index(int x, int y) const { return static_cast<size_t>(x + y * size); }
};
