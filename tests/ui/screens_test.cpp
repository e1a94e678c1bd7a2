// States controllers, screens and the back key, and relative layout, with the
// game paused (screens animate on unscaled time).
#include <gtest/gtest.h>

#include <string>

#include "content/ui/ScreenBuilder.h"
#include "content/ui/UIFactory.h"
#include "ui/RelativeLayout.h"
#include "ui/UIController.h"
#include "ui_fixture.h"

namespace ui = content::ui;
using Rule = RelativeLayout::Rule;

namespace {

class Screens : public uitest::UiWorld {
 protected:
  // The base set-up comes first, as the states controller is placed under root. With the time
  // scale at 0, an animation that ran on scaled time would never end and its test would fail.
  void SetUp() override {
    UiWorld::SetUp();
    world.SetTimeScale(0);
    states = ui::MakeStatesController(root);
  }
  // A screen that writes its steps to the shared log.
  UIScreen* Screen(const std::string& name, float fade = 0) {
    // Without a fade the screen appears and disappears at once, which lets tests read the log
    // right after Show. The callbacks copy name because they outlive this call. The screen is
    // hidden last, so it starts out of sight; that hide writes no entry, as the first test's log
    // of "+A +B " shows.
    UIScreen* s = ui::MakeScreen(root, name, {0, 0, 1});
    ui::AddPanel(&s->view->transform(), "panel", {}, {100, 100});
    if (fade > 0) {
      ui::AddFades(*s, fade);
      ui::CollectFades(*s);
    }
    s->onAppear.Add([this, name](UIController*) { log += "+" + name + " "; });
    s->onDisappear.Add([this, name](UIController*) { log += "-" + name + " "; });
    s->SetShow(false);
    return s;
  }
  void Step(float dt = 0.1f) { world.Frame(dt); }
  void Key(bool down) { engine::Input::InjectKey(engine::KeyCode::Escape, down); }

