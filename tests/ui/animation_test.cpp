// Interface animations on the unscaled frame step, run with the game paused.
#include <gtest/gtest.h>

#include <string>

#include "content/ui/UIFactory.h"
#include "ui/UIAnimation.h"
#include "ui/UIView.h"
#include "ui_fixture.h"

namespace ui = content::ui;

namespace {

// An element that remembers the last alpha it was given.
class AlphaProbe : public UIElement {
 public:
  // -1 lies outside the 0 to 1 that the curves here give, so it means that no alpha was ever set.
  float alpha = -1;
  int calls = 0;
  void SetAlphaParam(float v) override {
    alpha = v;
    ++calls;
  }
};

class Animations : public uitest::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    // The scale must be set before any step: an animation that used scaled time would get 0 from
    // each frame and never move.
    world.SetTimeScale(0);  // paused: only the unscaled step moves them
  }
  void Step(float dt) { world.Frame(dt); }
  template <class A>
  A* Anim() {
    // Each animation gets an object of its own, so it can be switched off without touching the
    // elements it animates.
    return world.CreateObject("animation")->AddComponent<A>();
  }
};

TEST_F(Animations, TimingCasesOfTheFade) {
  struct Case {
    const char* name;
    float length;
    std::vector<float> steps;
    int finishedAfter;  // 1-based index of the step that finishes; 0: never
    float lastAlpha;
  };
  // Steps of 0.25 are exact in binary, so four of them sum to exactly 1 and the first case ends in
  // step 4, not in step 5 through rounding. Its fifth step checks that nothing happens after the
  // end.
  const Case cases[] = {
      {"finishes in the update that reaches the length", 1, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, 4, 1},
      {"not before", 1, {0.25f, 0.25f, 0.25f}, 0, 0.75f},
      {"a large step jumps to the end", 1, {0.25f, 5}, 2, 1},
      {"a length of 0 ends at the first update", 0, {0.25f}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* element = Make<AlphaProbe>(root, {});
    auto* fade = Anim<UIFadeAnimation>();
    fade->aminationTime = c.length;
    // Linear from 0 to 1, so with a length of 1 the alpha equals the seconds played: three steps
    // give 0.75.
    fade->fadeAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    fade->fadeElements = {element};
    std::string order;
    fade->onFinished.Add([&](UIAnimation*) { order += "event "; });
    fade->Play([&] { order += "callback "; });
    EXPECT_EQ(element->alpha, 0) << "the start state is set at once";
    int finished = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      Step(c.steps[i]);
      // Only the first step that finds the animation stopped is recorded; later steps must not
      // overwrite it.
      if (!fade->isPlaying && finished == 0) finished = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(finished, c.finishedAfter);
    EXPECT_FLOAT_EQ(element->alpha, c.lastAlpha);
    if (c.finishedAfter) {
      // The callback given to Play runs before the event, and each runs once, even when steps
      // follow the end.
      EXPECT_EQ(order, "callback event ");
    }
    // The case that never finishes is still playing. Left active, it would end during the next
    // case and run lambdas that refer to this pass's order string, which no longer exists.
    fade->gameObject().SetActive(false);
  }
}

TEST_F(Animations, AbortKeepsTheAlphaAndAReplayStartsFromZero) {
  auto* element = Make<AlphaProbe>(root, {});
  auto* fade = Anim<UIFadeAnimation>();
  fade->fadeAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  fade->fadeElements = {element};
  bool called = false;
  fade->Play([&] { called = true; });
  Step(0.5f);
  fade->Abort();
  Step(0.5f);
  Step(0.5f);
  // The two steps after Abort would have carried the fade to its end.
  EXPECT_FLOAT_EQ(element->alpha, 0.5f);
  EXPECT_FALSE(called);
  // Playing without a callback also drops the one from the aborted run.
  fade->Play();
  EXPECT_FLOAT_EQ(element->alpha, 0);
  Step(1);
  EXPECT_FALSE(called) << "a replaced callback is never called";
}

TEST_F(Animations, FinishTakesItsCallbackOutBeforeCallingIt) {
  auto* fade = Anim<UIFadeAnimation>();
  fade->aminationTime = 0.5f;
  int second = 0;
  // Finishing has to clear both the playing flag and the stored callback before it calls out.
  // Cleared afterwards, they would wipe what the inner Play has just set, and second would stay 0.
  fade->Play([&] { fade->Play([&] { ++second; }); });
  Step(0.5f);
  EXPECT_TRUE(fade->isPlaying) << "the callback played it again";
  Step(0.5f);
  EXPECT_EQ(second, 1) << "and the new callback survived";
}

TEST_F(Animations, DestroyedFadeElementsAreSkipped) {
  auto* kept = Make<AlphaProbe>(root, {});
  auto* gone = Make<AlphaProbe>(root, {});
  auto* fade = Anim<UIFadeAnimation>();
  // The destroyed element comes first, so stopping at it would leave the kept one without its
  // alpha.
  fade->fadeElements = {gone, kept};
  fade->fadeAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  gone->Destroy();
  // Runs a frame so that the destruction has taken effect before the fade reads its list.
  world.Frame(0.1f);
  fade->Play();
  Step(0.5f);
  EXPECT_FLOAT_EQ(kept->alpha, 0.5f);
}

TEST_F(Animations, FadeScaleScalesTheRootAndMoveFollowsItsFlags) {
  auto* rootElement = Make<UIContainer>(root, {});
  auto* element = Make<AlphaProbe>(&rootElement->transform(), {});
  auto* fs = Anim<UIFadeScaleAnimation>();
  fs->aminationTime = 1;
  fs->rootTransform = &rootElement->transform();
  fs->scaleAnimationCurve = engine::AnimationCurve::Linear(0, 0.5f, 1, 1);
  fs->fadeAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  fs->fadeElements = {element};
  fs->Play();
  Step(0.5f);
  // Halfway from 0.5 to 1 is 0.75, on all three axes.
  EXPECT_EQ(rootElement->scale(), engine::Vector3(0.75f, 0.75f, 0.75f));
  EXPECT_FLOAT_EQ(element->alpha, 0.5f);

  struct Case {
    bool moving, fade;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    // Starts at neither end of the path, so an element moved by mistake to the start or the end
    // would show.
    auto* target = Make<UIElement>(root, {7, 7, 1});
    auto* faded = Make<AlphaProbe>(root, {});
    auto* move = Anim<UIMoveAnimation>();
    move->time = 1;
    UIMoveAnimation::Element e;
    e.rootTransform = &target->transform();
    e.moving = c.moving;
    e.fade = c.fade;
    e.startPosition = {0, 0, 1};
    e.endPosition = {100, -40, 1};
    e.fadeElements = {faded};
    e.fadeAnimationCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    move->elements.push_back(e);
    move->Play();
    Step(0.25f);
    // A quarter of the way from (0, 0) to (100, -40) is (25, -10); with moving off, even the start
    // position is not applied.
    EXPECT_EQ(target->localPosition(), c.moving ? engine::Vector3(25, -10, 1) : engine::Vector3(7, 7, 1));
    // Two calls with the fade on: one from Play for the start state, one from the step. With it
    // off the element is never touched.
    EXPECT_EQ(faded->calls, c.fade ? 2 : 0);
    if (c.fade) {
      EXPECT_FLOAT_EQ(faded->alpha, 0.75f);
    }
  }
}

TEST_F(Animations, TheTextCycleShowsLinesOneTwoZeroAtHalfSecondsOfShownTime) {
  UIText* label = ui::AddLabel(root, "label", {}, "zero", 14);
  auto* cycle = world.CreateObject("cycle")->AddComponent<UITextAnimation>();
  cycle->textView = label;
  cycle->delay = 0.5f;
  cycle->lines = {"zero", "one", "two"};
  std::string seen;
  for (int i = 0; i < 6; ++i) {
    Step(0.25f);
    seen += label->text() + " ";
  }
  EXPECT_EQ(seen, "zero one one two two zero ");
  label->SetShow(false);
  // Half a second passes hidden, enough for a change if the time counted.
  Step(0.25f);
  Step(0.25f);
  label->SetShow(true);
  EXPECT_EQ(label->text(), "zero") << "the timer stands still while the label is hidden";
  Step(0.25f);
  Step(0.25f);
  EXPECT_EQ(label->text(), "one");

  cycle->lines.clear();  // no lines: nothing to cycle
  Step(1);
  // An empty list leaves the last text standing.
  EXPECT_EQ(label->text(), "one");
}

TEST_F(Animations, GetElementsFindsViewsThenTextsThenBars) {
  auto* top = Make<UIContainer>(root, {});
  engine::Transform* t = &top->transform();
  // The text is made before the view and yet comes second in the result: the list is grouped by
  // type, not by the order of the children.
  UIText* text = ui::AddLabel(t, "text", {}, "a", 10);
  UIView* view = ui::AddView(t, "view", {}, {10, 10}, "white");
  UILinearProgressBar* bar = ui::AddLinearBar(t, "bar", {}, {10, 10}, 0.5f);
  Make<UIElement>(t, {});
  auto* fade = Anim<UIFadeAnimation>();
  fade->rootTransform = t;
  fade->GetElements();
  // Three, not five: the plain element and the container at the root are not collected.
  ASSERT_EQ(fade->fadeElements.size(), 3u);
  EXPECT_EQ(fade->fadeElements[0].get(), view);
  EXPECT_EQ(fade->fadeElements[1].get(), text);
  EXPECT_EQ(fade->fadeElements[2].get(), bar);
}

}  // namespace
