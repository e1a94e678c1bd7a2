/*
 * Pins down the exact edges of the small maths helpers: strict range tests, clamped interpolation,
 * several kinds of rounding, points on rays, vectors as text and a quadratic curve. The cases are
 * independent and share no state. Most inputs are chosen so that the answer can be worked out by
 * hand, often right at a boundary where a change of comparison or rounding would show.
 */
#include <gtest/gtest.h>

#include "foundation/Utils.h"

using engine::Vector3;

namespace {

TEST(Utils, RangeTestsIgnoreHeightAndHighIsTheComplementOfLow) {
  // The edge point forms a 3-4-5 triangle, so its distance is exactly 5 and tests the boundary
  // without rounding error.
  Vector3 a{0, 0, 0}, above{0, 50, 0}, edge{3, 0, 4};
  EXPECT_TRUE(Utils::IsRangeLow(a, above, 0.01f));
  EXPECT_FALSE(Utils::IsDistanceLow(a, above, 10));
  EXPECT_TRUE(Utils::IsDistanceLow(a, above, 50.5f));
  EXPECT_FALSE(Utils::IsRangeLow(a, edge, 5));  // exactly at the range
  EXPECT_TRUE(Utils::IsRangeHigh(a, edge, 5));
  EXPECT_FALSE(Utils::IsDistanceLow(a, edge, 5));
  EXPECT_TRUE(Utils::IsDistanceHigh(a, edge, 5));
  // Each ground axis is compared on its own: (2.9, -2.9) is about 4.1 away, yet lies inside the
  // square of half-side 3.
  EXPECT_TRUE(Utils::IsQuadRangeLow(a, {2.9f, 9, -2.9f}, 3));
  EXPECT_FALSE(Utils::IsQuadRangeLow(a, {3, 0, 0}, 3));
}

TEST(Utils, ClampedInterpolationAndRounding) {
  EXPECT_EQ(Utils::Lerp(2, 4, -1), 2);
  EXPECT_EQ(Utils::Lerp(2, 4, 1.5f), 4);
  EXPECT_EQ(Utils::Lerp(2, 4, 0.25f), 2.5f);
  EXPECT_EQ(Utils::Vector3Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vector3(1, 2, 3));
  // Both results fit adding a half and cutting toward zero: -0.7 becomes -0.2 and then 0, while
  // 2.5 becomes 3.
  EXPECT_EQ(Utils::RoundToInt(-0.7f), 0);
  EXPECT_EQ(Utils::RoundToInt(2.5f), 3);
  EXPECT_FLOAT_EQ(Utils::NoiseFilter(1.2345f, 100), 1.23f);
  EXPECT_FLOAT_EQ(Utils::NoiseFilter(-1.2345f, 10), -1.2f);
  // A component is dropped when its mask is 1.5 and kept when it is 0 or 0.9.
  EXPECT_EQ(Utils::CutWithMask({1, 2, 3}, {0, 1.5f, 0.9f}), Vector3(1, 0, 3));

  Utils::IntRange r{1, 2};
  EXPECT_EQ(r.Lerp(0.5f), 2);  // 1.5 rounds to even
  // 2.5 also goes to the even 2 here, where Utils::RoundToInt gives 3.
  EXPECT_EQ((Utils::IntRange{0, 5}).Lerp(0.5f), 2);
  EXPECT_EQ((Utils::IntRange{0, 5}).Lerp(7), 5);
  // A reversed range is allowed: its length is still positive, and Lerp starts from the first
  // bound.
  Utils::FloatRange f{3, 1};
  EXPECT_EQ(f.length(), 2);
  EXPECT_EQ(f.Lerp(-1), 3);
  for (int i = 0; i < 100; ++i) {
    float v = f.random();
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
  }
}

TEST(Utils, PointOnRay) {
  // The direction is not normalised: falling 10 at 1 per step takes 10 steps, which gives x = 10
  // and z = 20.
  EXPECT_EQ(Utils::GetPointOnRay({0, 10, 0}, {1, -1, 2}, 0), Vector3(10, 0, 20));
  EXPECT_EQ(Utils::GetPointOnRay(engine::Ray({0, 10, 0}, {0, -1, 0}), 2), Vector3(0, 2, 0));
  Vector3 o{0, 10, -10}, d{0, -1, 1};
  EXPECT_EQ(Utils::GetPointOnRay(o, d, {0, 4, 0}, {0, 1, 0}), Vector3(0, 4, -4));  // plane y = 4
  EXPECT_EQ(Utils::GetPointOnRay(o, d, {0, 0, 3}, {0, 0, 0}), Vector3(0, -3, 3));  // ties pick z
  // The normal picks the plane x = 2, reached from -5 after 7 steps, hence z = 7.
  EXPECT_EQ(Utils::GetPointOnRay({-5, 0, 0}, {1, 0, 1}, {2, 0, 0}, {1, 0, 0}), Vector3(2, 0, 7));
  // Signed comparison: a normal pointing down the y axis does not pick the y plane.
  EXPECT_EQ(Utils::GetPointOnRay(o, d, {0, 4, 3}, {0, -1, 0}).z, 3);
}

TEST(Utils, VectorText) {
  EXPECT_EQ(Utils::ParseVector3("1,2.5,-3"), Vector3(1, 2.5f, -3));
  EXPECT_EQ(Utils::ParseVector3(" 1, 2 ,3"), Vector3(1, 2, 3));
  for (const char* bad : {"1,2", "1,2,3,4", "", "a,b,c", "1,,3"}) EXPECT_EQ(Utils::ParseVector3(bad), Vector3()) << bad;
  EXPECT_EQ(Utils::Vector3ToString({1, 2.5f, 3}), "1,2.5,3");
  // Compared exactly, so the text has to keep enough digits to restore each float.
  EXPECT_EQ(Utils::ParseVector3(Utils::Vector3ToString({0.1f, -7.25f, 1e6f})), Vector3(0.1f, -7.25f, 1e6f));
}

TEST(QuadBez, ControlPolygonLengthAndInterpolation) {
  // The length is that of the two control legs, 1 + 1, not of the curve itself.
  QuadBez q({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
  EXPECT_FLOAT_EQ(q.length, 2);
  // The weights at the middle are 0.25, 0.5 and 0.25, so x = 0.5 + 0.25 and y = 0.25.
  EXPECT_EQ(q.Interp(0.5f), Vector3(0.75f, 0.25f, 0));
  EXPECT_EQ(q.Interp(0), Vector3(0, 0, 0));
  EXPECT_EQ(q.Interp(1), Vector3(1, 1, 0));
  EXPECT_EQ(QuadBez().length, 0);
}

}  // namespace
