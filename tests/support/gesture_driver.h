// A scripted player for battle tests: taps, holds, drags, flings, pinches and
// scrolls at screen points, world points or interface elements, through the
// engine's input injection only, so that every gesture takes the real path
// (platform events, the interface's dispatch, the battlefield's recogniser).
//
// By touch (the phones' path: the platform reports a phone, so the interface
// reads fingers) or by mouse (the desktop's: the left button is the first
// finger, the right button the second, and the wheel pinches). Each call runs
// the frames it needs and returns after the finger or button has lifted.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "player/InteractiveElementsController.h"
#include "ui/UIElement.h"
#include "ui/UIManager.h"

namespace gestures {

enum class Mode { Touch, Mouse };

inline const char* ModeName(Mode m) { return m == Mode::Touch ? "touch" : "mouse"; }

class Driver {
 public:
  /// Feeds the world's frames with the injected input (as the game's loop does) while it lives.
  Driver(engine::World& world, Mode mode) : world_(world), mode_(mode), input_(world) {
    engine::Input::Reset();
    world_.AddSystem(&input_);
    engine::Application::Platform p;
    p.platform = mode == Mode::Touch ? engine::RuntimePlatform::Android : engine::RuntimePlatform::LinuxPlayer;
    engine::Application::SetPlatform(p);
  }
  ~Driver() {
    world_.RemoveSystem(&input_);
    engine::Input::Reset();
    engine::Application::SetPlatform({});
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  Mode mode() const { return mode_; }
  /// Frames run so far by the driver.
  int frames() const { return frames_; }

  /// The screen pixel where the game camera sees a world point.
  engine::Vector2 ScreenOf(engine::Vector3 world) const {
    engine::Camera* cam = GameCamera();
    if (!cam) return {};
    engine::Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  /// The screen pixel of an interface element's centre.
  engine::Vector2 ScreenOf(const UIElement& element) const {
    UIManager* m = UIManager::current();
    if (!m || !m->uiCamera) return {};
    engine::Vector3 s = m->uiCamera->WorldToScreenPoint(element.position());
    return {s.x, s.y};
  }
  static engine::Vector2 Center() {
    return {static_cast<float>(engine::Screen::width()) / 2, static_cast<float>(engine::Screen::height()) / 2};
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      world_.Frame();
      ++frames_;
    }
  }
  /// Runs frames for that many seconds of the world's fixed frame time.
  void Wait(float seconds) { Frame(static_cast<int>(std::lround(seconds / world_.headlessFrameTime))); }

  void Down(int finger, engine::Vector2 p) {
    if (mode_ == Mode::Touch) {
      engine::Input::InjectTouchDown(finger, p);
    } else {
      // The pointer arrives in a frame of its own, so the pressing frame does not move.
      engine::Input::InjectMouseMove(p);
      Frame();
      engine::Input::InjectMouseButton(finger, true);
    }
    Frame();
  }
  void Move(int finger, engine::Vector2 p) {
    if (mode_ == Mode::Touch)
      engine::Input::InjectTouchMove(finger, p);
    else
      engine::Input::InjectMouseMove(p);
    Frame();
  }
  void Up(int finger, engine::Vector2 p) {
    if (mode_ == Mode::Touch) {
      engine::Input::InjectTouchUp(finger, p);
    } else {
      engine::Input::InjectMouseMove(p);
      engine::Input::InjectMouseButton(finger, false);
    }
    Frame();
  }

  void Tap(engine::Vector2 p) {
    Down(0, p);
    Up(0, p);
  }
  void Tap(engine::Vector3 world) { Tap(ScreenOf(world)); }
  void Tap(const UIElement& element) { Tap(ScreenOf(element)); }
  /// Two taps a frame apart.
  void DoubleTap(engine::Vector2 p) {
    Tap(p);
    Tap(p);
  }
  void DoubleTap(engine::Vector3 world) { DoubleTap(ScreenOf(world)); }
  void Hold(engine::Vector2 p, float seconds) {
    Down(0, p);
    Wait(seconds);
    Up(0, p);
  }
  /// Down at from, steps even moves to to, then a rest of restFrames before the lift.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 10, int restFrames = 2) {
    Down(0, from);
    for (int i = 1; i <= steps; ++i) Move(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Frame(restFrames);
    Up(0, to);
  }
  void Drag(engine::Vector3 from, engine::Vector3 to, int steps = 10) { Drag(ScreenOf(from), ScreenOf(to), steps); }
  /// A drag that lifts on the frame after its last move, while still moving.
  void Fling(engine::Vector2 from, engine::Vector2 to, int steps = 4) { Drag(from, to, steps, 0); }
  /// Two fingers about the centre, spread apart from one distance to another (pixels); by
  /// mouse the wheel, one step per WHEEL_SPREAD pixels of change, rolled at the centre.
  void Pinch(engine::Vector2 center, float fromSpread, float toSpread, int steps = 8) {
    if (mode_ == Mode::Mouse) {
      Scroll(center, (toSpread - fromSpread) / InteractiveElementsController::WHEEL_SPREAD);
      return;
    }
    auto at = [&](float spread, float side) { return center + engine::Vector2{side * spread / 2, 0}; };
    Down(0, at(fromSpread, -1));
    Down(1, at(fromSpread, 1));
    for (int i = 1; i <= steps; ++i) {
      float s = fromSpread + (toSpread - fromSpread) * (static_cast<float>(i) / static_cast<float>(steps));
      engine::Input::InjectTouchMove(0, at(s, -1));
      engine::Input::InjectTouchMove(1, at(s, 1));
      Frame();
    }
    Up(0, at(toSpread, -1));
    Up(1, at(toSpread, 1));
  }
  /// A key pressed in one frame and let go in the next.
  void Key(engine::KeyCode key) {
    engine::Input::InjectKey(key, true);
    Frame();
    engine::Input::InjectKey(key, false);
    Frame();
  }
  /// Wheel steps at a screen point (y > 0 rolls away from the user).
  void Scroll(engine::Vector2 p, float steps) {
    engine::Input::InjectMouseMove(p);
    Frame();
    engine::Input::InjectWheel({0, steps});
    Frame();
  }

 private:
  engine::Camera* GameCamera() const {
    if (InteractiveElementsController* c = InteractiveElementsController::Find())
      if (engine::Camera* cam = c->camera()) return cam;
    return engine::Camera::main();
  }
  engine::World& world_;
  Mode mode_;
  engine::InputSystem input_;
  int frames_ = 0;
};

/// Records a recogniser's events as short lines ("tap", "touch", "elementTap A", ...).
class Recorder {
 public:
  explicit Recorder(InteractiveElementsController& c, std::function<std::string(InteractiveElement*)> name = {})
      : name_(std::move(name)) {
    auto n = [this](InteractiveElement* e) { return name_ ? name_(e) : std::string(e ? "element" : "none"); };
    c.onTouchBegan.Add([this](engine::Vector3) { log.push_back("began"); });
    c.onTouchMoved.Add([this](engine::Vector3, engine::Vector2) { ++moves; });
    c.onTouchEnded.Add([this](engine::Vector3) { log.push_back("ended"); });
    c.onMultiTouch.Add([this](int count) { log.push_back("multi " + std::to_string(count)); });
    c.onZoom.Add([this](float d) { zoom += d; });
    c.onElementTouch.Add([this, n](InteractiveElement* e) { log.push_back("touch " + n(e)); });
    c.onElementMoved.Add([this](InteractiveElement*, engine::Vector3) { ++elementMoves; });
    c.onElementTap.Add([this, n](InteractiveElement* e) { log.push_back("tap " + n(e)); });
    c.onElementDoubleTap.Add([this, n](InteractiveElement* e) { log.push_back("double " + n(e)); });
    c.onElementSwipe.Add([this, n](InteractiveElement* e, engine::Vector3 p) {
      log.push_back("swipe " + n(e));
      swipePoint = p;
    });
    c.onElementAssist.Add(
        [this, n](InteractiveElement* a, InteractiveElement* b) { log.push_back("assist " + n(a) + " " + n(b)); });
    c.onElementSelectionCancel.Add([this, n](InteractiveElement* e) { log.push_back("cancel " + n(e)); });
    c.onSelectionCancel.Add([this](InteractiveElementsController*) { log.push_back("cancelAll"); });
    c.onTap.Add([this](engine::Vector3 p) {
      log.push_back("groundTap");
      tapPoint = p;
    });
  }
  std::string Take() {
    std::string s;
    for (const std::string& l : log) s += (s.empty() ? "" : ", ") + l;
    log.clear();
    moves = elementMoves = 0;
    zoom = 0;
    return s;
  }
  std::vector<std::string> log;
  int moves = 0, elementMoves = 0;
  float zoom = 0;
  engine::Vector3 tapPoint, swipePoint;

 private:
  std::function<std::string(InteractiveElement*)> name_;
};

}  // namespace gestures
