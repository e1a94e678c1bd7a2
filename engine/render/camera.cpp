/*
 * Converts points between world, camera, viewport and pixel space, builds the view and projection
 * matrices, and keeps the registry of enabled cameras. Screen conversions pass through viewport
 * space, which pixelRect ties to pixels, and picking rays start from the same near-plane point
 * that the viewport conversion gives. OnEnable and OnDisable maintain the shared registry, from
 * which allCameras makes a sorted list and main picks one camera.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"

namespace engine {

Rect Camera::pixelRect() const {
  float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  // The two edges are clamped separately, so a viewport hanging over the border is cut, not
  // shifted: x -0.25 with width 1 gives edges 0 and 0.75.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  return orthographic ? Matrix4x4::Ortho(orthographicSize, aspect(), nearClipPlane, farClipPlane)
                      : Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::CameraPoint(float vx, float vy, float d) const {
  float nx = vx * 2.0f - 1.0f, ny = vy * 2.0f - 1.0f;
  // Half the view's height at distance d: with a field of 60 degrees and d 10 it is tan(30
  // degrees) * 10, about 5.77. An orthographic view is equally high at every distance.
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * d;
  return {nx * halfH * aspect(), ny * halfH, d};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * CameraPoint(v.x, v.y, v.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  const Transform& t = transform();
  Vector3 c = t.rotation().inverse() * (w - t.position());
  // Behind a perspective camera c.z is negative and so are both half sizes, which mirrors x and y;
  // callers must check the returned z before using them.
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * c.z;
  float halfW = halfH * aspect();
  // A point in the eye's plane has no projection; IEEE division gives infinities there.
  return {(c.x / halfW + 1.0f) * 0.5f, (c.y / halfH + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
  const Transform& t = transform();
  Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic) return Ray(origin, t.forward());
  // Perspective rays need a near plane above 0: at 0 the origin falls on the eye and the
  // difference is zero.
  return Ray(origin, origin - t.position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::Render() { RenderBackend::Current().RenderCamera(*this); }

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : RenderRegistry::cameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Stable, so cameras of equal depth keep their order in the registry.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  auto all = allCameras();
  for (Camera* c : all)
    if (c->gameObject().name() == "Main Camera") return c;
  return all.empty() ? nullptr : all.front();
}

void Camera::OnEnable() {
  auto& v = RenderRegistry::cameras();
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void Camera::OnDisable() { std::erase(RenderRegistry::cameras(), this); }
void Camera::OnDestroy() { std::erase(RenderRegistry::cameras(), this); }

}  // namespace engine
