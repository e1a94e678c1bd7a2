// The water under the whole map: a plane sized to the map, coloured for the
// environment setting, its ripples scrolling slowly.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "foundation/AObject.h"
#include "map/Map.h"

class MapWater : public AObject, public Map::Water {
 public:
  /// The water's material (the renderer's own).
  std::shared_ptr<engine::Material> material;
  /// One colour per environment setting.
  std::vector<engine::Color> colorSchemes;
  /// How fast the ripples drift, in texture repeats per second.
  engine::Vector2 scrollSpeed{0.02f, 0.012f};
  /// World units one repeat of the ripple texture covers.
  float rippleSize = 6;

  /// Centres the water on the map and scales it to size by size; a setting
  /// without a colour keeps the material's.
  void Init(int size, int setting) override;

  /// A tiling ripple texture of side `side` pixels: brightness in the colour, ripples in the alpha.
  static std::shared_ptr<engine::Texture> MakeRippleTexture(int side);

 protected:
  void Update() override;
};
