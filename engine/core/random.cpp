/*
 * Expands one 32-bit seed into four state words and derives integers, floats, vectors and
 * rotations from them, each through NextU32. Every draw advances that state, so adding, dropping
 * or reordering a call changes the results that follow. The two static generators are built on
 * first use and keep separate sequences.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix(uint32_t& state) {
  uint32_t z = (state += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}
}  // namespace

void RandomGenerator::InitState(uint32_t seed) {
  uint32_t st = seed;
  for (auto& s : s_) s = SplitMix(st);
  // The step only shifts, rotates and xors, so an all-zero state would return zero forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomGenerator::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int RandomGenerator::Range(int min, int max) {
  if (min >= max) return min;
  // Widened before subtracting, because max - min can overflow an int. For Range(10, 20) the span
  // is 10; a draw of 0x80000000 gives 10 * 2^31 >> 32 = 5, so the result is 15.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift keeps the draw unbiased enough for game ranges and free of division.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(r));
}

float RandomGenerator::value() { return ToUnit(NextU32()); }

float RandomGenerator::Range(float min, float max) {
  float t = value();
  float v = min + (max - min) * t;
  // Guard rounding at the ends so the result stays inside [min, max].
  float lo = min < max ? min : max, hi = min < max ? max : min;
  return v < lo ? lo : (v > hi ? hi : v);
}

Vector2 RandomGenerator::insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomGenerator::insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomGenerator::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float sq = p.sqrMagnitude();
    // Redraws points too near the centre to give a reliable direction.
    if (sq > 1e-6f) return p / std::sqrt(sq);
  }
}

Quaternion RandomGenerator::rotation() {
  return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

RandomGenerator& Random::Shared() {
  static RandomGenerator g;
  return g;
}

RandomGenerator& Random::Visual() {
  static RandomGenerator g(0xBADC0DEu);
  return g;
}

}  // namespace engine
