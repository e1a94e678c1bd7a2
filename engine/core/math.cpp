/*
 * Does the longer vector, quaternion and matrix work, either with direct formulas or by copying
 * the plain-float types into glm and the result back. Rotations build on one another: AngleAxis
 * makes a half-angle quaternion, Euler chains three of them, and RotateTowards measures with Angle
 * before it calls Slerp. Several functions test for near-zero lengths first, so that a missing
 * direction yields a defined result instead of NaN. No state is held here; SmoothDamp keeps its
 * velocity in the caller's variable.
 */
#include "engine/core/math.h"

#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace engine {
namespace {

// glm's constructor takes w first, while Quaternion stores it last.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// Both types index column first, so elements copy across without a transpose.
glm::mat4 ToGlm(const Matrix4x4& m) {
  glm::mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) r[c][k] = m.m[c][k];
  return r;
}
Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) r.m[c][k] = g[c][k];
  return r;
}

// Quaternion of an orthonormal basis given as the images of x, y and z.
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
  // glm::mat3 fills column by column, so each axis becomes a column. The axes must satisfy x cross
  // y = z, or the matrix is a mirror image that no quaternion can express.
  glm::mat3 m(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z);
  return FromGlm(glm::normalize(glm::quat_cast(m)));
}

float NormalizeDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 rounds to exactly 360.0f; this brings it back to 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

}  // namespace

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 d = target - current;
  float len = d.magnitude();
  // The zero test still matters when maxDistance is negative, as it prevents a division by zero
  // below.
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  // A near-zero vector has no direction to turn, so the components are blended instead.
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 da = a / la, db = b / lb;
  float angle = std::acos(Mathf::Clamp(Dot(da, db), -1.0f, 1.0f));
  float length = la + (lb - la) * t;
  if (angle < 1e-6f) return LerpUnclamped(da, db, t).normalized() * length;
  Vector3 axis = Cross(da, db);
  if (axis.sqrMagnitude() < 1e-12f) {  // opposite: turn about any perpendicular axis
    axis = Cross(da, Vector3::up());
    if (axis.sqrMagnitude() < 1e-12f) axis = Cross(da, Vector3::right());
  }
  // From (2,0,0) to (0,4,0) at t = 0.5, the direction turns 45 degrees about z and the length is
  // 3, giving about (2.12, 2.12, 0).
  Vector3 dir = Quaternion::AngleAxis(angle * t * Mathf::Rad2Deg, axis) * da;
  return dir * length;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) {
  float sq = n.sqrMagnitude();
  if (sq < 1e-15f) return v;
  // Dividing by the squared length means n need not be a unit vector: v = (1,3,0) with n = (0,2,0)
  // loses 6/4 of n and becomes (1,0,0).
  return v - n * (Dot(v, n) / sq);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}

