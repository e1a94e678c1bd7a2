/*
 * Sets up a pitched orthographic camera on a child of a ground rig, so moving the rig moves the
 * view.
 */
#include "game/StageCamera.h"

#include <cmath>

#include "map/MapData.h"
#include "map/MiniMapController.h"

void StageCamera::Build() {
  // A second call changes nothing.
  if (gameCamera) return;
  engine::GameObject* o = engine::GameObject::Create("Main Camera", &goTransform());
  o->transform().SetLocalRotation(engine::Quaternion::Euler(pitch, 0, 0));
  // Steps back along the view so the rig stays in the centre: at pitch 60 and distance 60, about
  // 52 up and 30 behind.
  o->transform().SetLocalPosition(o->transform().localRotation() * engine::Vector3{0, 0, -distance});
  gameCamera = o->AddComponent<engine::Camera>();
  gameCamera->orthographic = true;
  gameCamera->nearClipPlane = 1;
  gameCamera->farClipPlane = distance * 3;
  gameCamera->backgroundColor = {0.08f, 0.12f, 0.16f, 1};
  gameCamera->depth = -1;  // under the interface's camera, which only clears depth
  // The minimap's own layer is drawn by the minimap camera alone.
  gameCamera->cullingMask &= ~(1u << MiniMapController::MINIMAP_LAYER);
  SetZoom(0.5f);
}

void StageCamera::Start() {
  if (map && map->data().size > 0) SetPosition(map->goTransform().TransformPoint(map->centerPoint()));
}

// Does nothing before Build. Zoom is clamped, and 0.5 gives size 25.
void StageCamera::SetZoom(float zoom) {
  if (gameCamera) gameCamera->orthographicSize = zoomMin + (zoomMax - zoomMin) * engine::Mathf::Clamp01(zoom);
}

void StageCamera::SetPosition(engine::Vector3 point) {
  // Taken before the move, which changes position().
  engine::Vector3 delta = point - position();
  AObject::SetPosition({point.x, 0, point.z});
  onPositionUpdated.Invoke(delta);
}
