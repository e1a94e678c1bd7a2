/*
 * Collects raw touch, mouse and key events as they arrive and turns them into a steady picture
 * once per frame. The Inject functions only record, and BeginFrame does the work: it steps the
 * fingers, lets the first one drive the left mouse button, then derives presses and releases.
 * Queries for touches, buttons, keys and axes read the result of the last BeginFrame, so answers
 * do not change within a frame. Touch events may wait for later frames, while mouse and key queues
 * are emptied each time.
 */
#include "engine/app/input.h"

#include <algorithm>
#include <array>
#include <deque>

namespace engine {
namespace {

enum class RawKind { Down, Move, Up, Cancel };
struct RawTouch {
  RawKind kind;
  Vector2 position;
  float pressure;
};

// A finger's raw events wait here in order; position and pressure hold what has been taken from
// the queue so far.
struct Finger {
  int id = 0;
  std::deque<RawTouch> pending;
  Vector2 position;
  float pressure = 1;
  // Time since the last report that was not Stationary.
  float sinceChange = 0;
  bool down = false;      // Began has been reported
  bool finished = false;  // Ended or Canceled reported this frame; removed next frame
};

struct MouseEvent {
  int button;
  bool down;
};

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct State {
  std::vector<Finger> fingers;
  std::vector<Touch> touches;
  std::vector<MouseEvent> mouseEvents;
  std::vector<std::pair<KeyCode, bool>> keyEvents;
  // The first follows events as they come, the second is the copy queries see, and the third is
  // the base for the next delta.
  Vector2 mouse, mouseReported, mouseAtLastFrame;
  Vector2 mouseDelta, wheelPending, wheel;
  // The physical array is the state after the last event. The held array can also be true for a
  // press that was already released within the frame.
  std::array<bool, kButtons> held{}, pressed{}, released{}, physical{};
  std::array<bool, kKeys> keyHeld{}, keyPressed{}, keyReleased{}, keyPhysical{};
  bool simulateMouse = true;
  int mouseFinger = -1;  // the finger that drives button 0
};

State& S() {
  static State s;
  return s;
}

// A finger that has finished is not reused, so an id that lands again at once gets a fresh entry.
// The reference may dangle after the next call, as adding a finger can move the vector.
Finger& FingerFor(int id) {
  auto& f = S().fingers;
  for (auto& x : f)
    if (x.id == id && !x.finished) return x;
  f.push_back(Finger{});
  f.back().id = id;
  return f.back();
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }
bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }

// Gives one finger its phase for this frame, leaving later events for later frames.
bool StepFinger(Finger& f, float dt, Touch& out) {
  Vector2 start = f.position;
  bool moved = false;
  TouchPhase phase = TouchPhase::Stationary;
  bool report = f.down;
  while (!f.pending.empty()) {
    RawTouch e = f.pending.front();
    if (!f.down) {
      f.pending.pop_front();
      if (e.kind != RawKind::Down) continue;  // stray events for a finger never seen landing
      f.down = true;
      f.position = start = e.position;
      f.pressure = e.pressure;
      phase = TouchPhase::Began;
      report = true;
      // Landing ends the step, leaving later events queued. Down, a real Move and Up arriving
      // together are reported as Began, Moved and Ended over three frames.
      break;
    }
    if (e.kind == RawKind::Move) {
      f.pending.pop_front();
      if (!(e.position == f.position)) moved = true;
      f.position = e.position;
      f.pressure = e.pressure;
      // Successive moves merge into a single report with the last position.
      continue;
    }
    if (e.kind == RawKind::Down) {  // a repeated landing reads as a move
      f.pending.pop_front();
      if (!(e.position == f.position)) moved = true;
      f.position = e.position;
      continue;
    }
    if (moved) break;  // the lift waits a frame so the move shows
    f.pending.pop_front();
    if (e.kind == RawKind::Up) f.position = e.position;
    phase = e.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    f.finished = true;
    break;
  }
  if (!report) return false;
  if (phase == TouchPhase::Stationary && moved) phase = TouchPhase::Moved;
  // Still frames add up: with dt 0.02, two Stationary frames after Began report 0.02 and 0.04, and
  // a move in the next reports 0.06 and starts the count again.
  f.sinceChange += dt;
  out.fingerId = f.id;
  out.position = f.position;
  out.deltaPosition = phase == TouchPhase::Began ? Vector2{} : f.position - start;
  out.deltaTime = phase == TouchPhase::Began ? 0.0f : f.sinceChange;
  out.phase = phase;
  out.pressure = f.pressure;
  if (phase != TouchPhase::Stationary) f.sinceChange = 0;
  return true;
}

}  // namespace

