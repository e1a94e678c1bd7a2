// The video's hands: synthetic touches given straight to the interface's
// controls (a click with a delayed release, the drag of an order button along
// a timed path onto the battlefield) and the battle camera placed or moved
// along a path. Touches reach the controls directly, outside the interface's
// own dispatch.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "ui/UIElement.h"

class DynamicCamera;
class HUD;
class UIDraggableButton;
class UIManager;
namespace engine {
class Camera;
}

class VideoActor : public engine::Component {
 public:
  /// A timed path between two points.
  struct MovingAnimation {
    engine::Vector3 startPoint, endPoint;
    float time = 0;
    float timer = 0;
    /// Advances by dt: the end point once the time is up, else the spherical interpolation
    /// of the two points as vectors (direction turned, length interpolated).
    engine::Vector3 Advance(float dt, bool* completed);
  };

  /// The interface's root touch source; its interface camera places the touches.
  UIManager* manager = nullptr;
  DynamicCamera* dynamicCamera = nullptr;
  HUD* hud = nullptr;

  /// A button is taken with a Began touch and let go after delay seconds; a tab only gets the
  /// Began touch; anything else is left alone.
  void Click(engine::GameObject* element, float delay);
  void DragAndDrop(UIDraggableButton* button, engine::Vector3 point, float time);
  void SetCameraPosition(engine::Vector3 point);
  void MoveCamera(engine::Vector3 point, float speed);
  /// A touch 0 of that phase at the interface camera's screen position of the world point.
  UITouch GenerateUITouch(engine::Vector3 point, UITouch::Phase phase) const;
  /// The held control receives an Ended touch where it was taken, and is let go.
  void OnTouchPhaseEnd();

  UIEventListener* activeElement() const;
  bool dragging() const { return dragging_; }
  bool cameraMoving() const { return cameraMoving_; }

 protected:
  void Update() override;

 private:
  engine::Camera* interfaceCamera() const;
  void Hold(engine::Component* control);

  /// The held control, as its component (the listener's own object may go away).
  engine::Ref<engine::Component> activeElement_;
  engine::Vector3 activePosition_;
  MovingAnimation dragAnimation_, cameraAnimation_;
  bool dragging_ = false, cameraMoving_ = false;
};
