// The one shared random generator (xoshiro128**), seedable so that a seed
// decides a whole battle. Presentation draws from Random::Visual() so that a
// drawn battle and a headless one stay the same battle.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0x1234567u) { InitState(seed); }
  void InitState(uint32_t seed);
  uint32_t NextU32();
  /// Uniform integer in [min, max); min when min >= max.
  int Range(int min, int max);
  /// Uniform float in [min, max], both ends included (either order).
  float Range(float min, float max);
  /// Uniform in [0, 1], both ends included.
  float value();
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  Quaternion rotation();
  /// Maps 32 random bits onto [0, 1]: the top 24 bits over 2^24 - 1 steps, so both ends occur.
  static float ToUnit(uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

 private:
  uint32_t s_[4];
};

namespace Random {
/// The simulation's generator.
RandomGenerator& Shared();
/// The presentation's generator (effects, debris, sounds).
RandomGenerator& Visual();
inline void InitState(uint32_t seed) { Shared().InitState(seed); }
inline int Range(int min, int max) { return Shared().Range(min, max); }
inline float Range(float min, float max) { return Shared().Range(min, max); }
inline float value() { return Shared().value(); }
inline Vector2 insideUnitCircle() { return Shared().insideUnitCircle(); }
inline Vector3 insideUnitSphere() { return Shared().insideUnitSphere(); }
inline Vector3 onUnitSphere() { return Shared().onUnitSphere(); }
}  // namespace Random

}  // namespace engine
