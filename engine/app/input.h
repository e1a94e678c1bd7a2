// Per-frame input: touches, mouse, wheel and keys, in screen pixels with the
// origin at the bottom left.
//
// The platform layer (or a test) pushes raw events through the Inject calls at
// any time; Input::BeginFrame turns what arrived since the previous frame into
// this frame's state. Each finger reports one phase per frame: Began on the
// frame it lands, Moved when it moved, Stationary on every other held frame,
// then Ended or Canceled once. Events that would give a finger a second phase in
// one frame wait for the next frame, so a tap that lands and lifts between two
// frames still shows Began and then Ended.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the finger's previous frame, pixels
  float deltaTime = 0;    // seconds since the finger's last reported change
  TouchPhase phase = TouchPhase::Began;
  float pressure = 1;
};

/// The keys the game reads; Escape is the back key on a desktop.
enum class KeyCode { None = 0, Escape, Return, Space, Backspace, Tab, Count };

namespace Input {
// --- reading, for game code ---
int touchCount();
/// An index outside [0, touchCount) reads as a default touch.
const Touch& GetTouch(int index);
const std::vector<Touch>& touches();
/// Pressed this frame (0 left, 1 right, 2 middle).
bool GetMouseButtonDown(int button);
/// Held this frame, the pressing frame included.
bool GetMouseButton(int button);
/// Released this frame.
bool GetMouseButtonUp(int button);
/// Pixels, origin bottom left; z is 0.
Vector3 mousePosition();
/// "Mouse X" and "Mouse Y": the mouse movement this frame in pixels; anything else is 0.
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
/// Wheel steps this frame; y > 0 rolls away from the user.
Vector2 mouseScrollDelta();
bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
bool GetKeyUp(KeyCode key);
/// Whether the first finger also drives mouse button 0 (on, as on phones).
bool simulateMouseWithTouches();
void SetSimulateMouseWithTouches(bool on);

// --- feeding, for the platform layer and tests ---
void InjectTouchDown(int fingerId, Vector2 position, float pressure = 1);
void InjectTouchMove(int fingerId, Vector2 position, float pressure = 1);
void InjectTouchUp(int fingerId, Vector2 position);
void InjectTouchCancel(int fingerId);
/// fromTouch marks mouse events the platform made out of a touch: they are dropped,
/// because the touch itself already drives the mouse.
void InjectMouseButton(int button, bool down, bool fromTouch = false);
void InjectMouseMove(Vector2 position, bool fromTouch = false);
void InjectWheel(Vector2 steps);
void InjectKey(KeyCode key, bool down);

/// Builds this frame's state from the events since the last call; dt is the frame's
/// unscaled step in seconds.
void BeginFrame(float dt);
/// Forgets every event, touch, button and key (between tests, on focus loss).
void Reset();
}  // namespace Input

}  // namespace engine