  UIStatesController* states = nullptr;
  // Holds "+name " for an appear and "-name " for a disappear, in the order they happen.
  std::string log;
};

TEST_F(Screens, StatesHideFirstShowAfterAndChangeOnlyWhatDiffers) {
  UIScreen* a = Screen("A");
  UIScreen* b = Screen("B");
  UIScreen* c = Screen("C");
  ui::AddState(*states, "Main", {a, b});
  ui::AddState(*states, "Dialog", {c, a});
  ui::AddState(*states, "Other", {c});
  // The state added first is the default. Nothing has been shown by hand, so the first frame
  // brings up Main.
  Step();  // the default state before the first frame
  EXPECT_EQ(log, "+A +B ");
  EXPECT_EQ(states->currentState()->name, "Main");
  // A screen learns its states controller when a state shows it; one that has not been shown yet
  // has none, as the Pause screen further down demonstrates.
  EXPECT_EQ(a->rootControler.get(), states);

  log.clear();
  states->Show("Main");
  EXPECT_EQ(log, "") << "the current state again does nothing";
  EXPECT_EQ(states->stackStates.size(), 1u);

  // A belongs to both Main and Dialog, so it stays up without an entry in the log.
  states->Show("Dialog");
  EXPECT_EQ(log, "-B +C ") << "only the differing controllers change";
  log.clear();
  states->Show("Other");
  EXPECT_EQ(log, "-A ");
  log.clear();
  states->Show("Main");
  EXPECT_EQ(log, "-C +A +B ") << "every hide before the first show";
  EXPECT_TRUE(a->show() && b->show() && !c->show());

  log.clear();
  states->Show("Nowhere");
  states->Show(7);
  states->Show(-1);
  // The cast picks the overload that takes a state; a bare nullptr would not say which one is
  // meant.
  states->Show(static_cast<const UIStatesController::State*>(nullptr));
  EXPECT_EQ(log, "") << "unknown names and indices are ignored";
  // Main, Dialog, Other and Main again: returning to an earlier state by Show adds an entry, while
  // the ignored calls above add none.
  EXPECT_EQ(states->stackStates.size(), 4u);
}

TEST_F(Screens, BackReturnsToThePreviousStateOrTheDefault) {
  UIScreen* a = Screen("A");
  UIScreen* b = Screen("B");
  ui::AddState(*states, "Main", {a});
  ui::AddState(*states, "Second", {b});
  Step();
  states->Show("Second");
  // Takes Second off the stack and shows Main, which lies below it.
  states->Back();
  EXPECT_EQ(states->currentState()->name, "Main");
  EXPECT_TRUE(a->show());
  EXPECT_FALSE(b->show());
  states->Back();  // one state on the stack: the default state
  EXPECT_EQ(states->currentState()->name, "Main");
  EXPECT_EQ(states->stackStates.size(), 1u);
  // Emptied by hand, so Back has nothing to take off and must not read the missing top entry.
  states->stackStates.clear();
  states->Back();  // an empty stack is guarded
  EXPECT_EQ(states->currentState()->name, "Main");
}

TEST_F(Screens, AControllerShownAgainWhileItDisappearsEndsShown) {
  UIScreen* a = Screen("A", 0.5f);
  UIScreen* b = Screen("B", 0.5f);
  ui::AddState(*states, "Main", {a});
  ui::AddState(*states, "Second", {b});
  Step();
  // Longer than the fade of 0.5, so A is fully shown before the switch.
  Step(1);
  states->Show("Second");
  // 0.2 of 0.5 seconds: A is still fading out when Main asks for it again. Its disappear has to
  // stop, or its end would hide the screen that was just asked for.
  Step(0.2f);
  EXPECT_TRUE(a->disappearing());
  states->Show("Main");
  EXPECT_TRUE(a->appearAnimation->isPlaying);
  EXPECT_FALSE(a->disappearAnimation->isPlaying);
  Step(1);
  EXPECT_TRUE(a->show()) << "the aborted disappear hides nothing";
  EXPECT_TRUE(a->showed());
  EXPECT_FALSE(b->show()) << "and the screen that replaced it went";

  // A disappear stops an appear that is still playing.
  states->Show("Second");
  // The mirror case: B has played 0.2 of its appear when Main hides it. The two animations must
  // not run side by side, and B must end hidden.
  Step(0.2f);
  states->Show("Main");
  Step(0.1f);
  EXPECT_FALSE(b->appearAnimation->isPlaying);
  Step(1);
  EXPECT_FALSE(b->show());
}

TEST_F(Screens, ADestroyedControllerIsSkipped) {
  UIScreen* a = Screen("A");
  UIScreen* b = Screen("B");
  ui::AddState(*states, "Main", {a, b});
  ui::AddState(*states, "None", {});
  // Main still lists B after this, so showing and leaving the state has to step over an entry
  // whose controller is gone.
  engine::Object::Destroy(&b->gameObject());
  world.Frame(0.1f);
  Step();
  // None has no controllers, so showing it hides whatever Main had up.
  states->Show("None");
  EXPECT_FALSE(a->show());
}

TEST_F(Screens, TheBackKeyClosesOnlyScreensThatCouldHandleItsPress) {
  UIScreen* a = Screen("A", 0.3f);
  UIScreen* b = Screen("B");
  ui::AddState(*states, "Both", {a, b});
  int closedA = 0, closedB = 0;
  a->onClosed.Add([&](UIScreen*) { ++closedA; });
  b->onClosed.Add([&](UIScreen*) { ++closedB; });
  Step();  // A's appear is playing now
  // Pressed while A fades in over 0.3 seconds; B has no fade and is ready at once. The release
  // comes after A has finished, so A staying open shows that the moment of the press decides, not
  // that of the release.
  Key(true);
  Step();
  Step(0.5f);  // A's appear ends while the key is held
  Key(false);
  Step();
  EXPECT_EQ(closedA, 0) << "pressed during its appear: closes nothing";
  EXPECT_EQ(closedB, 1);

  // Now both screens are fully shown at the press, so a single release reaches the two of them.
  Key(true);
  Step();
  Key(false);
  Step();
  EXPECT_EQ(closedA, 1) << "two shown screens close on one release";
  EXPECT_EQ(closedB, 2);
  EXPECT_TRUE(a->show()) << "closing hides nothing by itself";
}

TEST_F(Screens, ShowAsksTheRootStatesControllerForTheScreensState) {
  UIScreen* a = Screen("A");
  UIScreen* pause = Screen("Pause");
  ui::AddState(*states, "A", {a});
  ui::AddState(*states, "Pause", {pause});
  int showed = 0;
  pause->onShowed.Add([&](UIScreen*) { ++showed; });
  Step();
  // onShowed is raised even though nothing can be shown: without a root states controller there is
  // no one to ask for the state.
  pause->Show();
  EXPECT_EQ(showed, 1);
  EXPECT_FALSE(pause->show()) << "no root states controller yet";
  // With the root set by hand, the same call switches states, which shows Pause and hides A.
  pause->rootControler = states;
  pause->Show();
  EXPECT_TRUE(pause->show());
  EXPECT_FALSE(a->show());
  EXPECT_EQ(showed, 2);
  // Found by the object's name here, and by type alone in the line below.
  EXPECT_EQ(UIStatesController::Find("States"), states);
  EXPECT_EQ(UIController::Find<UIStatesController>(), states);
}

// --- layout ---

class Layout : public uitest::UiWorld {
 protected:
  engine::GameObject* Placed(engine::Vector3 pos) { return ui::CreateElementObject(root, "placed", pos); }
};

TEST_F(Layout, RulesPinToTheUsableEdgesAndBesideTargets) {
  // 640 x 640 pixels, camera half-height 320: the usable area is 640 x 640 units, edges at +-320.
  struct Case {
    const char* name;
    engine::Vector3 start;
    Rule rule;
    engine::Vector3 expected;
  };
  // Makes a rule without a target, so it measures from the edges of the usable area. A rule moves
  // its own axis alone; the 5, the 3 and z in the cases must come through untouched.
  auto rule = [](Rule::Type type, Rule::Alignment a, float offset, Rule::OffsetType o = Rule::OffsetType::Units) {
    Rule r;
    r.type = type;
    r.alignment = a;
    r.offset = offset;
    r.offsetType = o;
    return r;
  };
  using T = Rule::Type;
  using A = Rule::Alignment;
  // Fixed sets the distance: right gives 320 - 40 = 280. Preferred is a minimum: -300 lies 20
  // inside the bottom edge, less than 50, so it moves to -320 + 50 = -270. A rate is a share of
  // the usable length: 0.25 * 640 = 160, so -320 + 160 = -160.
  const Case cases[] = {
      {"preferred 20: 30 inside stays", {-290, 5, 1}, rule(T::Preferred, A::Left, 20), {-290, 5, 1}},
      {"preferred 20: 5 inside moves to 20", {-315, 5, 1}, rule(T::Preferred, A::Left, 20), {-300, 5, 1}},
      {"fixed right", {0, 5, 1}, rule(T::Fixed, A::Right, 40), {280, 5, 1}},
      {"fixed top", {3, 0, 1}, rule(T::Fixed, A::Top, 10), {3, 310, 1}},
      {"preferred bottom", {3, -300, 1}, rule(T::Preferred, A::Bottom, 50), {3, -270, 1}},
      {"rate of the height", {3, 0, 1}, rule(T::Fixed, A::Bottom, 0.25f, Rule::OffsetType::Rate), {3, -160, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* o = Placed(c.start);
    auto* layout = o->AddComponent<RelativeLayout>();
    // The rule goes in before the first frame, which does the layout.
    layout->AddRule(c.rule);
    world.Frame();
    EXPECT_EQ(o->transform().position(), c.expected);
  }

  // Against a target: Left puts the object offset to the target's right, Bottom above it.
  engine::GameObject* target = Placed({100, 100, 1});
  engine::GameObject* o = Placed({0, 0, 2});
  auto* layout = ui::Pin(*o, A::Left, 15, T::Fixed, Rule::OffsetType::Units, &target->transform());
  // The second Pin adds its rule to the layout made by the first, so x = 100 + 15 and y = 100 + 25
  // are set together and z stays 2.
  ui::Pin(*o, A::Bottom, 25, T::Fixed, Rule::OffsetType::Units, &target->transform());
  world.Frame();
  EXPECT_EQ(o->transform().position(), engine::Vector3(115, 125, 2));
  // Without an argument one of the two rules goes; the call below names the one that is left.
  layout->RemoveRule();
  EXPECT_EQ(layout->rules.size(), 1u);
  layout->RemoveRule(layout->rules[0]);
  EXPECT_TRUE(layout->rules.empty());
}

TEST_F(Layout, RateFollowsTheUsableWidth) {
  // A usable width of 1200 units: aspect 1.875 under a camera of half-height 320.
  engine::Screen::SetSize(1200, 640);
  engine::Screen::SetSafeArea({0, 0, 1200, 640});
  manager->uiCamera->orthographicSize = 320;
  // Stops here if the width is not 1200, since the rate below would then be measured against
  // another number.
  ASSERT_FLOAT_EQ(manager->layoutScreen().x, 1200);
  engine::GameObject* o = Placed({0, 0, 1});
  ui::Pin(*o, Rule::Alignment::Left, 0.1f, Rule::Type::Fixed, Rule::OffsetType::Rate);
  world.Frame();
  // 0.1 of 1200 is 120, counted from the left edge at -600.
  EXPECT_FLOAT_EQ(o->transform().position().x, -600 + 120);
}

TEST_F(Layout, AResizeLaysOutAgainAsIfTheWindowHadStartedAtThatSize) {
  engine::GameObject* o = Placed({0, 100, 1});
  ui::Pin(*o, Rule::Alignment::Right, 20);
  engine::GameObject* b = ui::CreateElementObject(root, "border");
  ui::AddFrame(*b, {10, 10}, {4, 4}, "frame");
  auto* border = b->AddComponent<UIBorder>();
  border->manager = manager;
  border->autoResize = true;
  world.Frame();
  EXPECT_EQ(o->transform().position(), engine::Vector3(300, 100, 1));

  // The safe area is set first because SetSize lays out at once, and the layout must already find
  // the new area. No frame runs before the checks.
  engine::Screen::SetSafeArea({0, 0, 1280, 640});
  engine::Screen::SetSize(1280, 640);  // raises resized
  // The right edge is now at 640, so 640 - 20 = 620; y still comes from the starting position.
  EXPECT_EQ(o->transform().position(), engine::Vector3(620, 100, 1)) << "from its position before the first layout";
  EXPECT_EQ(b->GetComponent<MeshEditor>()->size(), engine::Vector2(1280, 640));
}

// There is neither a UI manager nor a target here, so the rule has no edge to measure from and
// must change nothing.
TEST(LayoutWithoutManager, ARuleWithoutTargetLeavesThePositionAsItIs) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("alone");
  o->transform().SetPosition({5, 6, 7});
  Rule r;
  r.alignment = Rule::Alignment::Top;
  r.offset = 10;
  r.Apply(o->transform());
  EXPECT_EQ(o->transform().position(), engine::Vector3(5, 6, 7));
  // A value outside the named alignments must be ignored as well.
  r.alignment = static_cast<Rule::Alignment>(9);
  r.Apply(o->transform());
  EXPECT_EQ(o->transform().position(), engine::Vector3(5, 6, 7));
}

}  // namespace

namespace {

TEST_F(Layout, ALeftInsetMovesTheLeftEdgeByTheWholeInset) {
  // 640 x 640 pixels with the left 64 pixels taken by a notch: the usable area runs from -256 to 320.
  engine::Screen::SetSafeArea({64, 0, 576, 640});
  engine::GameObject* left = Placed({0, 0, 1});
  ui::Pin(*left, Rule::Alignment::Left, 20);
  engine::GameObject* right = Placed({0, 0, 1});
  ui::Pin(*right, Rule::Alignment::Right, 20);
  world.Frame();
  // The left object feels the whole inset, the right one none of it.
  EXPECT_FLOAT_EQ(left->transform().position().x, -256 + 20);
  EXPECT_FLOAT_EQ(right->transform().position().x, 320 - 20);
  EXPECT_EQ(manager->layoutOffset(), engine::Vector2(32, 0));

  engine::GameObject* b = ui::CreateElementObject(root, "border", {0, 0, 2});
  // The frame starts at 10 x 10, so the size checked below can only come from the automatic
  // resize.
  ui::AddFrame(*b, {10, 10}, {4, 4}, "frame");
  auto* border = b->AddComponent<UIBorder>();
  border->manager = manager;
  border->autoResize = true;
  world.Frame();
  EXPECT_EQ(b->GetComponent<MeshEditor>()->size(), engine::Vector2(576, 640));
  EXPECT_EQ(b->transform().position(), engine::Vector3(32, 0, 2)) << "the border covers the usable area";
}

}  // namespace
