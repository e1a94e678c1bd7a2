// Moving animations: marks at most once a frame, legs settling to a rest
// phase, footprints only when asked for, and aircraft that hold still while hidden.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "presentation/MechMovingAnimation.h"
#include "support/effects_library.h"

using engine::Quaternion;
using engine::Vector3;
using EffectType = EffectsLibrary::EffectType;

namespace {

struct MovingFixture : ::testing::Test {
  engine::World world;
  // Created before any platform, so that the lookup in an animation's Start finds it.
  EffectsLibrary* library = testing_effects::MakeLibrary(world);
  // Marks are counted as live particles. The tests run no further frame of this world between
  // emitting and counting, so the number is what UpdateAnimation left.
  int Count(EffectType t) const { return library->emitter(t)->particleCount(); }
  /// A frame after the settings runs the animation's Start (its library lookup and swing set-up).
  template <class T>
  T* Make() {
    return world.CreateObject("Platform")->AddComponent<T>();
  }
};

TEST_F(MovingFixture, ATrackedPlatformLeavesOneSetOfMarksAFrameAndNoneWhenHidden) {
  auto* a = Make<DefaultMovingAnimation>();
  a->tracksEffect = true;
  a->points = {{-0.4f, 0, 0}, {0.4f, 0, 0}};
  world.Frame(0.01f);
  // Called at the origin after Start has run; the moves below are measured from here.
  a->Init();
  a->SetPosition({0, 0, 0.1f});
  a->UpdateAnimation(0.03f, true);
  EXPECT_EQ(Count(EffectType::Track), 0) << "0.1 is within tracksDistance";
  a->SetPosition({0, 0, 0.5f});
  a->UpdateAnimation(0.03f, true);
  // The platform has two points, so one set is two marks, however far beyond tracksDistance the
  // move went.
  EXPECT_EQ(Count(EffectType::Track), 2) << "one set of marks, not four";
  // A mark lies at its point carried along by the platform: (-0.4, 0, 0) moved by 0.5 in z.
  EXPECT_EQ(library->emitter(EffectType::Track)->particles()[0].position, Vector3(-0.4f, 0, 0.5f));
  a->SetPosition({0, 0, 1.5f});
  // This move of 1.0 is longer than the one that left marks, so only the visibility flag can hold
  // the count at 2.
  a->UpdateAnimation(0.03f, false);
  EXPECT_EQ(Count(EffectType::Track), 2) << "a hidden platform leaves nothing";

  // Without a library in the scene it emits into nothing.
  engine::World bare;
  // A move of 3 would leave a mark if there were a library; here it is enough that the calls get
  // through with none found.
  auto* alone = bare.CreateObject("Platform")->AddComponent<DefaultMovingAnimation>();
  alone->tracksEffect = true;
  alone->points = {{0, 0, 0}};
  bare.Frame(0.01f);
  alone->Init();
  alone->SetPosition({0, 0, 3});
  alone->UpdateAnimation(0.03f, true);
}

TEST_F(MovingFixture, LegsStoppingPastHalfACycleWalkBackToItAndSnapToRest) {
  auto* a = Make<LegsPlatfromAnimation>();
  auto* left = world.CreateObject("LeftLeg", &a->transform());
  auto* right = world.CreateObject("RightLeg", &a->transform());
  a->leftLegTransform = &left->transform();
  a->rightLegTransform = &right->transform();
  // A straight line, so the pose follows the phase evenly and each phase has its own pose.
  a->animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  a->animationSpeed = 1;
  a->legAnimationAngle = {30, 0, 0};
  world.Frame(0.01f);
  a->Init();
  // Walking: 0.6 of a cycle.
  for (int i = 0; i < 6; ++i) {
    a->SetPosition({0, 0, 0.1f * static_cast<float>(i + 1)});
    a->UpdateAnimation(0.1f, true);
  }
  // Six calls of 0.1 each, which puts the phase past the half and so on the side from which the
  // legs walk back.
  EXPECT_NEAR(a->animationProgress(), 0.6f, 1e-4f);
  EXPECT_GT(Quaternion::Angle(left->transform().localRotation(), right->transform().localRotation()), 1.0f)
      << "the legs swing apart";
  EXPECT_EQ(Count(EffectType::FootTrack), 0) << "no footprints without tracksEffect";

  // Standing: from 0.6 back down to 0.5, then 0.
  a->UpdateAnimation(0.05f, true);
  // The position has not changed since the last call, and that is what counts as standing. The
  // phase falls by the time passed: 0.6 - 0.05 = 0.55, still above the half.
  EXPECT_NEAR(a->animationProgress(), 0.55f, 1e-4f);
  // 0.55 - 0.06 would be 0.49. Crossing 0.5 ends the walk back, and the phase goes to 0 at once,
  // hence the exact comparison.
  a->UpdateAnimation(0.06f, true);
  EXPECT_EQ(a->animationProgress(), 0.0f);
  // At phase 0 the left leg stands at the full legAnimationAngle, not at the identity.
  EXPECT_NEAR(Quaternion::Angle(left->transform().localRotation(), Quaternion::Euler({30, 0, 0})), 0, 0.01f)
      << "the pose of phase 0";
  a->UpdateAnimation(0.05f, true);
  EXPECT_EQ(a->animationProgress(), 0.0f) << "at rest it stays";
}

TEST_F(MovingFixture, FeetLeaveTheirPrintsInTurnWhileWalking) {
  auto* a = Make<LegsPlatfromAnimation>();
  a->tracksEffect = true;
  a->trackSize = 0.7f;
  a->tracksDistance = 0.2f;
  // The sign of x tells afterwards which foot made a print.
  a->trackPoints = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
  a->animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  world.Frame(0.01f);
  a->Init();
  for (int i = 1; i <= 3; ++i) {
    // Each move of 0.3 exceeds tracksDistance, so each call is due a print.
    a->SetPosition({0, 0, 0.3f * static_cast<float>(i)});
    a->UpdateAnimation(0.03f, true);
  }
  const auto& prints = library->emitter(EffectType::FootTrack)->particles();
  // Three moves give three prints, not six: a single foot prints each time. The check must also
  // stop the test here, since the prints are indexed below.
  ASSERT_EQ(prints.size(), 3u);
  EXPECT_EQ(prints[0].position.x, -0.5f);
  EXPECT_EQ(prints[1].position.x, 0.5f);
  EXPECT_EQ(prints[2].position.x, -0.5f);
  EXPECT_FLOAT_EQ(prints[1].size, 0.7f);
}

TEST_F(MovingFixture, AHiddenAircraftKeepsItsTiltAndItsEnginesStand) {
  auto* a = Make<AirPlatformAnimation>();
  auto* model = world.CreateObject("Model", &a->transform());
  auto* engine0 = world.CreateObject("Engine0", &model->transform());
  a->modelTransform = &model->transform();
  a->engineTransfroms = {&engine0->transform()};
  a->Init();
  // Three seconds at 2 units a second, long enough for the eased tilt to come within half a degree
  // of its 15.
  for (int i = 1; i <= 30; ++i) {
    a->SetPosition({0, 0, 0.2f * static_cast<float>(i)});
    a->UpdateAnimation(0.1f, true);
  }
  const Quaternion tilt = model->transform().localRotation();
  EXPECT_NEAR(Quaternion::Angle(tilt, Quaternion::identity()), 15, 0.5f) << "tilted forward by pitchAngle";
  EXPECT_GT(model->transform().forward().y, -1.0f);
  EXPECT_LT(model->transform().forward().y, 0.0f) << "the nose dips";
  const Quaternion spin = engine0->transform().localRotation();

  // A jump from 6 to 20. Taken as flight it would act on the tilt, so the exact comparisons below
  // show that hidden updates leave both rotations alone.
  a->SetPosition({0, 0, 20});
  a->UpdateAnimation(0.1f, false);
  a->UpdateAnimation(0.1f, false);
  EXPECT_EQ(model->transform().localRotation(), tilt);
  EXPECT_EQ(engine0->transform().localRotation(), spin);

  // Visible and standing again: the tilt eases back towards level.
  a->UpdateAnimation(0.1f, true);
  a->UpdateAnimation(0.1f, true);
  // Two updates bring 15 degrees below 8. The jump made while hidden must not be counted as speed
  // now, or the model would be tilted for flight again.
  EXPECT_LT(Quaternion::Angle(model->transform().localRotation(), Quaternion::identity()), 8.0f);
  // The engines turn whenever the aircraft is visible, standing or not.
  EXPECT_NE(engine0->transform().localRotation(), spin);
}

}  // namespace
