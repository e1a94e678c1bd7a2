// The battle camera under the player's fingers and the mouse, headless on a
// generated map at 1280 x 720.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/prefs.h"
#include "tests/player/battlefield_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gestures::Driver;
using gestures::Mode;
using playertest::Battlefield;

/// A listener in front of the battlefield that takes every touch, as a button does.
class Blocker : public UIElement, public UIEventListener {
 public:
  int order() const override { return depth(); }
  bool Contains(const engine::Ray&) override { return true; }
  bool SetEvent(UITouch) override { return true; }
};

class CameraTest : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(field.ok);
    field.camera->SetZoom(0);
    field.camera->SetPosition(field.Middle());
    driver.Wait(0.5f);
  }
  Vector3 rig() const { return field.camera->position(); }

  Battlefield field;
  Driver driver{field.battle.world, GetParam()};
  const Vector2 center = Driver::Center();
};

TEST_P(CameraTest, TheGroundFollowsTheFingerAtZoomZeroAndThreeTimesFasterAtZoomOne) {
  for (float zoom : {0.0f, 1.0f}) {
    SCOPED_TRACE(zoom);
    field.camera->SetZoom(zoom);
    field.camera->SetPosition(field.Middle());
    const float ratio = field.camera->scaleRatio();
    EXPECT_FLOAT_EQ(ratio, 2 * (zoom == 0 ? 20.0f : 30.0f) / 720);
    const Vector3 start = rig();
    const Vector3 under = field.Ground(center);
    driver.Drag(center, center + Vector2{90, 45}, 5, 60);  // rests before the lift: no glide
    const Vector3 moved = rig() - start;
    const float factor = zoom == 0 ? 1.0f : 3.0f;
    EXPECT_NEAR(moved.x, -90 * ratio * factor, 1e-3f);
    EXPECT_NEAR(moved.z, -45 * ratio * factor, 1e-3f);
    EXPECT_NEAR(moved.y, 0, 1e-6f);
    if (zoom == 0) {
      // Across the screen the point under the finger stays under it.
      EXPECT_NEAR(field.Ground(center + Vector2{90, 0}).x, under.x, 0.05f);
    }
  }
}

TEST_P(CameraTest, APanStopsAtTheBorderPerAxisAndReportsTheRequestedMove) {
  CameraBorder* border = field.camera->cameraBorder();
  ASSERT_NE(border, nullptr);
  const float n = static_cast<float>(field.map->data().size);
  EXPECT_EQ(border->width, n);
  EXPECT_EQ(border->height, n);
  field.camera->SetPosition({n - 0.5f, 0, n / 2});
  Vector3 reported;
  field.camera->onPositionUpdated.Add([&](DynamicCamera*, Vector3 d) { reported += d; });
  const Vector3 start = rig();
  driver.Drag(center, center + Vector2{-180, -90}, 6, 60);  // the ground to the left and down: the rig right and up
  EXPECT_FLOAT_EQ(rig().x, n);
  EXPECT_NEAR(rig().z - start.z, 90 * field.camera->scaleRatio(), 1e-3f);
  // A pan asks for a point it has clamped already; a direct move reports what it asked for.
  EXPECT_NEAR(reported.x, 0.5f, 1e-3f);
  reported = {};
  field.camera->SetPosition(rig() + Vector3{7, 0, 0});
  EXPECT_FLOAT_EQ(rig().x, n);
  EXPECT_NEAR(reported.x, 7, 1e-3f) << "the requested, not the clamped, move";
}

TEST_P(CameraTest, AGlideNeedsAFastLastStepAndASmoothMoveBeatsIt) {
  // A slow drag: every step is below 0.1 world units, so the lift leaves the rig where it is.
  driver.Drag(center, center + Vector2{40, 0}, 40, 0);
  Vector3 before = rig();
  EXPECT_LE(field.camera->acceleration().magnitude(), 0.1f);
  driver.Wait(1);
  EXPECT_FALSE(field.camera->kineticMotion());
  EXPECT_EQ(rig(), before);

  // A fling glides on after the lift and comes to rest.
  driver.Fling(center, center + Vector2{-200, 0}, 4);
  EXPECT_TRUE(field.camera->kineticMotion());
  before = rig();
  driver.Wait(0.2f);
  const float glided = rig().x - before.x;
  EXPECT_GT(glided, 0.5f);
  driver.Wait(3);
  const Vector3 rest = rig();
  driver.Wait(0.5f);
  EXPECT_NEAR((rig() - rest).magnitude(), 0, 1e-3f);

  // A smooth move from the minimap during a glide wins, and holds until the next touch.
  driver.Fling(center, center + Vector2{200, 0}, 4);
  const Vector3 goal = field.Middle() + Vector3{5, 0, -5};
  field.camera->MoveTo(goal, true);
  driver.Wait(1);
  EXPECT_NEAR((rig() - goal).magnitude(), 0, 0.01f);
  EXPECT_TRUE(field.camera->animatedMovement());
  driver.Tap(center + Vector2{0, 100});
  EXPECT_FALSE(field.camera->animatedMovement());
  EXPECT_FALSE(field.camera->kineticMotion());
}

