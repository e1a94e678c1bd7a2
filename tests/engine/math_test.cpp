// The maths conventions game code is written in: left-handed, y up, z forward,
// Euler angles in degrees applied Z, then X, then Y.
#include <gtest/gtest.h>

#include "engine/core/math.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}

void ExpectSameRotation(Quaternion a, Quaternion b) { EXPECT_LT(Quaternion::Angle(a, b), 0.01f); }

TEST(Math, SingleAxisRotationsFollowTheLeftHandedConvention) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());   // yaw right
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());    // pitch down
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());        // roll
}

TEST(Math, EulerAppliesZThenXThenY) {
  // X before Y: right stays right under X, then yaw takes it to back.
  ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::right(), Vector3::back());
  // Z before X: right rolls to up, then pitch takes up to forward.
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward());
}

TEST(Math, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3{30, 45, 60}, Vector3{0, 270, 0}, Vector3{350, 10, 5}, Vector3{90, 30, 0}}) {
    Quaternion q = Quaternion::Euler(e);
    ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q);
  }
  ExpectNear(Quaternion::Euler(30, 45, 60).eulerAngles(), {30, 45, 60}, 1e-3f);
}

TEST(Math, LookRotation) {
  ExpectSameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0));
  ExpectSameRotation(Quaternion::LookRotation({0, 0, -5}), Quaternion::Euler(0, 180, 0));
  ExpectSameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0));
  // Straight up: forward points up and the right axis stays world right.
  Quaternion up = Quaternion::LookRotation(Vector3::up());
  ExpectNear(up * Vector3::forward(), Vector3::up());
  ExpectNear(up * Vector3::right(), Vector3::right());
  // A zero direction leaves the identity rather than NaNs.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Math, Slerp) {
  ExpectSameRotation(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f),
                     Quaternion::Euler(0, 45, 0));
  // Vectors: the angle is interpolated spherically, the length linearly.
  ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f), {1.0606602f, 0, 1.0606602f});
  ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 2}, 2.0f), {0, 0, 2});
}

TEST(Math, SmoothDampMatchesTheCriticallyDampedStep) {
  // omega = 2, x = 0.2, e = 1 / (1 + x + 0.48x^2 + 0.235x^3) = 0.8189468
  float v = 0;
  float out = SmoothDamp(0.0f, 10.0f, v, 1.0f, 0.1f);
  EXPECT_NEAR(out, 0.172638f, 1e-4);
  EXPECT_NEAR(v, 3.275787f, 1e-4);

  // dt 0: no movement and no NaN.
  float v0 = 2.0f;
  EXPECT_EQ(SmoothDamp(5.0f, 5.0f, v0, 0.3f, 0.0f), 5.0f);
  EXPECT_EQ(v0, 2.0f);

  // Never passes the target, even with a tiny smoothing time (floored at 1e-4).
  float x = 0, vx = 0;
  for (int i = 0; i < 200; ++i) {
    x = SmoothDamp(x, 1.0f, vx, 0.0f, 1.0f / 30.0f);
    ASSERT_LE(x, 1.0f);
    ASSERT_FALSE(std::isnan(x));
  }
  EXPECT_EQ(x, 1.0f);

  Vector3 p{0, 0, 0}, pv{};
  for (int i = 0; i < 300; ++i) {
    p = SmoothDamp(p, Vector3{3, 0, 4}, pv, 0.2f, 1.0f / 30.0f);
    ASSERT_LE(p.magnitude(), 5.0f + 1e-4f);
  }
  ExpectNear(p, {3, 0, 4}, 1e-3f);
}

TEST(Math, NormalisingZeroGivesZeroAndDivisionKeepsInfinities) {
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
  volatile float zero = 0.0f;
  EXPECT_TRUE(std::isinf(1.0f / zero));
}

TEST(Math, RoundingHalvesToEvenAndSmallHelpers) {
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-0.5f), 0);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.5f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4});
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
}

TEST(Math, MatricesAndBounds) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  ExpectNear(m.inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});
  Bounds b({0, 0, 0}, {2, 2, 2});
  float d = 0;
  EXPECT_TRUE(b.IntersectRay(Ray({0, 0, -5}, {0, 0, 1}), &d));
  EXPECT_NEAR(d, 4.0f, 1e-5);
  EXPECT_FALSE(b.IntersectRay(Ray({2, 0, -5}, {0, 0, 1})));
}

}  // namespace
