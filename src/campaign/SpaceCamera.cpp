/*
 * Works a two-part rig: turns rotate the rig itself, while pans move the camera child in the rig's
 * local x-y plane. SetTarget, SetPosition, Stop and Motion all write targetPoint_, and Update
 * eases the camera towards it, so the last writer decides where the camera goes. Drags come in
 * pixels and need scaleRatio_, which Start, a resize or Move itself works out. SpaceCameraSpace
 * casts rays through the same camera and gives the rig its centre offset.
 */
#include "campaign/SpaceCamera.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

engine::Transform* SpaceCamera::cameraTransform() const { return spaceCamera ? &spaceCamera->transform() : nullptr; }

void SpaceCamera::Awake() {
  // A resized screen changes how much of space a pixel covers.
  resizedId = engine::Screen::resized().Add(this, [this](int, int) { UpdateScaleRatio(); });
}

void SpaceCamera::Start() { UpdateScaleRatio(); }

void SpaceCamera::OnDestroy() { engine::Screen::resized().Remove(resizedId); }

void SpaceCamera::UpdateScaleRatio() {
  // The orthographic size is half the view's height, hence the doubling: size 5 on 1000 pixels
  // gives 0.01 units per pixel.
  const int height = engine::Screen::height();
  // No height (a window not sized yet, or minimised): drags are ignored until it has one.
  scaleRatio_ = spaceCamera && height > 0 ? 2 * spaceCamera->orthographicSize / static_cast<float>(height) : 0;
}

void SpaceCamera::Rotate(engine::Quaternion rotation) { SetRotation(rotation); }

// A turn begun during another starts from the rotation reached so far and replaces the earlier
// callback, which is then not run.
void SpaceCamera::Rotate(engine::Quaternion rotation, std::function<void()> done) {
  callback = std::move(done);
  animationTimer = animationTime;
  startRotation = this->rotation();
  endRotation = rotation;
  // A turn that takes no time would never count down to its end.
  if (animationTimer <= 0) EndTurn();
}

void SpaceCamera::EndTurn() {
  // Zeroed before the callback runs, so turning() is already false there.
  animationTimer = 0;
  SetRotation(endRotation);
  // Taken out first: the callback may start the next turn.
  std::function<void()> done = std::move(callback);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  callback = nullptr;
  if (done) done();
}

engine::Vector3 SpaceCamera::CheckPoint(engine::Vector3 point) const {
  // The offset shifts the x limits: border.x -10, width 20 and offset 3 allow -13 to 7. border.y
  // is the upper limit, with the height running down from it. Width and height must not be
  // negative, as std::clamp needs ordered limits.
  const float x = std::clamp(point.x, border.x - centerOffset.x, border.x + border.width - centerOffset.x);
  const float y = std::clamp(point.y, border.y - border.height, border.y);
  return {x, y, 0};
}

void SpaceCamera::SetTarget(engine::Vector3 point, bool animated) {
  // Stopping short by the offset leaves the point off centre: local x 4 with offset 1 puts the
  // camera at 3.
  const engine::Vector3 local = goTransform().InverseTransformPoint(point) - centerOffset;
  targetPoint_ = {local.x, local.y, 0};
  if (!animated) {
    if (engine::Transform* t = cameraTransform()) t->SetLocalPosition(targetPoint_);
    velocity = {};
  }
}

void SpaceCamera::Stop() {
  acceleration_ = {};
  // With the target at the camera's own position, Update finds nothing to ease.
  if (engine::Transform* t = cameraTransform()) targetPoint_ = t->localPosition();
}

void SpaceCamera::Move(engine::Vector3 delta) {
  engine::Transform* t = cameraTransform();
  if (!t) return;
  // The ratio may still be 0 from before the camera or the window size was set, so it is tried
  // once more.
  if (scaleRatio_ <= 0) UpdateScaleRatio();
  if (scaleRatio_ <= 0) return;
  acceleration_ = delta * scaleRatio_;
  SetPosition(t->localPosition() + acceleration_);
}

void SpaceCamera::SetPosition(engine::Vector3 point) {
  targetPoint_ = CheckPoint(point);
  if (engine::Transform* t = cameraTransform()) t->SetLocalPosition(targetPoint_);
}

void SpaceCamera::Motion() {
  // Calling this repeatedly keeps the target ahead of the camera by a step that Update shrinks.
  if (engine::Transform* t = cameraTransform()) targetPoint_ = t->localPosition() + acceleration_;
}

void SpaceCamera::Update() {
  const float dt = engine::Time::deltaTime();
  if (animationTimer > 0) {
    animationTimer -= dt;
    if (animationTimer <= 0) {
      EndTurn();
    } else {
      // Time left becomes progress: 0.25 s left of 1 s gives 0.75.
      const float t = animationCurve.Evaluate(1 - animationTimer / animationTime);
      SetRotation(engine::Quaternion::Slerp(startRotation, endRotation, t));
    }
  }
  if (engine::Transform* t = cameraTransform()) {
    const engine::Vector3 p = t->localPosition();
    if (p != targetPoint_) t->SetLocalPosition(engine::SmoothDamp(p, targetPoint_, velocity, smoothTime, dt));
  }
  const float m = acceleration_.magnitude();
  if (m > 0) {
    const float loss = dt * damping;
    // Speed falls by a fixed amount and keeps its direction: length 2 with loss 0.5 is scaled by
    // 0.75 to 1.5. Below the loss it becomes zero, as the factor would turn negative and reverse
    // the glide.
    acceleration_ = m < loss ? engine::Vector3{} : acceleration_ * (1 - loss / m);
  }
}

bool SpaceCameraSpace::Raycast(engine::Vector2 interfacePoint, engine::Vector3& hit) const {
  engine::Camera* eye = camera ? camera->spaceCamera : nullptr;
  if (!eye) return false;
  engine::Vector3 screen{interfacePoint.x, interfacePoint.y, 0};
  if (interfaceCamera) screen = interfaceCamera->WorldToScreenPoint(screen);
  const engine::PhysicsScene* scene = engine::PhysicsScene::Find(eye->gameObject().world());
  engine::RaycastHit h;
  // On failure hit keeps the caller's value.
  if (!scene || !scene->Raycast(eye->ScreenPointToRay({screen.x, screen.y, 0}), &h, eye->farClipPlane)) return false;
  hit = h.point;
  return true;
}

void SpaceCameraSpace::SetCenterOffset(engine::Vector3 point) {
  engine::Transform* eye = camera ? camera->cameraTransform() : nullptr;
  if (!eye) return;
  // Where the camera looks now and where the spot is, both on the rig's plane.
  const engine::Vector3 spot = camera->goTransform().InverseTransformPoint(point);
  const engine::Vector3 aim = camera->goTransform().InverseTransformPoint(eye->position());
  camera->SetCenterOffset(spot - aim);
}
