// The map's decorations on open sand: geysers and wandering storms scattered
// when the map is set up, and materials whose textures scroll. None of them
// touches the battle; every draw comes from Random::Visual().
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "foundation/Utils.h"
#include "map/MapEnvironment.h"
#include "presentation/Effect.h"

/// Places a copy of its effect at spots on sand drawn at random and kept apart.
class MapEffectsController : public MapEnvironmentModule {
 public:
  const engine::Template* effectPrefab = nullptr;
  /// Clearance in cells: the square of sand (or props) around a spot and the least distance to the map's spots.
  int area = 2;
  /// Bounds of the least distance between two placed effects.
  float minDistance = 8;
  float maxDistance = 12;

  void Init(Map& map) override;
};

/// A geyser: one of its skins shown on its model.
class GayserEffect : public Effect {
 public:
  engine::MeshFilter* meshFilter = nullptr;
  std::vector<std::shared_ptr<engine::Mesh>> skins;

 protected:
  void Start() override;
};

/// A storm circling its home point at speed degrees a physics step while its
/// distance from home drifts, at speed units a second, between distances drawn
/// from activeRange.
class StormEffect : public Effect {
 public:
  float speed = 1;
  Utils::FloatRange activeRange{2, 6};
  /// The current leg: from the last distance (min) to the next (max).
  Utils::FloatRange range{0, 0};
  engine::Quaternion movingRotation = engine::Quaternion::identity();
  engine::Vector3 basePoint;
  float time = 0;
  float timer = 0;
  engine::Vector3 vector;

 protected:
  void Start() override;
  void FixedUpdate() override;
};

/// Scrolls the main texture of materials, each at its own speed.
class MaterialsAnimator : public engine::Component {
 public:
  struct Element {
    std::shared_ptr<engine::Material> material;
    engine::Vector2 offset;
    /// Texture units per second.
    engine::Vector2 vector;
  };
  std::vector<Element> elements;

 protected:
  void FixedUpdate() override;
};
