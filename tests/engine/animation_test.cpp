// The clip player: tracks sampled over named children, events once each in
// time order, held while paused, again on every lap of a loop, and bool
// parameters that start clips.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/animation.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

struct AnimatorFixture : ::testing::Test {
  World world;
  GameObject* root = world.CreateObject("Crate");
  Transform* lid = &world.CreateObject("Lid", &world.CreateObject("View", &root->transform())->transform())->transform();
  Animator* animator = root->AddComponent<Animator>();
  std::vector<std::string> fired;

  void SetUp() override {
    auto open = std::make_shared<AnimationClip>();
    open->name = "Open";
    open->length = 1;
    TransformTrack t;
    t.path = "Lid";
    t.positionY = AnimationCurve::Linear(0, 0, 1, 2);
    t.rotationX = AnimationCurve::Linear(0, 0, 1, 90);
    open->tracks.push_back(t);
    // Authored out of order; they fire in time order.
    open->events = {{1.0f, "OnFinishAnimation"}, {0.5f, "OnOpenAnimation"}, {0.0f, "OnStart"}};
    auto spin = std::make_shared<AnimationClip>();
    spin->name = "Walk";
    spin->length = 0.4f;
    spin->loop = true;
    spin->events = {{0.2f, "Step"}};
    animator->clips = {open, spin};
    animator->onEvent.Add([this](const std::string& e) { fired.push_back(e); });
  }
};

TEST_F(AnimatorFixture, EventsFireOnceEachInOrderAndHoldWhilePaused) {
  ASSERT_TRUE(animator->Play("Open"));
  EXPECT_TRUE(fired.empty()) << "nothing fires before the first step";
  world.Frame(0.3f);
  EXPECT_EQ(fired, (std::vector<std::string>{"OnStart"}));
  EXPECT_NEAR(lid->localPosition().y, 0.6f, 1e-4f);

  world.SetTimeScale(0);
  world.RunFrames(20);
  EXPECT_EQ(fired.size(), 1u) << "a paused game holds the clip and its events";
  EXPECT_NEAR(animator->time(), 0.3f, 1e-5f);

  world.SetTimeScale(1);
  world.Frame(0.3f);
  world.Frame(0.3f);
  world.Frame(0.3f);  // past the end: the last event fires at the end, once
  world.Frame(0.3f);
  EXPECT_EQ(fired, (std::vector<std::string>{"OnStart", "OnOpenAnimation", "OnFinishAnimation"}));
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_NEAR(lid->localPosition().y, 2.0f, 1e-4f) << "holds the last frame";
  EXPECT_NEAR(lid->localEulerAngles().x, 90.0f, 0.05f);

  // A replay samples back to the first frame at once and fires everything again.
  ASSERT_TRUE(animator->Play("Open"));
  EXPECT_NEAR(lid->localPosition().y, 0.0f, 1e-5f);
  animator->Advance(2.0f);
  EXPECT_EQ(fired.size(), 6u);
  EXPECT_FALSE(animator->Play("Missing"));
}

TEST_F(AnimatorFixture, ALoopFiresOnEveryLapAndABoolStartsItsClip) {
  animator->transitions = {{"Move", true, "Walk"}, {"Move", false, "Open"}};
  animator->SetBool("Move", false);
  EXPECT_EQ(animator->current(), nullptr) << "a parameter never set reads false: no change";
  animator->SetBool("Move", true);
  ASSERT_NE(animator->current(), nullptr);
  EXPECT_EQ(animator->current()->name, "Walk");
  animator->Advance(1.0f);  // two and a half laps
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "Step"), 3);
  EXPECT_NEAR(animator->time(), 0.2f, 1e-4f);
  EXPECT_TRUE(animator->isPlaying());
  animator->SetBool("Move", true);
  EXPECT_NEAR(animator->time(), 0.2f, 1e-4f) << "the same value again starts nothing";
  animator->SetBool("Move", false);
  EXPECT_EQ(animator->current()->name, "Open");
  EXPECT_FALSE(animator->GetBool("Move"));
}

}  // namespace
