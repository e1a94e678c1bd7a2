// Draws the map's record: one tile object per cell, chosen by the spawner from
// the cell's kind and its like neighbours, and one combined minimap mesh. The
// demonstration mode draws a plain coloured square per cell instead.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"
#include "map/Map.h"

class TileSpawner;

/// A plain coloured square standing for a cell (the demonstration mode).
class DemoTile : public AObject {
 public:
  engine::MeshRenderer* tileRenderer = nullptr;

  /// A copy of the template at the point, without rotation, under parent; null
  /// when the template carries no DemoTile.
  static DemoTile* Instantiate(const engine::Template& demoTile, engine::Vector3 point, engine::Transform* parent);
  /// Colours the tile's own copy of its material.
  void SetColor(engine::Color value);
  engine::Color color() const;

 private:
  engine::Material* material();
  engine::Material* material_ = nullptr;
};

class MapRenderer : public AObject, public Map::TilesRenderer {
 public:
  TileSpawner* tileSpawner = nullptr;
  bool demo = false;
  const engine::Template* demoTile = nullptr;
  /// One colour per tile code, for the demonstration mode.
  std::vector<engine::Color> colors;
  /// Side, in cells, of the chunks the tiles are drawn in; 0 draws every tile on its own.
  int staticChunkSize = 16;

  std::shared_ptr<engine::Mesh> RenderWithMiniMap(Map& map) override;
};
