// A fixed battle view for tools and the battle scene until the battle camera
// exists: a rig on the ground carrying an orthographic game camera pitched down
// at the battle camera's angle. It fills the fog view's camera seam.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "foundation/AObject.h"
#include "map/FogOfWarView.h"

class StageCamera : public AObject, public FogOfWarCamera {
 public:
  /// Orthographic size at zoom 0 and 1.
  float zoomMin = 20, zoomMax = 30;
  /// Degrees below the horizon the game camera looks.
  float pitch = 60;
  /// How far back along the view the game camera stands.
  float distance = 60;
  engine::Camera* gameCamera = nullptr;

  /// Makes the game camera on a child of this rig (called once, after the rig is placed).
  void Build();
  /// Zoom 0 (closest) to 1 (farthest).
  void SetZoom(float zoom);
  /// Moves the rig so the camera looks at the point, and tells the fog's view.
  void SetPosition(engine::Vector3 point);
  /// When set, the rig starts over this map's middle once the map is set up.
  Map* map = nullptr;

  const engine::Transform& rigTransform() const override { return goTransform(); }
  /// A pitched camera sees further along the ground than across: the fog must reach that far.
  float zoomRangeMax() const override {
    return zoomMax / std::max(std::sin(pitch * engine::Mathf::Deg2Rad), 0.25f);  // a near-flat view sees no further
  }
  float aspect() const override { return gameCamera ? gameCamera->aspect() : 16.0f / 9.0f; }

 protected:
  void Start() override;
};