TEST_P(CameraTest, PinchAndWheelClampTheSizeStoreTheRawValueAndTheNextBattleStartsClamped) {
  field.camera->SetZoom(0.5f);
  driver.Pinch(center, 100, 100 + 80 * 8);  // far apart: closer than the nearest zoom
  EXPECT_FLOAT_EQ(field.camera->gameCamera->orthographicSize, 20);
  EXPECT_EQ(field.camera->zoom(), 0);
  const float stored = engine::Prefs::GetFloat(DynamicCamera::ZOOM, 0.5f);
  EXPECT_LT(stored, 0) << "stored as asked";

  driver.Pinch(center, 100 + 80 * 8, 100);  // together: farther than the farthest
  EXPECT_FLOAT_EQ(field.camera->gameCamera->orthographicSize, 30);
  EXPECT_GT(engine::Prefs::GetFloat(DynamicCamera::ZOOM, 0.5f), 1);

  // The next battle reads the raw value and clamps it.
  const float raw = engine::Prefs::GetFloat(DynamicCamera::ZOOM, 0.5f);
  field.camera->Init(field.picker, field.Middle(), {64, 64});
  EXPECT_EQ(field.camera->zoom(), 1);
  EXPECT_FLOAT_EQ(field.camera->gameCamera->orthographicSize, 30);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(DynamicCamera::ZOOM, 0.5f), raw);
}

INSTANTIATE_TEST_SUITE_P(ByTouchAndMouse, CameraTest, ::testing::Values(Mode::Touch, Mode::Mouse),
                         [](const auto& param) { return std::string(gestures::ModeName(param.param)); });

TEST(CameraWheelTest, OneStepAwayZoomsInByAFixedSpreadAndAButtonKeepsTheWheel) {
  Battlefield field;
  ASSERT_TRUE(field.ok);
  Driver driver(field.battle.world, Mode::Mouse);
  field.camera->SetZoom(0.5f);
  const float ratio = field.camera->scaleRatio();
  driver.Scroll(Driver::Center(), 1);
  EXPECT_NEAR(field.camera->zoom(), 0.5f - ratio * InteractiveElementsController::WHEEL_SPREAD * 0.25f, 1e-5f);
  // Over a listener in front of the battlefield the wheel does nothing.
  engine::GameObject* o = field.battle.world.CreateObject("Button", &UIManager::current()->transform());
  o->SetLayer(UIElement::UI_LAYER);
  o->AddComponent<Blocker>();
  const float zoom = field.camera->zoom();
  driver.Scroll(Driver::Center(), -3);
  EXPECT_EQ(field.camera->zoom(), zoom);
}

TEST(CameraFaultsTest, AScreenWithoutHeightNeverLosesTheRigAndAResizeRederivesTheRatios) {
  Battlefield field;
  ASSERT_TRUE(field.ok);
  Driver driver(field.battle.world, Mode::Touch);
  field.camera->SetZoom(0);
  field.camera->SetPosition(field.Middle());
  const float ratio = field.camera->scaleRatio();
  const float tap = field.picker->maxTapDelta();

  engine::Screen::SetSize(1280, 1440);
  EXPECT_FLOAT_EQ(field.camera->scaleRatio(), ratio / 2);
  EXPECT_FLOAT_EQ(field.picker->maxTapDelta(), tap * 2);

  engine::Screen::SetSize(1280, 0);
  EXPECT_TRUE(std::isfinite(field.camera->scaleRatio()));
  EXPECT_TRUE(std::isfinite(field.picker->maxTapDelta()));
  field.camera->OnTouchMoved({}, {0, 3});
  const Vector3 p = field.camera->position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  engine::Screen::SetSize(1280, 720);
  EXPECT_FLOAT_EQ(field.camera->scaleRatio(), ratio);
}

TEST(CameraRigTest, EveryScreenRayMeetsTheGroundWithinReachAtEveryZoomAndCorner) {
  Battlefield field(2);
  ASSERT_TRUE(field.ok);
  const float n = static_cast<float>(field.map->data().size);
  for (float zoom : {0.0f, 1.0f})
    for (Vector3 at : {Vector3{0, 0, 0}, Vector3{n, 0, n}, Vector3{0, 0, n}, Vector3{n, 0, 0}, field.Middle()}) {
      field.camera->SetZoom(zoom);
      field.camera->SetPosition(at);
      for (Vector2 px : {Vector2{0, 0}, Vector2{1279, 0}, Vector2{0, 719}, Vector2{1279, 719}, Driver::Center()}) {
        Vector3 hit;
        EXPECT_TRUE(field.picker->Raycast(px, &hit)) << zoom << " " << engine::ToString(at) << " " << px.x << "," << px.y;
      }
      // The rig's point is the view's centre.
      const Vector3 centre = field.camera->gameCamera->WorldToScreenPoint(field.camera->position());
      EXPECT_NEAR(centre.x, 640, 0.5f);
      EXPECT_NEAR(centre.y, 360, 0.5f);
    }
}

TEST(CameraRigTest, TheSpectatorsStartDrawsAFactionWithoutTouchingTheBattle) {
  // Two set-ups of one seed: the drawn start may differ, the battle may not.
  auto run = [](uint32_t visualSeed, Vector3* rigAt) {
    engine::Random::Visual().InitState(visualSeed);
    Battlefield field;
    *rigAt = field.camera->position();
    field.battle.Run(2);
    return engine::Random::Shared().Range(0, 1 << 30);
  };
  Vector3 a, b;
  const int first = run(1, &a);
  bool differs = false;
  for (uint32_t seed = 2; seed < 12 && !differs; ++seed) {
    Vector3 other;
    EXPECT_EQ(run(seed, &other), first);
    differs = (other - a).magnitude() > 1;
    b = other;
  }
  EXPECT_TRUE(differs) << "every draw started over the same faction";
  (void)b;
}

}  // namespace
