/*
 * Moves and zooms the battle camera: a rig that slides over the ground with an orthographic camera
 * hung behind it. Touch events set the motion and Update carries it on, by following an object,
 * gliding to a point or coasting after a drag. Movement ends in SetPosition, which keeps the rig
 * inside the border and tells the listeners. Zoom goes through SetZoom, which also renews the
 * ground distance per pixel that dragging and zooming are scaled by.
 */
#include "player/DynamicCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "map/MiniMapController.h"
#include "player/InteractiveElementsController.h"
#include "presentation/ModelIcons.h"
#include "ui/UIElement.h"

// --- CameraBorder ---

CameraBorder* CameraBorder::Find() {
  if (!engine::World::exists()) return nullptr;
  return engine::World::current().FindObjectOfType<CameraBorder>();
}

// Clamped in the border's own frame, so a turned border works too. With a width of 100, a local x
// of 70 becomes 50; the height always becomes that of the border's plane.
engine::Vector3 CameraBorder::CheckPosition(engine::Vector3 point) const {
  engine::Vector3 local = goTransform().InverseTransformPoint(point);
  local.x = engine::Mathf::Clamp(local.x, -width / 2, width / 2);
  local.z = engine::Mathf::Clamp(local.z, -height / 2, height / 2);
  local.y = 0;
  return goTransform().TransformPoint(local);
}

// delta is a margin inside the edge: with a width of 100 and a delta of 5, right is set from a
// local x of 45 on. In a corner two sides are set together.
CameraBorder::Border CameraBorder::CheckBorder(engine::Vector3 point, float delta) const {
  const engine::Vector3 local = goTransform().InverseTransformPoint(point);
  Border b;
  b.up = local.z >= height / 2 - delta;
  b.right = local.x >= width / 2 - delta;
  b.down = local.z <= -(height / 2 - delta);
  b.left = local.x <= -(width / 2 - delta);
  return b;
}

// --- DynamicCamera ---

DynamicCamera* DynamicCamera::Find() {
  if (!engine::World::exists()) return nullptr;
  engine::World& world = engine::World::current();
  DynamicCamera* c = world.FindSingleton<DynamicCamera>();
  // A destroyed camera may still be registered; it is forgotten so that the second search can find
  // its successor.
  if (c && c->destroyed()) {
    world.ForgetSingleton(c);
    c = world.FindSingleton<DynamicCamera>();
  }
  return c;
}

void DynamicCamera::Awake() {
  cameraBorder_ = CameraBorder::Find();
  if (!cameraBorder_) engine::Log::Info("Camera border not found.");
  // A resized screen changes how much ground a pixel covers.
  resizedId_ = engine::Screen::resized().Add(this, [this](int, int) { UpdateScaleRatio(); });
}

// The handler captures this object, so it must not outlive it.
void DynamicCamera::OnDestroy() { engine::Screen::resized().Remove(resizedId_); }

void DynamicCamera::Build() {
  if (gameCamera) return;
  engine::GameObject* o = engine::GameObject::Create("Main Camera", &goTransform());
  o->transform().SetLocalRotation(engine::Quaternion::Euler(pitch, 0, 0));
  // Needs the rotation set just before. A pitch of 45 and a distance of 100 put the camera about
  // 70.7 up and 70.7 back, with the rig's origin in the centre of the view.
  o->transform().SetLocalPosition(o->transform().localRotation() * engine::Vector3{0, 0, -distance});
  gameCamera = o->AddComponent<engine::Camera>();
  gameCamera->orthographic = true;
  gameCamera->nearClipPlane = 1;
  gameCamera->farClipPlane = distance * 3;
  gameCamera->backgroundColor = {0.08f, 0.12f, 0.16f, 1};
  gameCamera->depth = -1;  // under the interface's camera, which only clears depth
  // The interface's layers are drawn by the interface camera, the minimap's by the minimap camera,
  // the icon stage's by its own.
  gameCamera->cullingMask &= ~((1u << UIElement::UI_LAYER) | (1u << UIElement::INVISIBLE_LAYER) |
                               (1u << MiniMapController::MINIMAP_LAYER) | (1u << ICON_STAGE_LAYER));
  // Picks up a zoom that was set before the camera existed.
  gameCamera->orthographicSize = zoomRange.Lerp(zoom_);
  UpdateScaleRatio();
}

