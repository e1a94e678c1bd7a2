/*
 * Stateless arithmetic on numbers and vectors, plus a small curve class. The interpolations hold
 * their rate to 0..1, except the curve's, and the range tests compare squares so that no root is
 * taken. The ray overloads solve for the line's parameter on one axis and then fill in the others.
 * Vector text goes out and comes back through the same separator constant.
 */
#include "foundation/Utils.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/random.h"

using engine::Vector2;
using engine::Vector3;

// The absolute value keeps the length positive when min and max are authored in reverse.
float Utils::FloatRange::length() const { return std::fabs(max - min); }
float Utils::FloatRange::random() const { return random(engine::Random::Shared()); }
float Utils::FloatRange::random(engine::RandomGenerator& generator) const { return generator.Range(min, max); }
float Utils::FloatRange::Lerp(float t) const { return min + (max - min) * engine::Mathf::Clamp01(t); }

int Utils::IntRange::Lerp(float t) const {
  float v = static_cast<float>(min) + static_cast<float>(max - min) * engine::Mathf::Clamp01(t);
  // With min 0, max 5 and t 0.5, v is 2.5 and the result 2; with max 7 it is 3.5 and the result 4.
  return static_cast<int>(std::nearbyint(v));
}

bool Utils::IsRangeLow(Vector3 p0, Vector3 p1, float range) {
  float dx = p0.x - p1.x, dz = p0.z - p1.z;
  return dx * dx + dz * dz < range * range;
}
bool Utils::IsRangeHigh(Vector3 p0, Vector3 p1, float range) { return !IsRangeLow(p0, p1, range); }
bool Utils::IsDistanceLow(Vector3 p0, Vector3 p1, float distance) {
  return (p0 - p1).sqrMagnitude() < distance * distance;
}
bool Utils::IsDistanceHigh(Vector3 p0, Vector3 p1, float distance) { return !IsDistanceLow(p0, p1, distance); }
bool Utils::IsQuadRangeLow(Vector3 p0, Vector3 p1, float range) {
  return std::fabs(p0.x - p1.x) < range && std::fabs(p0.z - p1.z) < range;
}

// Halves go up on both sides of zero: 2.5 gives 3 and -1.5 gives -1.
int Utils::RoundToInt(float x) { return static_cast<int>(x + 0.5f); }

float Utils::Lerp(float from, float to, float rate) {
  if (rate < 0) return from;
  if (rate > 1) return to;
  return from + (to - from) * rate;
}

Vector3 Utils::Vector3Lerp(Vector3 a, Vector3 b, float rate) {
  if (rate < 0) return a;
  if (rate > 1) return b;
  return a + (b - a) * rate;
}

Vector2 Utils::Vector2Lerp(Vector2 a, Vector2 b, float rate) {
  if (rate < 0) return a;
  if (rate > 1) return b;
  return a + (b - a) * rate;
}

float Utils::NoiseFilter(float value, float ratio) {
  // With ratio 10, 1.37 becomes 13.7, then 13, then 1.3. The ratio must not be 0, and value *
  // ratio must fit an int.
  return static_cast<float>(static_cast<int>(value * ratio)) / ratio;
}

Vector3 Utils::NoiseFilter(Vector3 v, float ratio) {
  return {NoiseFilter(v.x, ratio), NoiseFilter(v.y, ratio), NoiseFilter(v.z, ratio)};
}

Vector3 Utils::CutWithMask(Vector3 vector, Vector3 mask) {
  Vector3 r;
  // Truncation means a mask of 0.5 keeps the component, while 1 or -1 clears it.
  for (int i = 0; i < 3; ++i) r[i] = static_cast<int>(mask[i]) != 0 ? 0.0f : vector[i];
  return r;
}

Vector3 Utils::GetPointOnRay(Vector3 origin, Vector3 direction, float height) {
  // The number of direction lengths to the plane: from y = 10 with direction.y = -2 to height 0, k
  // is 5. It is negative when the plane lies behind the origin, so the point may too.
  float k = (height - origin.y) / direction.y;
  return {origin.x + direction.x * k, height, origin.z + direction.z * k};
}

Vector3 Utils::GetPointOnRay(const engine::Ray& ray, float height) {
  return GetPointOnRay(ray.origin, ray.direction, height);
}

Vector3 Utils::GetPointOnRay(Vector3 origin, Vector3 direction, Vector3 point, Vector3 normal) {
  // z is the fallback, taken also when x and y tie; direction must not be 0 on the chosen axis.
  int axis = 2;
  if (normal.x > normal.y && normal.x > normal.z)
    axis = 0;
  else if (normal.y > normal.x && normal.y > normal.z)
    axis = 1;
  float k = (point[axis] - origin[axis]) / direction[axis];
  Vector3 r = origin + direction * k;
  // Written back exactly, so that rounding in the multiplication cannot leave the point slightly
  // off the plane.
  r[axis] = point[axis];
  return r;
}

Vector3 Utils::ParseVector3(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Empty pieces are kept, so "1,,2" has three parts and fails on the middle one, while "1,2,3,"
  // has four and fails the count.
  for (;;) {
    size_t comma = text.find(VECTOR_COMPONENTS_SEPARATOR, start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 3) return Vector3::zero();
  Vector3 r;
  for (int i = 0; i < 3; ++i) {
    std::string_view p = parts[static_cast<size_t>(i)];
    while (!p.empty() && std::isspace(static_cast<unsigned char>(p.front()))) p.remove_prefix(1);
    while (!p.empty() && std::isspace(static_cast<unsigned char>(p.back()))) p.remove_suffix(1);
    // from_chars does not accept a leading plus sign.
    if (!p.empty() && p.front() == '+') p.remove_prefix(1);
    float v = 0;
    auto res = std::from_chars(p.data(), p.data() + p.size(), v);
    // The pointer check refuses trailing characters, as in "1.5x", which from_chars alone would
    // read as 1.5.
    if (res.ec != std::errc() || res.ptr != p.data() + p.size()) return Vector3::zero();
    r[i] = v;
  }
  return r;
}

std::string Utils::Vector3ToString(Vector3 v) {
  std::string out;
  for (int i = 0; i < 3; ++i) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back to the same float,
    // and its decimal point is a dot in every locale, so it cannot be taken for the separator.
    auto res = std::to_chars(buf, buf + sizeof buf, v[i]);
    if (i) out += VECTOR_COMPONENTS_SEPARATOR;
    out.append(buf, res.ptr);
  }
  return out;
}

void QuadBez::Init(Vector3 p0, Vector3 p1, Vector3 p2) {
  point0 = p0;
  point1 = p1;
  point2 = p2;
  length = (point0 - point1).magnitude() + (point1 - point2).magnitude();
}

Vector3 QuadBez::Interp(float t) const {
  float u = 1 - t;
  // The three weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
  return point0 * (u * u) + point1 * (2 * u * t) + point2 * (t * t);
}
