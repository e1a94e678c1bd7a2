// The space scene's camera rig: the rig's rotation picks the viewpoint (the
// menu's or the campaign's) and turns between them with an eased animation;
// the orthographic camera, its child, pans in the rig's local x-y plane by
// drag, by a glide after release and towards a targeted planet.
#pragma once

#include <functional>

#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "foundation/AObject.h"

namespace engine {
class Camera;
}

class SpaceCamera : public AObject {
 public:
  engine::Camera* spaceCamera = nullptr;
  /// Easing of viewpoint turns over [0, 1].
  engine::AnimationCurve animationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  /// Duration of a viewpoint turn in seconds.
  float animationTime = 1.0f;
  /// Loss of drag speed per second.
  float damping = 10.0f;
  /// Smoothing time of the camera's glide.
  float smoothTime = 0.3f;
  /// Shift that puts a targeted point off the screen centre.
  engine::Vector3 centerOffset;

  /// The rig's rotation at once.
  void Rotate(engine::Quaternion rotation);
  /// Starts a turn to rotation; callback runs once when it ends. A turn of no time ends at once.
  void Rotate(engine::Quaternion rotation, std::function<void()> callback);
  void Reset() { targetPoint_ = {}; }
  void SetCenterOffset(engine::Vector3 point) { centerOffset = {point.x, point.y, 0}; }
  void SetBorder(engine::Rect rect) { border = rect; }
  /// The point clamped to the pan limits, on the rig's plane.
  engine::Vector3 CheckPoint(engine::Vector3 point) const;
  /// Glides (or, not animated, jumps) so that the world point sits at the centre offset.
  void SetTarget(engine::Vector3 point, bool animated);
  /// Ends the glide where the camera is.
  void Stop();
  /// One drag step in screen pixels; clamped to the border. Ignored while the screen has no height.
  void Move(engine::Vector3 delta);
  void SetPosition(engine::Vector3 point);
  /// The glide after release: on by the last drag step, not clamped.
  void Motion();

  /// World units per screen pixel.
  float scaleRatio() const { return scaleRatio_; }
  /// Recomputed from the camera's size and the screen height (done on every resize).
  void UpdateScaleRatio();
  engine::Vector3 targetPoint() const { return targetPoint_; }
  engine::Vector3 acceleration() const { return acceleration_; }
  bool turning() const { return animationTimer > 0; }
  engine::Transform* cameraTransform() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Vector3 targetPoint_;
  float animationTimer = 0;
  engine::Quaternion startRotation = engine::Quaternion::identity(), endRotation = engine::Quaternion::identity();
  float scaleRatio_ = 0;
  engine::Vector3 velocity;
  engine::Vector3 acceleration_;
  std::function<void()> callback;
  engine::Rect border;
  engine::Event<int, int>::Id resizedId = 0;

  void EndTurn();
};

#include <vector>

#include "campaign/DominationController.h"

/// The campaign's reach into the space scene, through the camera rig: viewpoints
/// by index into `viewpoints` (the rig's rotations), the pan, and the ray cast
/// from the rig's camera through a point of the interface.
class SpaceCameraSpace : public DominationSpace {
 public:
  SpaceCamera* camera = nullptr;
  std::vector<engine::Quaternion> viewpoints;
  /// The interface's camera, which puts interface points on the screen; without one an
  /// interface point is taken as a screen point.
  engine::Camera* interfaceCamera = nullptr;

  /// An unknown viewpoint (or no rig) leaves the rotation and still runs `done`.
  void SetViewpoint(int viewpoint, std::function<void()> done) override {
    if (!camera || viewpoint < 0 || viewpoint >= static_cast<int>(viewpoints.size())) {
      if (done) done();
      return;
    }
    if (done)
      camera->Rotate(viewpoints[static_cast<size_t>(viewpoint)], std::move(done));
    else
      camera->Rotate(viewpoints[static_cast<size_t>(viewpoint)]);
  }
  /// The first collider hit by the rig camera's ray through the interface point.
  bool Raycast(engine::Vector2 interfacePoint, engine::Vector3& hit) const override;
  /// The hit point of the offset spot is a world point; the rig keeps the offset as the
  /// shift from the camera's aim to that spot in its own plane, which is what puts a
  /// targeted planet there wherever the camera and the rig stand.
  void SetCenterOffset(engine::Vector3 point) override;
  void SetBorder(engine::Rect rect) override {
    if (camera) camera->SetBorder(rect);
  }
  void SetTarget(engine::Vector3 point, bool animated) override {
    if (camera) camera->SetTarget(point, animated);
  }
  void Stop() override {
    if (camera) camera->Stop();
  }
  void Move(engine::Vector3 delta) override {
    if (camera) camera->Move(delta);
  }
  void Motion() override {
    if (camera) camera->Motion();
  }
};