float DynamicCamera::zoomRangeMax() const {
  // A pitched camera sees further along the ground than across; a near-flat view sees no further.
  return zoomRange.max / std::max(std::sin(pitch * engine::Mathf::Deg2Rad), 0.25f);
}

engine::Vector2 DynamicCamera::size() const {
  const float s = gameCamera ? gameCamera->orthographicSize : zoomRange.Lerp(zoom_);
  // The orthographic size is half the visible height: a size of 10 at an aspect of 1.6 gives 32 by
  // 20.
  return {aspect() * s * 2, s * 2};
}

void DynamicCamera::UpdateScaleRatio() {
  const float s = gameCamera ? gameCamera->orthographicSize : zoomRange.Lerp(zoom_);
  // A screen without height (minimised, or none at all) counts as one pixel high.
  scaleRatio_ = 2 * s / static_cast<float>(std::max(engine::Screen::height(), 1));
}

void DynamicCamera::Init(InteractiveElementsController* controller, engine::Vector3 point,
                         engine::Vector2 borderSize) {
  const float stored = engine::Prefs::GetFloat(ZOOM, 0.5f);
  if (cameraBorder_) {
    // Centred at half its size, so an unrotated border of 200 by 100 covers 0 to 200 in x and 0 to
    // 100 in z. This has to precede the SetPosition below, which clamps to it.
    cameraBorder_->SetPosition({borderSize.x / 2, 0, borderSize.y / 2});
    cameraBorder_->width = borderSize.x;
    cameraBorder_->height = borderSize.y;
  }
  SetZoom(stored);
  // Without this, a second Init with the same controller would handle each touch twice.
  if (InteractiveElementsController* old = controller_.get()) {
    old->onTouchBegan.RemoveAll(this);
    old->onTouchMoved.RemoveAll(this);
    old->onTouchEnded.RemoveAll(this);
    old->onMultiTouch.RemoveAll(this);
    old->onZoom.RemoveAll(this);
  }
  controller_.reset(controller);
  if (controller) {
    controller->onTouchBegan.Add(this, &DynamicCamera::OnTouchBegan);
    controller->onTouchMoved.Add(this, &DynamicCamera::OnTouchMoved);
    controller->onTouchEnded.Add(this, &DynamicCamera::OnTouchEnded);
    controller->onMultiTouch.Add(this, &DynamicCamera::OnMultiTouch);
    controller->onZoom.Add(this, &DynamicCamera::OnZoom);
  }
  SetPosition(point);
}

void DynamicCamera::SetZoom(float value) {
  zoom_ = engine::Mathf::Clamp01(value);
  if (gameCamera) gameCamera->orthographicSize = zoomRange.Lerp(zoom_);
  // Reads the camera's size, so it follows the assignment above and precedes the listeners.
  UpdateScaleRatio();
  onZoomUpdated.Invoke(this, zoom_);
  // Stored as asked; readers clamp it again.
  engine::Prefs::SetFloat(ZOOM, value);
}

engine::Vector3 DynamicCamera::CheckPosition(engine::Vector3 point) const {
  return cameraBorder_ ? cameraBorder_->CheckPosition(point) : point;
}

void DynamicCamera::SetPosition(engine::Vector3 point) {
  // Measured to the point asked for; callers that clamp with CheckPosition first report the step
  // really taken.
  const engine::Vector3 delta = point - position();
  AObject::SetPosition(CheckPosition(point));
  onPositionUpdated.Invoke(this, delta);
  FogOfWarCamera::onPositionUpdated.Invoke(delta);
}

void DynamicCamera::MoveTo(engine::Vector3 point, bool animate) {
  // A followed object would override the move in Update, so following ends here.
  target_.reset();
  const engine::Vector3 goal = CheckPosition({point.x, position().y, point.z});
  animatedTargetPoint_ = goal;
  if (animate)
    animatedMovement_ = true;
  else
    SetPosition(goal);
}

bool DynamicCamera::CheckVisibility(engine::Vector3 point) const {
  // Without a camera nothing counts as seen, so AlertManager's on-screen check holds back no
  // alert.
  if (!gameCamera) return false;
  const engine::Vector3 s = gameCamera->WorldToScreenPoint(point);
  return s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(engine::Screen::width()) &&
         s.y <= static_cast<float>(engine::Screen::height());
}

void DynamicCamera::Follow(AObject* followed) { target_.reset(followed); }

void DynamicCamera::Release() { target_.reset(); }

