// Clips of transform tracks over named children, with named events, played on
// scaled time by an Animator, and the animator's bool parameters that start
// clips when they change ("Move" on, the walk; off, the idle).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

/// Curves of one child's local pose; a curve without keys leaves its value alone.
struct TransformTrack {
  /// The name of a child anywhere under the animator's object, the first found depth first ("" for the object itself).
  std::string path;
  AnimationCurve positionX, positionY, positionZ;
  /// Euler angles in degrees, applied Z, X, then Y.
  AnimationCurve rotationX, rotationY, rotationZ;
  AnimationCurve scaleX, scaleY, scaleZ;
};

struct AnimationEvent {
  float time = 0;
  std::string name;
};

struct AnimationClip {
  std::string name;
  /// Seconds; a clip of length 0 ends at its first step.
  float length = 1;
  /// Wraps at the end instead of holding the last frame.
  bool loop = false;
  std::vector<TransformTrack> tracks;
  std::vector<AnimationEvent> events;
};

/// Plays one clip at a time on its object's children. Advances in its frame
/// update by the scaled frame step times speed, so a paused game holds it.
/// Each event fires once when its time is crossed (one at 0 fires on the first
/// step, one at the length when the end is reached), in time order; a looping
/// clip fires its events again on every lap.
class Animator : public Component {
 public:
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  float speed = 1;
  /// Raised with each event's name as it fires.
  Event<const std::string&> onEvent;

  /// A bool parameter turning to value starts the clip of that name.
  struct Transition {
    std::string parameter;
    bool value = true;
    std::string clip;
  };
  std::vector<Transition> transitions;

  /// Starts the clip from its first frame (sampled at once); false when there is none by that name.
  bool Play(const std::string& clip);
  void Stop();
  bool isPlaying() const { return playing_; }
  /// The clip playing or last played; null before the first Play.
  const AnimationClip* current() const { return current_; }
  /// Seconds into the current clip.
  float time() const { return time_; }

  void SetBool(const std::string& name, bool value);
  /// False for a parameter never set.
  bool GetBool(const std::string& name) const;

  /// Moves the clip on by dt seconds (the update calls it with the scaled frame step x speed).
  void Advance(float dt);

 protected:
  void Update() override;

 private:
  void Sample(float t);
  void FireEvents(float from, float to, bool includeFrom);
  const AnimationClip* Find(const std::string& name) const;

  const AnimationClip* current_ = nullptr;
  std::vector<Transform*> bound_;  // one per track of current_
  float time_ = 0;
  bool playing_ = false;
  bool fresh_ = false;  // nothing has advanced since Play: an event at 0 is still due
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace engine