namespace Input {

int touchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range yields a shared empty touch. Other references point into the list that
// BeginFrame rebuilds, so they must not be kept across frames.
const Touch& GetTouch(int index) {
  static const Touch none{};
  if (index < 0 || index >= touchCount()) return none;
  return S().touches[static_cast<size_t>(index)];
}
const std::vector<Touch>& touches() { return S().touches; }
bool GetMouseButtonDown(int b) { return ValidButton(b) && S().pressed[static_cast<size_t>(b)]; }
bool GetMouseButton(int b) { return ValidButton(b) && S().held[static_cast<size_t>(b)]; }
bool GetMouseButtonUp(int b) { return ValidButton(b) && S().released[static_cast<size_t>(b)]; }
Vector3 mousePosition() { return Vector3(S().mouseReported); }
float GetAxisRaw(std::string_view name) {
  if (name == "Mouse X") return S().mouseDelta.x;
  if (name == "Mouse Y") return S().mouseDelta.y;
  if (name == "Mouse ScrollWheel") return S().wheel.y;
  return 0.0f;
}
float GetAxis(std::string_view name) { return GetAxisRaw(name); }
Vector2 mouseScrollDelta() { return S().wheel; }
bool GetKeyDown(KeyCode k) { return ValidKey(k) && S().keyPressed[static_cast<size_t>(k)]; }
bool GetKey(KeyCode k) { return ValidKey(k) && S().keyHeld[static_cast<size_t>(k)]; }
bool GetKeyUp(KeyCode k) { return ValidKey(k) && S().keyReleased[static_cast<size_t>(k)]; }
bool simulateMouseWithTouches() { return S().simulateMouse; }
void SetSimulateMouseWithTouches(bool on) { S().simulateMouse = on; }

void InjectTouchDown(int id, Vector2 p, float pressure) {
  FingerFor(id).pending.push_back({RawKind::Down, p, pressure});
}
void InjectTouchMove(int id, Vector2 p, float pressure) {
  FingerFor(id).pending.push_back({RawKind::Move, p, pressure});
}
void InjectTouchUp(int id, Vector2 p) { FingerFor(id).pending.push_back({RawKind::Up, p, 0}); }
void InjectTouchCancel(int id) {
  Finger& f = FingerFor(id);
  f.pending.push_back({RawKind::Cancel, f.position, 0});
}
void InjectMouseButton(int button, bool down, bool fromTouch) {
  // Mouse events the platform makes from touches are dropped, because BeginFrame produces its own
  // and a tap would otherwise count twice.
  if (fromTouch || !ValidButton(button)) return;
  S().mouseEvents.push_back({button, down});
}
void InjectMouseMove(Vector2 p, bool fromTouch) {
  if (!fromTouch) S().mouse = p;
}
void InjectWheel(Vector2 steps) { S().wheelPending += steps; }
void InjectKey(KeyCode k, bool down) {
  if (ValidKey(k)) S().keyEvents.push_back({k, down});
}

void BeginFrame(float dt) {
  State& s = S();
  // Finished fingers stay through the frame that reported their end and go before the next step,
  // so the end is reported once.
  std::erase_if(s.fingers, [](const Finger& f) { return f.finished; });
  s.touches.clear();
  for (Finger& f : s.fingers) {
    Touch t;
    if (StepFinger(f, dt, t)) s.touches.push_back(t);
  }
  // Removes entries created by stray events with no landing, which would otherwise pile up.
  std::erase_if(s.fingers, [](const Finger& f) { return !f.down && f.pending.empty(); });

  // The first finger stands in for the left button, once: platform copies of it were dropped.
  if (s.simulateMouse) {
    for (const Touch& t : s.touches) {
      // The role is taken only on landing and kept until that finger ends, so a second finger
      // never takes over the pointer midway.
      if (s.mouseFinger < 0 && t.phase == TouchPhase::Began) s.mouseFinger = t.fingerId;
      if (t.fingerId != s.mouseFinger) continue;
      s.mouse = t.position;
      if (t.phase == TouchPhase::Began) s.mouseEvents.push_back({0, true});
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        s.mouseEvents.push_back({0, false});
        s.mouseFinger = -1;
      }
    }
  }

  s.pressed.fill(false);
  s.released.fill(false);
  for (const MouseEvent& e : s.mouseEvents) {
    auto b = static_cast<size_t>(e.button);
    // Only a change counts, so repeated down events for a button already held give no new press.
    if (e.down && !s.physical[b]) s.pressed[b] = true;
    if (!e.down && s.physical[b]) s.released[b] = true;
    s.physical[b] = e.down;
  }
  s.mouseEvents.clear();
  // A click that goes down and up within one frame leaves physical false, yet pressed keeps held
  // true for that frame, so code polling the held state still sees it.
  for (size_t b = 0; b < kButtons; ++b) s.held[b] = s.physical[b] || s.pressed[b];

  s.keyPressed.fill(false);
  s.keyReleased.fill(false);
  for (auto [k, down] : s.keyEvents) {
    auto i = static_cast<size_t>(k);
    if (down && !s.keyPhysical[i]) s.keyPressed[i] = true;
    if (!down && s.keyPhysical[i]) s.keyReleased[i] = true;
    s.keyPhysical[i] = down;
  }
  s.keyEvents.clear();
  for (size_t k = 0; k < kKeys; ++k) s.keyHeld[k] = s.keyPhysical[k] || s.keyPressed[k];

  // Taken after the touch step, so movement of the driving finger is included.
  s.mouseDelta = s.mouse - s.mouseAtLastFrame;
  s.mouseAtLastFrame = s.mouse;
  s.mouseReported = s.mouse;
  s.wheel = s.wheelPending;
  s.wheelPending = {};
}

void Reset() {
  // The simulation switch is a setting and not input, so it survives while all queues, fingers and
  // held states are cleared.
  bool sim = S().simulateMouse;
  S() = State{};
  S().simulateMouse = sim;
}

}  // namespace Input
}  // namespace engine
