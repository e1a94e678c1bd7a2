// Vectors, quaternions and matrices in the game's conventions:
// a left-handed world, x right, y up, z forward; Euler angles in degrees,
// applied Z, then X, then Y. Only the renderer converts to OpenGL.
// The storage is plain floats; glm does the heavier algebra in math.cpp.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Interpolates with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
/// Nearest integer with halves to even.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline float Round(float v) { return std::nearbyint(v); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
/// Moves current toward target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
/// Wraps t into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
/// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
/// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector2&) const = default;
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  /// Unit vector; a (near-)zero vector gives zero.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector3&) const = default;
  explicit operator Vector2() const { return {x, y}; }
  /// JSON form: {"x", "y", "z"}.
  template <class V> void Fields(V& v) { v("x", x); v("y", y); v("z", z); }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  /// Unit vector; a (near-)zero vector gives zero.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  void Normalize() { *this = normalized(); }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static float SqrDistance(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
  /// Moves current toward target by at most maxDistance, never past it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
  /// Unsigned angle between two vectors in degrees; 0 when either is zero.
  static float Angle(Vector3 from, Vector3 to);
  /// Spherical interpolation: the direction turns by angle, the length changes linearly. t clamped.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr bool operator==(const Vector4&) const = default;
};

/// Linear RGBA colour, components in [0, 1].
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

/// Rotation as a unit quaternion (x, y, z, w).
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quaternion&) const = default;

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  /// The rotation as Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  /// Rotation by z degrees about z, then x about x, then y about y (all about world axes).
  static Quaternion Euler(float ex, float ey, float ez);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Rotation whose +z points along forward and whose +y leans toward up.
  /// A zero forward gives identity; forward parallel to up picks a sensible right axis.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static float Angle(Quaternion a, Quaternion b);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

/// Column-major 4x4 matrix; m[c][r].
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
  static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
  /// Perspective projection of a camera looking along +z into GL clip space.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  /// Orthographic projection, halfHeight is the camera's size.
  static Matrix4x4 Ortho(float halfHeight, float aspect, float nearZ, float farZ);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  Vector3 MultiplyPoint(Vector3 p) const;        // with the projective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;     // affine only
  Vector3 MultiplyVector(Vector3 v) const;
  Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
  float operator()(int row, int col) const { return m[col][row]; }
  float& operator()(int row, int col) { return m[col][row]; }
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // normalised by the constructor
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Screen or texture rectangle.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const Rect&) const = default;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

/// Axis-aligned box.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Bounds() = default;
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 lo, Vector3 hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }
  void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  /// Distance along the ray to the box, or false when the ray misses it.
  bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
};

/// Critically damped smoothing toward target (no overshoot, no speed limit).
/// velocity is kept by the caller between calls; smoothTime is floored at 1e-4;
/// dt <= 0 leaves current and velocity as they are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt);

std::string ToString(Vector3 v);

}  // namespace engine
