// The drawn fog of war: a vertex-coloured grid of fog cells that follows the
// battle camera, each vertex coloured from clear to the fog colour by the
// density of the cell under it. It lies at height 0 and is drawn after every
// solid thing without a depth test, so plateaus and units darken with it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"
#include "map/FogOfWarController.h"

/// What the fog's view reads of the battle camera's rig.
class FogOfWarCamera {
 public:
  virtual ~FogOfWarCamera() = default;
  /// The rig's transform: the view is laid out in its frame.
  virtual const engine::Transform& rigTransform() const = 0;
  /// Half the depth of ground the camera sees at its widest zoom: the orthographic
  /// size there, over the sine of the camera's pitch when it looks down at a slant.
  virtual float zoomRangeMax() const = 0;
  /// Width over height of the game camera.
  virtual float aspect() const = 0;
  /// Raised with the requested movement whenever the rig is moved.
  engine::Event<engine::Vector3> onPositionUpdated;
  /// Expires with the rig, so a view that outlives it does not leave a dead event.
  std::weak_ptr<const void> lifetime() const { return alive_; }

 private:
  std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

class FogOfWarView : public AObject, public FogOfWarViewSink {
 public:
  engine::MeshFilter* meshFilter = nullptr;
  FogOfWarCamera* dynamicCamera = nullptr;
  engine::Color fogColor = engine::Color::black();
  engine::Color clearColor{0, 0, 0, 0};

  void Init(FogOfWarController& controller) override;
  /// Strictly inside the mesh's extents on the ground, in the view's frame.
  bool Contains(engine::Vector3 worldPoint) const override;
  void SetUpdateFlag() override { updateFlag = true; }
  void UpdateView() { updateFlag = true; }

  int width() const { return width_; }
  int height() const { return height_; }
  bool updateFlag = false;
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void GenerateMesh();
  void OnCameraMoved(engine::Vector3 delta);
  void Snap();

  FogOfWarController* controller = nullptr;
  Map::Point coordinate{-1, -1};
  std::shared_ptr<engine::Mesh> mesh_;
  int width_ = 0, height_ = 0;
  engine::Vector3 extents;
  int verticesCount = 0;
  std::weak_ptr<const void> subscribed_;
  // The fog cell under each vertex, kept while the view, the map and the
  // resolution stay as they were when it was found: recolouring reads the cells only.
  std::vector<Map::Point> cells_;
  engine::Matrix4x4 cellsView_, cellsMap_;
  int cellsResolution_ = 0;
};
