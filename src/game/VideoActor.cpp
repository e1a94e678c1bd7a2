/*
 * Plays scripted input by sending touches to one control at a time and by moving the battle
 * camera. A press goes through Hold, which remembers the control and where it was; the release
 * comes from a delayed OnTouchPhaseEnd after a click, or from Update when a drag's time is up. The
 * drag and the camera move have separate paths and flags, so both can run in the same frame.
 */
#include "game/VideoActor.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "player/DynamicCamera.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIWidgets.h"

using engine::Vector3;

Vector3 VideoActor::MovingAnimation::Advance(float dt, bool* completed) {
  // The timer moves before the test, so the step that reaches the end returns the exact end point:
  // with time 1 and dt 0.25 that is the fourth call. A time of zero completes at once and never
  // reaches the division.
  timer += dt;
  *completed = time <= timer;
  if (*completed) return endPoint;
  return Vector3::Slerp(startPoint, endPoint, timer / time);
}

engine::Camera* VideoActor::interfaceCamera() const {
  // A manager set on the actor wins over the current one.
  UIManager* m = manager ? manager : UIManager::current();
  return m ? m->uiCamera.get() : nullptr;
}

// The component is cast across to its listener side; the result is null when nothing is held.
UIEventListener* VideoActor::activeElement() const {
  return dynamic_cast<UIEventListener*>(activeElement_.get());
}

UITouch VideoActor::GenerateUITouch(Vector3 point, UITouch::Phase phase) const {
  engine::Camera* camera = interfaceCamera();
  const Vector3 s = camera ? camera->WorldToScreenPoint(point) : point;
  // The ray is built from the same screen point that the touch reports, so the two agree. Without
  // a camera the world point itself stands in for both.
  const engine::Ray ray = camera ? camera->ScreenPointToRay(s) : engine::Ray{point, Vector3::forward()};
  return UITouch(0, ray, phase, {s.x, s.y}, {0, 0}, 0, 1);
}

// The control must be non-null and also a UIEventListener. Its position is stored so that a later
// release lands where the press did, even if the control has moved.
void VideoActor::Hold(engine::Component* control) {
  activeElement_.reset(control);
  activePosition_ = control->transform().position();
  dynamic_cast<UIEventListener*>(control)->SetEvent(GenerateUITouch(activePosition_, UITouch::Phase::Began));
}

void VideoActor::Click(engine::GameObject* element, float delay) {
  if (!element) return;
  if (auto* button = element->GetComponent<UIButton>()) {
    Hold(button);
    Invoke("OnTouchPhaseEnd", delay, [this] { OnTouchPhaseEnd(); });
  } else if (auto* tab = element->GetComponent<UITabButton>()) {
    tab->SetEvent(GenerateUITouch(tab->transform().position(), UITouch::Phase::Began));
  }
}

void VideoActor::OnTouchPhaseEnd() {
  UIEventListener* held = activeElement();
  if (!held) return;
  // Cleared before the Ended touch is sent, so a press started by the control's own reaction is
  // not wiped out.
  activeElement_.reset(nullptr);
  held->SetEvent(GenerateUITouch(activePosition_, UITouch::Phase::Ended));
}

void VideoActor::DragAndDrop(UIDraggableButton* button, Vector3 point, float time) {
  engine::Camera* ui = interfaceCamera();
  engine::Camera* game = dynamicCamera && dynamicCamera->gameCamera ? dynamicCamera->gameCamera : engine::Camera::main();
  if (!button || !ui || !game) return;
  // The button is seen by the interface camera and the target by the game camera. Both are turned
  // into screen points, which gives the path one common space.
  const Vector3 start = ui->WorldToScreenPoint(button->transform().position());
  const Vector3 end = game->WorldToScreenPoint(point);
  Hold(button);
  dragAnimation_ = {start, end, time, 0};
  dragging_ = true;
}

void VideoActor::SetCameraPosition(Vector3 point) {
  if (dynamicCamera) dynamicCamera->MoveTo(point, false);
}

void VideoActor::MoveCamera(Vector3 point, float speed) {
  if (!dynamicCamera || speed <= 0) return;
  const Vector3 from = dynamicCamera->position();
  // Speed is turned into a duration: 12 units at speed 3 take 4 seconds. The check above keeps the
  // divisor positive.
  cameraAnimation_ = {from, point, Vector3::Distance(from, point) / speed, 0};
  cameraMoving_ = true;
}

void VideoActor::Update() {
  const float dt = engine::Time::deltaTime();
  if (dragging_) {
    bool completed = false;
    const Vector3 p = dragAnimation_.Advance(dt, &completed);
    engine::Camera* ui = interfaceCamera();
    // If the held control is gone, the path still runs until its time is up, and no touch is sent.
    if (UIEventListener* held = activeElement(); held && ui)
      held->SetEvent(UITouch(0, ui->ScreenPointToRay(p), completed ? UITouch::Phase::Ended : UITouch::Phase::Moved,
                             {p.x, p.y}, {0, 0}, 0, 1));
    if (completed) dragging_ = false;
  }
  if (cameraMoving_) {
    bool completed = false;
    const Vector3 p = cameraAnimation_.Advance(dt, &completed);
    if (dynamicCamera) dynamicCamera->MoveTo(p, true);
    if (completed) cameraMoving_ = false;
  }
}
