// The minimap: an orthographic camera over the map that draws only the minimap
// layer. The tiles' combined flat mesh is shown there; optionally it is baked
// once into a background texture, which the fog's discovered mask then cuts.
// After set-up the camera draws nothing until it is given the texture the
// minimap view shows, so it never draws into the texture it shows itself.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"
#include "map/Map.h"

class MiniMapController : public AObject, public Map::MiniMap {
 public:
  /// Depth-buffer bits of the baked background.
  static constexpr int DEFAULT_BUFFER = 16;
  /// The layer only the minimap camera draws (the battle camera leaves it out).
  static constexpr int MINIMAP_LAYER = 8;

  /// One thing the minimap camera shows.
  struct Element {
    engine::MeshFilter* meshFilter = nullptr;
    engine::Transform* transform = nullptr;
    engine::MeshRenderer* renderer = nullptr;

    void mesh(std::shared_ptr<engine::Mesh> value);
    void position(engine::Vector3 world);
    void scale(engine::Vector3 local);
    /// The main texture of the renderer's material.
    void texture(std::shared_ptr<engine::Texture> value);
    void enable(bool value);
    void SetTexture(const std::string& name, std::shared_ptr<engine::Texture> value);
  };

  engine::Camera* rendererCamera = nullptr;
  float cameraHeight = 20;
  Element modelView;
  bool bakeBackground = true;
  int backgroundSize = 256;
  Element backgroundView;
  std::shared_ptr<engine::RenderTexture> backgroundTexture;

  /// Shows the mesh, puts the camera over the map and, when asked, bakes the background.
  void Init(Map& map, std::shared_ptr<engine::Mesh> miniMapMesh) override;
  /// The fog's discovered mask over the baked background.
  void SetBackgroundFogTexture(std::shared_ptr<engine::Texture> texture);
  /// The camera draws into this texture from now on, every frame.
  void SetRenderTexture(std::shared_ptr<engine::RenderTexture> texture);
  /// A minimap point in [-1, 1] on both axes to the world point the camera sees
  /// there, at the camera's height.
  engine::Vector3 GetWorldPoint(engine::Vector2 point);

 private:
  engine::Transform* cameraTransform = nullptr;
  float mapSize = 0;  // the camera's orthographic half size
};
