// Shared helpers: range and distance tests, clamped interpolation, rounding,
// ray-plane intersections and the text form of vectors.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class RandomGenerator;
}

class Utils {
 public:
  static constexpr char VECTOR_COMPONENTS_SEPARATOR = ',';

  /// An authored {min, max} float setting.
  struct FloatRange {
    float min = 0;
    float max = 0;
    float length() const;
    /// Uniform in [min, max], both ends included, from the shared generator.
    float random() const;
    /// The same draw from the given generator (presentation passes Random::Visual()).
    float random(engine::RandomGenerator& generator) const;
    float Lerp(float t) const;
    template <class V> void Fields(V& v) { v("min", min); v("max", max); }
  };

  /// An authored {min, max} integer setting.
  struct IntRange {
    int min = 0;
    int max = 0;
    /// Interpolated and rounded to the nearest integer, halves to even.
    int Lerp(float t) const;
    template <class V> void Fields(V& v) { v("min", min); v("max", max); }
  };

  // Ground-plane range tests ignore height; distance tests are 3D. Low is strictly
  // less, High is at least: each High is the exact complement of its Low.
  static bool IsRangeLow(engine::Vector3 p0, engine::Vector3 p1, float range);
  static bool IsRangeHigh(engine::Vector3 p0, engine::Vector3 p1, float range);
  static bool IsDistanceLow(engine::Vector3 p0, engine::Vector3 p1, float distance);
  static bool IsDistanceHigh(engine::Vector3 p0, engine::Vector3 p1, float distance);
  /// |dx| < range and |dz| < range.
  static bool IsQuadRangeLow(engine::Vector3 p0, engine::Vector3 p1, float range);

  /// x + 0.5 truncated toward zero (so -0.7 gives 0).
  static int RoundToInt(float x);
  static float Lerp(float from, float to, float rate);
  static engine::Vector3 Vector3Lerp(engine::Vector3 a, engine::Vector3 b, float rate);
  static engine::Vector2 Vector2Lerp(engine::Vector2 a, engine::Vector2 b, float rate);
  /// The value cut to steps of 1 / ratio (toward zero).
  static float NoiseFilter(float value, float ratio);
  static engine::Vector3 NoiseFilter(engine::Vector3 value, float ratio);
  /// Zeroes each component whose mask component, truncated, is not 0.
  static engine::Vector3 CutWithMask(engine::Vector3 vector, engine::Vector3 mask);

  /// Where the line through origin along direction meets the plane y = height.
  /// A horizontal direction has no such point: callers check direction.y first.
  static engine::Vector3 GetPointOnRay(engine::Vector3 origin, engine::Vector3 direction, float height);
  static engine::Vector3 GetPointOnRay(const engine::Ray& ray, float height);
  /// Meets the axis-aligned plane through point picked by normal's largest (signed) component.
  static engine::Vector3 GetPointOnRay(engine::Vector3 origin, engine::Vector3 direction, engine::Vector3 point,
                                       engine::Vector3 normal);

  /// "x,y,z" read as three decimal numbers; anything else gives the zero vector.
  static engine::Vector3 ParseVector3(std::string_view text);
  static std::string Vector3ToString(engine::Vector3 vector);
};

/// A quadratic Bezier curve (the flight path of rockets).
class QuadBez {
 public:
  engine::Vector3 point0, point1, point2;
  /// The control polygon's length, an upper bound of the curve's; may also be set.
  float length = 0;

  QuadBez() { Init({}, {}, {}); }
  QuadBez(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2) { Init(p0, p1, p2); }
  void Init(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2);
  /// The point at t; t is not clamped.
  engine::Vector3 Interp(float t) const;
};
