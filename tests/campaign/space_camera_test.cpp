// The space camera rig: viewpoint turns and their callbacks, the drag held to
// the border, the glide after release, targeting, and the screen's scale.
#include <gtest/gtest.h>

#include "campaign/SpaceCamera.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

struct Rig {
  engine::World world;
  SpaceCamera* rig = nullptr;
  engine::Camera* camera = nullptr;
  const int width = engine::Screen::width(), height = engine::Screen::height();
  explicit Rig(float animationTime = 1.0f) {
    world.headlessFrameTime = 0.1f;
    engine::Screen::SetSize(800, 400);
    engine::GameObject* o = world.CreateObject("Space Camera");
    rig = o->AddComponent<SpaceCamera>();
    engine::GameObject* c = world.CreateObject("Camera", &o->transform());
    camera = c->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;  // 20 units over 400 pixels: 0.05 a pixel
    rig->spaceCamera = camera;
    rig->animationTime = animationTime;
    rig->damping = 1;
    rig->smoothTime = 0.1f;
    rig->SetBorder({-5, 5, 10, 10});  // x in [-5, 5], y in [-5, 5]
    world.Frame();
  }
  ~Rig() { engine::Screen::SetSize(width, height); }
  Vector3 at() const { return camera->transform().localPosition(); }
};

TEST(SpaceCameraTest, ATurnEndsOnItsViewpointAndRunsItsCallbackOnce) {
  Rig r(1.0f);
  const Quaternion end = Quaternion::Euler(0, 90, 0);
  int calls = 0;
  r.rig->Rotate(end, [&] { ++calls; });
  // A second's turn at 0.1 s a frame: under way after nine frames, over at the tenth.
  r.world.RunFrames(9);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(r.rig->turning());
  EXPECT_GT(Quaternion::Angle(r.rig->rotation(), end), 0.01f);
  r.world.RunFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_LT(Quaternion::Angle(r.rig->rotation(), end), 0.01f);
  r.world.RunFrames(20);
  EXPECT_EQ(calls, 1);
}

TEST(SpaceCameraTest, ATurnOfNoTimeEndsAtOnceWithItsCallback) {
  Rig r(0.0f);
  const Quaternion end = Quaternion::Euler(0, 90, 0);
  int calls = 0;
  r.rig->Rotate(end, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(r.rig->turning());
  EXPECT_LT(Quaternion::Angle(r.rig->rotation(), end), 0.01f);
  r.world.RunFrames(5);
  EXPECT_EQ(calls, 1);
}

TEST(SpaceCameraTest, ACallbackMayStartTheNextTurn) {
  Rig r(0.5f);
  int second = 0;
  r.rig->Rotate(Quaternion::Euler(0, 90, 0), [&] { r.rig->Rotate(Quaternion::Euler(0, 0, 0), [&] { ++second; }); });
  r.world.RunFrames(20);
  EXPECT_EQ(second, 1);
  EXPECT_LT(Quaternion::Angle(r.rig->rotation(), Quaternion::identity()), 0.01f);
}

TEST(SpaceCameraTest, ADragStopsAtTheBorderAndTheGlideAfterReleaseMayPassIt) {
  Rig r;
  // 80 pixels are 4 units; the second step meets the border at 5.
  r.rig->Move({80, 0, 0});
  EXPECT_NEAR(r.at().x, 4, 1e-4f);
  r.rig->Move({80, 0, 0});
  EXPECT_NEAR(r.at().x, 5, 1e-4f);
  EXPECT_NEAR(r.rig->targetPoint().x, 5, 1e-4f);
  r.rig->Move({0, -400, 0});
  EXPECT_NEAR(r.at().y, -5, 1e-4f);
  // Released at once: the glide goes on by the last step, beyond the border.
  r.rig->Move({80, 0, 0});
  r.rig->Motion();
  EXPECT_NEAR(r.rig->targetPoint().x, 9, 1e-4f);
  r.world.RunFrames(50);
  EXPECT_NEAR(r.at().x, 9, 1e-2f);
  EXPECT_FLOAT_EQ(r.rig->acceleration().magnitude(), 0);
}

TEST(SpaceCameraTest, DampingShortensTheGlideBeforeRelease) {
  Rig r;
  r.rig->Move({40, 0, 0});  // 2 units
  r.world.Frame();          // 0.1 s at a loss of 1 a second: 1.9 left
  r.rig->Motion();
  EXPECT_NEAR(r.rig->targetPoint().x, 2 + 1.9f, 1e-3f);
  r.rig->Stop();
  EXPECT_EQ(r.rig->targetPoint(), r.at());
  EXPECT_FLOAT_EQ(r.rig->acceleration().magnitude(), 0);
}

TEST(SpaceCameraTest, TargetingPutsThePointAtTheCentreOffsetUnclamped) {
  Rig r;
  r.rig->SetCenterOffset({1, 2, 7});
  r.rig->SetTarget({20, 3, 4}, false);
  EXPECT_NEAR(r.at().x, 19, 1e-4f);
  EXPECT_NEAR(r.at().y, 1, 1e-4f);
  EXPECT_FLOAT_EQ(r.at().z, 0);
  r.rig->SetTarget({0, 0, 0}, true);
  EXPECT_NEAR(r.at().x, 19, 1e-4f);
  r.world.RunFrames(40);
  EXPECT_NEAR(r.at().x, -1, 1e-2f);
  // The border is moved along by the centre offset.
  EXPECT_NEAR(r.rig->CheckPoint({-100, 100, 3}).x, -6, 1e-4f);
  EXPECT_EQ(r.rig->CheckPoint({100, 100, 3}), (Vector3{4, 5, 0}));
}

TEST(SpaceCameraTest, TheScaleFollowsTheScreen) {
  Rig r;
  EXPECT_FLOAT_EQ(r.rig->scaleRatio(), 0.05f);
  engine::Screen::SetSize(800, 200);
  EXPECT_FLOAT_EQ(r.rig->scaleRatio(), 0.1f);
  r.rig->Move({20, 0, 0});
  EXPECT_NEAR(r.at().x, 2, 1e-4f);
}

TEST(SpaceCameraTest, TheCampaignReachesTheRigThroughItsSpace) {
  Rig r(0.2f);
  SpaceCameraSpace space;
  space.camera = r.rig;
  space.viewpoints = {Quaternion::identity(), Quaternion::Euler(0, 90, 0)};
  int done = 0;
  space.SetViewpoint(1, [&] { ++done; });
  EXPECT_EQ(done, 0);
  r.world.RunFrames(5);
  EXPECT_EQ(done, 1);
  space.SetViewpoint(0, nullptr);
  EXPECT_LT(Quaternion::Angle(r.rig->rotation(), Quaternion::identity()), 0.01f);
  space.SetViewpoint(7, [&] { ++done; });
  EXPECT_EQ(done, 2);
}

}  // namespace
