// Keyframe curves evaluated by time (Hermite between keys, clamped outside).
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);

  /// The value at time; before the first key its value, after the last key its value; 0 with no keys.
  float Evaluate(float time) const;
  void AddKey(Keyframe k);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
