// Cameras look along their +z. Screen points are pixels with the origin at the
// bottom left of the screen (or of the target texture); a screen point's z is
// the distance along the camera's forward axis.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

/// Layers no camera ever draws, whatever its mask (the interface's hidden layer).
inline constexpr int kHiddenLayer = 31;
/// The shown interface's layer.
inline constexpr int kInterfaceLayer = 30;

class Camera : public Component {
 public:
  bool orthographic = false;
  /// Half the view's height in world units, for orthographic cameras.
  float orthographicSize = 5.0f;
  /// Vertical field of view in degrees, for perspective cameras.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Cameras draw in increasing depth; later ones draw over earlier ones.
  float depth = 0.0f;
  /// Bit n draws layer n. Layer 31 is never drawn.
  uint32_t cullingMask = 0xFFFFFFFFu;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Viewport in normalised coordinates of the target.
  Rect rect{0, 0, 1, 1};
  /// Renders into this texture instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;

  /// Width over height: set by hand, or else that of the pixel rectangle.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }
  /// The viewport in pixels of the target.
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }

  /// World to camera space (left-handed, +z forward; scale ignored).
  Matrix4x4 worldToCameraMatrix() const;
  /// Camera space to GL clip space.
  Matrix4x4 projectionMatrix() const;

  /// For orthographic cameras the ray starts at the pixel's point on the near plane
  /// and runs along forward; for perspective ones it starts on the near plane and
  /// runs away from the eye.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;
  /// x, y in pixels, z the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  /// Draws this camera now, into its target (the renderer's current frame otherwise).
  void Render();

  /// The enabled camera named "Main Camera", else the enabled one with the lowest depth.
  static Camera* main();
  /// Enabled cameras in drawing order (depth, then enabling order).
  static std::vector<Camera*> allCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// Camera-space point at depth d through the viewport point (x, y in [0, 1]).
  Vector3 CameraPoint(float vx, float vy, float d) const;
  float aspect_ = 0;
};

}  // namespace engine