void DynamicCamera::UpdateBorderPosition(engine::Vector3 point) {
  if (cameraBorder_) cameraBorder_->SetPosition(point);
  // Setting the same position again pulls the camera inside the moved border.
  SetPosition(position());
}

bool DynamicCamera::Raycast(engine::Vector3 point, int layerMask, float rayDistance,
                            engine::Vector3* hitPoint) const {
  if (!gameCamera) return false;
  engine::PhysicsScene* scene = engine::PhysicsScene::Find(gameObject().world());
  if (!scene) return false;
  // The ray runs from the camera through the point's place on screen, so the hit may lie in front
  // of the point or behind it.
  const engine::Vector3 s = gameCamera->WorldToScreenPoint(point);
  engine::RaycastHit hit;
  if (!scene->Raycast(gameCamera->ScreenPointToRay({s.x, s.y, 0}), rayDistance, layerMask, &hit)) return false;
  if (hitPoint) *hitPoint = hit.point;
  return true;
}

void DynamicCamera::CorrectCameraLocation() {
  if (!gameCamera) return;
  engine::Transform& t = gameCamera->transform();
  engine::Vector3 local = t.localPosition();
  const float cameraPitch = t.localRotation().eulerAngles().x;
  // Slides the camera back until its view axis meets the rig's origin: a height of 50 at a pitch
  // of 60 gives -(50 * tan 30), about -28.9.
  local.z = -(local.y * std::tan((90 - cameraPitch) * engine::Mathf::Deg2Rad));
  t.SetLocalPosition(local);
}

void DynamicCamera::OnTouchBegan(engine::Vector3) {
  if (!controlled()) return;
  if (kinetic) {
    kineticMotion_ = false;
    acceleration_ = {};
  }
  // A touch also cancels a running MoveTo, but does not release a followed object.
  animatedMovement_ = false;
}

void DynamicCamera::OnTouchMoved(engine::Vector3, engine::Vector2 delta) {
  if (!controlled()) return;
  // Negative so that the ground moves with the finger: 10 pixels to the right at 0.02 units per
  // pixel and a sensitivity of 1 shift the camera 0.2 to the left. The step is kept as the
  // starting speed of the glide.
  acceleration_ = -(right() * delta.x + forward() * delta.y) * (sensitivity() * scaleRatio_);
  SetPosition(CheckPosition(position() + acceleration_));
}

void DynamicCamera::StartGlide() {
  if (!controlled()) return;
  // Too small a last step starts no glide, so a slow release leaves the camera where it is.
  if (kinetic && acceleration_.magnitude() > minAcceleration) kineticMotion_ = true;
}

void DynamicCamera::OnTouchEnded(engine::Vector3) { StartGlide(); }

void DynamicCamera::OnMultiTouch(int) { StartGlide(); }

void DynamicCamera::OnZoom(float delta) {
  if (!controlled()) return;
  // Scaled by the units per pixel, so the same gesture changes the zoom less when the view is
  // close.
  SetZoom(zoom_ - scaleRatio_ * delta * zoomSensitivityRate);
}

void DynamicCamera::Update() {
  const float dt = engine::Time::deltaTime();
  // Without kinetic, following, animated moves and coasting all stand still; dragging still works,
  // as it sets the position itself.
  if (!kinetic || dt <= 0) return;
  if (AObject* followed = target_.get()) {
    const engine::Vector3 goal = CheckPosition(followed->position());
    // The smoothing time shrinks with the distance: at half of gluingRange it is half of
    // smoothingTime(), so the camera holds on tighter the closer it gets.
    const float time = engine::Mathf::Lerp(0, smoothingTime(), (goal - position()).magnitude() / gluingRange);
    SetPosition(engine::SmoothDamp(position(), goal, animatedVelocity_, time, dt));
    return;
  }
  if (animatedMovement_) {
    SetPosition(engine::SmoothDamp(position(), animatedTargetPoint_, animatedVelocity_, smoothingTime(), dt));
    return;
  }
  if (acceleration_.sqrMagnitude() > 0) {
    // Fades while the finger is still down too, so a drag that pauses before release can drop
    // below minAcceleration and not coast. The smoothing time is damping() frames long.
    acceleration_ = engine::SmoothDamp(acceleration_, {}, velocity_, dt * damping(), dt);
    if (kineticMotion_) SetPosition(CheckPosition(position() + acceleration_));
  }
}
