// The battle camera: a rig on the ground carrying the battle's orthographic game
// camera ("Main Camera"), pitched down and standing back along its view so that
// the rig's point is the centre of the view. One finger pans it, and a finger
// that lifts while still moving lets it glide on and slow down; two fingers (or
// the wheel) zoom it between two orthographic sizes, remembered between battles;
// it moves at once or smoothly to chosen points; and it never leaves the
// rectangle of its CameraBorder, which covers the map.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "foundation/AObject.h"
#include "map/FogOfWarView.h"

class InteractiveElementsController;

/// The rectangle the battle camera stays in, centred on the object's position in its own horizontal plane.
class CameraBorder : public AObject {
 public:
  struct Border {
    bool up = false, right = false, down = false, left = false;
  };
  float width = 50;
  float height = 50;

  /// The first border of the scene (not kept).
  static CameraBorder* Find();
  /// The point clamped into the rectangle, on the border's plane.
  engine::Vector3 CheckPosition(engine::Vector3 point) const;
  /// Which edges lie within delta of the point.
  Border CheckBorder(engine::Vector3 point, float delta) const;
};

class DynamicCamera : public AObject, public FogOfWarCamera {
 public:
  /// {min, max}; Lerp clamps its parameter to [0, 1].
  struct Range {
    float min = 0, max = 1;
    float Lerp(float t) const { return engine::Mathf::Lerp(min, max, t); }
  };

  inline static const std::string SENSITIVITY = "game.sensitivity";
  inline static const std::string ZOOM = "game.zoom";

  /// Raised by every SetPosition with the requested (not the clamped) movement.
  /// It hides the fog seam's event of the same name, which is raised alongside.
  engine::Event<DynamicCamera*, engine::Vector3> onPositionUpdated;
  engine::Event<DynamicCamera*, float> onZoomUpdated;
  /// Enables the glide and every smooth move.
  bool kinetic = true;
  Range dampingRange{5, 15};
  /// A glide starts only above this step, world units.
  float minAcceleration = 0.1f;
  float gluingRange = 10;
  float animationSpeed = 10;
  engine::Camera* gameCamera = nullptr;
  Range sensitivityRange{1, 3};
  Range zoomRange{20, 30};
  float zoomSensitivityRate = 0.25f;
  bool disableControl = false;
  /// Degrees below the horizon the game camera looks, and how far back along its view it stands.
  float pitch = 60;
  float distance = 60;

  static DynamicCamera* Find();

  /// Makes the game camera on a child of the rig (once).
  void Build();
  /// Start of a battle: the stored zoom, the border around the map, the recogniser's gestures, the position.
  void Init(InteractiveElementsController* controller, engine::Vector3 point, engine::Vector2 borderSize);
  void SetZoom(float value);
  void SetPosition(engine::Vector3 point);
  void MoveTo(engine::Vector3 point, bool animate);
  engine::Vector3 CheckPosition(engine::Vector3 point) const;
  engine::Vector3 TransformVector(engine::Vector3 vector) const { return goTransform().TransformVector(vector); }
  /// The point's screen position lies inside the screen.
  bool CheckVisibility(engine::Vector3 point) const;
  void ZoomIn() { SetZoom(0); }
  void ZoomOut() { SetZoom(1); }
  void DefaultZoom() { SetZoom(0.5f); }
  void Follow(AObject* followed);
  void Release();
  void UpdateBorderPosition(engine::Vector3 point);
  /// The point in the rig's own frame.
  engine::Vector3 TransformPoint(engine::Vector3 point) const { return goTransform().InverseTransformPoint(point); }
  bool Raycast(engine::Vector3 point, int layerMask, float rayDistance, engine::Vector3* hitPoint = nullptr) const;
  /// Stands the game camera back so that its view's centre is the rig's point.
  void CorrectCameraLocation();

  CameraBorder* cameraBorder() const { return cameraBorder_; }
  void SetCameraBorder(CameraBorder* border) { cameraBorder_ = border; }
  float zoom() const { return zoom_; }
  float damping() const { return dampingRange.Lerp(zoom_); }
  float sensitivity() const { return sensitivityRange.Lerp(zoom_); }
  float smoothingTime() const { return 1 / animationSpeed; }
  /// The visible ground area: aspect x size x 2 by size x 2.
  engine::Vector2 size() const;
  float scaleRatio() const { return scaleRatio_; }
  bool kineticMotion() const { return kineticMotion_; }
  bool animatedMovement() const { return animatedMovement_; }
  engine::Vector3 acceleration() const { return acceleration_; }
  AObject* target() const { return target_.get(); }

  // The fog of war's view follows the rig.
  const engine::Transform& rigTransform() const override { return goTransform(); }
  float zoomRangeMax() const override;
  float aspect() const override { return gameCamera ? gameCamera->aspect() : 16.0f / 9.0f; }

  // The recogniser's gestures.
  void OnTouchBegan(engine::Vector3 point);
  void OnTouchMoved(engine::Vector3 point, engine::Vector2 delta);
  void OnTouchEnded(engine::Vector3 point);
  void OnMultiTouch(int count);
  void OnZoom(float delta);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateScaleRatio();
  bool controlled() const { return !disableControl && !target_; }
  void StartGlide();

  CameraBorder* cameraBorder_ = nullptr;
  engine::Ref<AObject> target_;
  bool kineticMotion_ = false;
  engine::Vector3 acceleration_;
  engine::Vector3 velocity_;
  bool animatedMovement_ = false;
  engine::Vector3 animatedTargetPoint_;
  engine::Vector3 animatedVelocity_;
  float scaleRatio_ = 0;
  float zoom_ = 0.5f;
  engine::Ref<InteractiveElementsController> controller_;
  engine::Event<int, int>::Id resizedId_ = 0;
};