Quaternion Quaternion::operator*(Quaternion o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector3 Quaternion::operator*(Vector3 v) const {
  glm::vec3 r = ToGlm(*this) * glm::vec3(v.x, v.y, v.z);
  return {r.x, r.y, r.z};
}

Quaternion Quaternion::normalized() const {
  float n = std::sqrt(Dot(*this, *this));
  if (n < 1e-12f) return identity();
  return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 a = axis.normalized();
  if (a == Vector3::zero()) return identity();
  // A quaternion holds half the angle, so 90 degrees about y is about (0, 0.707, 0, 0.707).
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // Z first, then X, then Y, about the world axes: q = qy * qx * qz.
  return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  // R = Ry * Rx * Rz; m[row][col] below.
  Vector3 c0 = *this * Vector3::right(), c1 = *this * Vector3::up(), c2 = *this * Vector3::forward();
  // In this order m12 is -sin(x), m02/m22 is tan(y) and m10/m11 is tan(z).
  float m12 = c2.y, m02 = c2.x, m22 = c2.z, m10 = c0.y, m11 = c1.y, m00 = c0.x, m20 = c0.z;
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  // Within about 0.26 degrees of straight up or down, y and z turn about the same axis and cannot
  // be told apart. The whole turn is then given to y, with z set to 0.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  return {NormalizeDegrees(ex * Mathf::Rad2Deg), NormalizeDegrees(ey * Mathf::Rad2Deg),
          NormalizeDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 z = forward.normalized();
  if (z == Vector3::zero()) return identity();
  Vector3 x = Vector3::Cross(up, z);
  if (x.sqrMagnitude() < 1e-10f) {
    // Looking straight along up: keep world right as the right axis where possible.
    Vector3 candidate = Vector3::right();
    // Removing the part along z leaves a vector perpendicular to it. Looking straight up therefore
    // gives right = (1,0,0) and +y = (0,0,-1).
    x = candidate - z * Vector3::Dot(candidate, z);
    if (x.sqrMagnitude() < 1e-10f) x = Vector3::forward() - z * Vector3::Dot(Vector3::forward(), z);
  }
  x = x.normalized();
  // z and x are perpendicular unit vectors, so y needs no normalising.
  Vector3 y = Vector3::Cross(z, x);
  return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite vectors the cross product vanishes and fixes no axis, so any perpendicular one
  // serves for the half turn.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product and 1 + d are the half-angle sine and cosine under a common factor, which
  // normalising removes. At 90 degrees both have size 1 and become 0.707.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return FromGlm(glm::normalize(glm::slerp(ToGlm(a), ToGlm(b), t)));
}

// Blends components and renormalises: the same arc as Slerp, but not at constant speed.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The dot product is the cosine of half the angle, and its sign carries no meaning. Differences
  // below about 0.16 degrees come out as 0, on which RotateTowards snaps to its target.
  float d = std::fmin(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 0.0f) return to;
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  // The columns are the rotated axes times their scale, so a point is scaled, then rotated, then
  // moved.
  Vector3 x = r * Vector3::right() * s.x, y = r * Vector3::up() * s.y, z = r * Vector3::forward() * s.z;
  Matrix4x4 o;
  o.m[0][0] = x.x; o.m[0][1] = x.y; o.m[0][2] = x.z; o.m[0][3] = 0;
  o.m[1][0] = y.x; o.m[1][1] = y.y; o.m[1][2] = y.z; o.m[1][3] = 0;
  o.m[2][0] = z.x; o.m[2][1] = z.y; o.m[2][2] = z.z; o.m[2][3] = 0;
  o.m[3][0] = t.x; o.m[3][1] = t.y; o.m[3][2] = t.z; o.m[3][3] = 1;
  return o;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
  // Camera space looks along +z (left-handed); GL clip space wants -z, hence the LH variant.
  return FromGlm(glm::perspectiveLH_NO(fovYDegrees * Mathf::Deg2Rad, aspect, nearZ, farZ));
}

Matrix4x4 Matrix4x4::Ortho(float halfHeight, float aspect, float nearZ, float farZ) {
  float hw = halfHeight * aspect;
  return FromGlm(glm::orthoLH_NO(-hw, hw, -halfHeight, halfHeight, nearZ, farZ));
}

// The right-hand matrix acts on a vector first.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector4 Matrix4x4::operator*(Vector4 v) const {
  glm::vec4 r = ToGlm(*this) * glm::vec4(v.x, v.y, v.z, v.w);
  return {r.x, r.y, r.z, r.w};
}

Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  // A zero w would divide to infinity; the undivided point is returned instead.
  float w = r.w != 0.0f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

// Skips the bottom row, which suits TRS matrices but gives wrong points for a perspective one.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, since a direction has no position; scale still applies.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
  Vector3 lo = min(), hi = max();
  // The interval of the ray inside the box, narrowed by one pair of faces per axis. From z = -5
  // along +z, a box reaching from -1 to 1 leaves 4 to 6, so the distance is 4.
  float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i], d = ray.direction[i];
    // A ray parallel to these faces is between them along its whole length or not at all.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[i] || o > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - o) / d, t2 = (hi[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::fmax(tmin, t1);
    tmax = std::fmin(tmax, t2);
    if (tmin > tmax) return false;
  }
  // The box lies wholly behind the origin. An origin inside the box has a negative tmin and
  // reports 0.
  if (tmax < 0) return false;
  if (distance) *distance = tmin >= 0 ? tmin : 0.0f;
  return true;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (!(dt > 0.0f)) return current;
  smoothTime = std::fmax(1e-4f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715 = 0.368.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  // Must be computed before velocity is overwritten. From 0 toward 10 at rest, with smoothTime 0.2
  // and dt 0.1, temp is -10, velocity becomes 36.8 and output 2.63.
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  if ((target - current > 0.0f) == (output > target)) {  // never pass the target
    output = target;
    velocity = 0.0f;
  }
  return output;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
  if (!(dt > 0.0f)) return current;
  smoothTime = std::fmax(1e-4f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * e;
  Vector3 output = target + (change + temp) * e;
  // Overshoot is judged along the line to the target, not per axis, so sideways motion does not
  // trigger the snap.
  if (Vector3::Dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = Vector3::zero();
  }
  return output;
}

std::string ToString(Vector3 v) {
  char buf[96];
  // snprintf cuts off the text of huge components instead of overrunning the buffer.
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buf;
}

}  // namespace engine
