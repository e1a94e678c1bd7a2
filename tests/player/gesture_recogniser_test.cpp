// The battlefield's gestures, played through injected input by touch and by
// mouse on a generated map at 1280 x 720, the camera at zoom 0 (a world unit is
// 18 pixels, the tap tolerance about 9.5 pixels).
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics.h"
#include "tests/player/battlefield_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gestures::Driver;
using gestures::Mode;
using playertest::Battlefield;

// Plays the same gestures in whichever Mode the suite is instantiated with. The markers stand 200
// pixels apart, about 11 world units, so a press on one is far outside the picking reach of the
// others.
class GestureTest : public ::testing::TestWithParam<Mode> {
 protected:
  // The camera is set before the markers because their places are found from screen points. A
  // failed assertion here keeps the test body from running on a half-built field.
  void SetUp() override {
    ASSERT_TRUE(field.ok);
    field.camera->SetZoom(0);
    field.camera->SetPosition(field.Middle());
    center = Driver::Center();
    a = field.AddMarker(field.Ground(center), "A");
    b = field.AddMarker(field.Ground(center + Vector2{200, 0}), "B");
    m = field.AddMarker(field.Ground(center + Vector2{-200, 0}), "M", 0, true);
    recorder = std::make_unique<gestures::Recorder>(*field.picker, Battlefield::Name);
  }
  Vector3 rig() const { return field.camera->position(); }

  Battlefield field;
  // Built from the world inside field, so field has to stay declared above it.
  Driver driver{field.battle.world, GetParam()};
  Vector2 center;
  playertest::Marker *a = nullptr, *b = nullptr, *m = nullptr;
  std::unique_ptr<gestures::Recorder> recorder;
};

struct TapCase {
  const char* name;
  std::function<void(Driver&, Vector2 at)> play;
  const char* events;
  bool pans;
};

TEST_P(GestureTest, TapSequencesOnAnElementAndTheGround) {
  const Vector2 ground = center + Vector2{0, 150};
  const TapCase cases[] = {
      {"tap", [](Driver& d, Vector2 p) { d.Tap(p); }, "touch A, began, tap A", false},
      {"double tap within the window",
       [](Driver& d, Vector2 p) {
         d.Tap(p);
         // The gaps of 0.3 s here and 0.6 s in the next case stand on either side of the double
         // tap window, so its end must lie between them.
         d.Wait(0.3f);
         d.Tap(p);
       },
       "touch A, began, tap A, began, double A", false},
      {"a tap after the window starts a new sequence",
       [](Driver& d, Vector2 p) {
         d.Tap(p);
         d.Wait(0.6f);
         d.Tap(p);
       },
       "touch A, began, tap A, touch A, began, tap A", false},
      {"a third tap in the window is still a double tap",
       [](Driver& d, Vector2 p) {
         d.Tap(p);
         d.Tap(p);
         d.Tap(p);
       },
       "touch A, began, tap A, began, double A, began, double A", false},
      {"long hold", [](Driver& d, Vector2 p) { d.Hold(p, 1.0f); }, "touch A, began, tap A", false},
      {"a small move is still a tap and pans a little",
       [](Driver& d, Vector2 p) { d.Drag(p, p + Vector2{6, 0}, 2); }, "touch A, began, tap A", true},
      {"past the tap distance the selection is cancelled, lifted far away",
       [](Driver& d, Vector2 p) { d.Drag(p, p + Vector2{0, 120}, 6); }, "touch A, began, cancel A, ended", true},
      {"past the tap distance and back near the start is a ground tap",
       [](Driver& d, Vector2 p) {
         // The cancel is final for this press: 60 pixels passes the 9.5 tolerance and drops A, and
         // coming back to 2 pixels from the start earns a ground tap, not a tap on A.
         d.Down(0, p);
         d.Move(0, p + Vector2{0, 60});
         d.Move(0, p + Vector2{0, 2});
         d.Up(0, p + Vector2{0, 2});
       },
       "touch A, began, cancel A, groundTap, ended", true},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases that pan leave the rig elsewhere, so it goes back to the middle before A's screen
    // point is worked out for the next case.
    field.camera->SetPosition(field.Middle());
    driver.Wait(1);  // every earlier sequence has run out
    recorder->Take();
    const Vector3 before = rig();
    c.play(driver, driver.ScreenOf(a->position()));
    // Read before Take, which starts the record afresh.
    const bool panned = recorder->moves > 0;
    EXPECT_EQ(recorder->Take(), c.events);
    EXPECT_EQ(panned, c.pans);
    if (!c.pans) {
      EXPECT_EQ(rig(), before);
    }
  }
  driver.Wait(1);
  recorder->Take();
  // A press on bare ground has no element, so there is no touch entry. The lift adds groundTap
  // when it is near the start; the 100 pixel drag below gets just began and ended.
  driver.Tap(ground);
  EXPECT_EQ(recorder->Take(), "began, groundTap, ended");
  driver.Drag(ground, ground + Vector2{100, 0});
  EXPECT_EQ(recorder->Take(), "began, ended");
}

TEST_P(GestureTest, AMovableElementSwipesAssistsAndTapsAtAnyDistanceAndNeverPans) {
  // Worked out once and used for three gestures, which holds because a drag from M moves neither
  // the camera nor M itself.
  const Vector2 from = driver.ScreenOf(m->position());
  const Vector3 before = rig();
  driver.Drag(from, center + Vector2{-200, 200});
  EXPECT_EQ(recorder->moves, 0);
  EXPECT_GT(recorder->elementMoves, 0);
  EXPECT_EQ(recorder->Take(), "touch M, began, swipe M");
  EXPECT_NEAR((recorder->swipePoint - field.Ground(center + Vector2{-200, 200})).magnitude(), 0, 0.1f);

  driver.Wait(1);
  driver.Drag(from, driver.ScreenOf(a->position()));
  EXPECT_EQ(recorder->Take(), "touch M, began, assist M A");

  driver.Wait(1);
  driver.Down(0, from);
  // Unlike a non-movable element, M keeps its selection 300 pixels away. What counts is where the
  // finger lifts: (5, 5) is about 7.1 pixels from the start, inside the 9.5 tolerance, so it is a
  // tap.
  driver.Move(0, from + Vector2{0, 300});
  driver.Move(0, from + Vector2{5, 5});
  driver.Up(0, from + Vector2{5, 5});
  EXPECT_EQ(recorder->Take(), "touch M, began, tap M");
  EXPECT_EQ(rig(), before);
}

TEST_P(GestureTest, ANonMovableElementSwipesToTheGroundOnlyWhileItHoldsTheSelection) {
  // A quick drag off the element cancels it on the first long move, so the lift is a pan's end.
  driver.Drag(driver.ScreenOf(a->position()), driver.ScreenOf(b->position()), 1);
  // The lift is over B, yet B gets no assist, because A had already lost the selection by then.
  EXPECT_EQ(recorder->Take(), "touch A, began, cancel A, ended");
}

INSTANTIATE_TEST_SUITE_P(ByTouchAndMouse, GestureTest, ::testing::Values(Mode::Touch, Mode::Mouse),
                         [](const auto& param) { return std::string(gestures::ModeName(param.param)); });

// A suite of its own so that it can be instantiated for touch alone; a mouse has no second finger
// to pinch with.
class TouchGestureTest : public GestureTest {};

TEST_P(TouchGestureTest, ASecondFingerCancelsAndPinchesAThirdChangesNothing) {
  const Vector2 p = driver.ScreenOf(a->position());
  driver.Down(0, p);
  driver.Down(1, center + Vector2{300, 0});
  EXPECT_EQ(recorder->Take(), "touch A, began, cancel A, cancelAll, multi 2");
  EXPECT_EQ(field.picker->touch(0).type, InteractiveElementsController::ElementTouch::Type::Zoom);
  EXPECT_EQ(field.picker->touch(1).type, InteractiveElementsController::ElementTouch::Type::Zoom);

  driver.Down(2, center + Vector2{-300, 100});
  engine::Input::InjectTouchMove(2, center + Vector2{-100, 100});
  driver.Frame();
  EXPECT_EQ(recorder->Take(), "");
  EXPECT_EQ(field.picker->touchCount(), 2);

  engine::Input::InjectTouchMove(1, center + Vector2{340, 0});  // 40 pixels further apart
  driver.Frame();
  EXPECT_FLOAT_EQ(recorder->zoom, 40);
  EXPECT_EQ(recorder->moves, 0);
  recorder->Take();

  // The partner lifts: the pinch finger left alone neither zooms nor pans, and ends without a tap.
  driver.Up(0, p);
  // 140 pixels would be a clear pan for a fresh touch, but a finger that has pinched keeps out of
  // panning until it lifts.
  engine::Input::InjectTouchMove(1, center + Vector2{200, 0});
  driver.Frame();
  driver.Up(1, center + Vector2{200, 0});
  driver.Up(2, center + Vector2{-100, 100});
  EXPECT_EQ(recorder->zoom, 0);
  EXPECT_EQ(recorder->moves, 0);
  EXPECT_EQ(recorder->Take(), "");
  EXPECT_EQ(field.picker->touchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(ByTouch, TouchGestureTest, ::testing::Values(Mode::Touch),
                         [](const auto& param) { return std::string(gestures::ModeName(param.param)); });

TEST(GesturePickingTest, PriorityThenNearnessDisabledAndNegativeNeverPicked) {
  Battlefield field;
  ASSERT_TRUE(field.ok);
  field.camera->SetZoom(0);
  field.camera->SetPosition(field.Middle());
  const Vector2 c = Driver::Center();
  const Vector3 hit = field.Ground(c);
  // 9 and 27 pixels are 0.5 and 1.5 units from the hit, both inside the 2 unit reach, so the
  // choice rests on priority and distance and not on range.
  auto* near = field.AddMarker(field.Ground(c + Vector2{9, 0}), "near");
  auto* far = field.AddMarker(field.Ground(c + Vector2{27, 0}), "far");
  auto pick = [&] { return field.picker->GetElementAtPoint(hit, {0, 1, 0}); };
  EXPECT_EQ(pick(), near);
  far->priority = 1;
  EXPECT_EQ(pick(), far) << "a higher priority wins however far within reach";
  far->disable = true;
  EXPECT_EQ(pick(), near);
  near->priority = -1;
  EXPECT_EQ(pick(), nullptr) << "a negative priority is never picked";
  near->priority = 0;
  auto* twin = field.AddMarker(near->position(), "twin");
  EXPECT_EQ(pick(), near) << "among equally near the earlier registered";
  // Left registered, the twin would still be in reach at 0.5 units and be picked in the last
  // check, where near has moved 40 pixels, 2.2 units, away and far is still disabled.
  twin->UnregisterElement();
  // Beyond activeRadius + bound (2 units, 36 pixels) nothing is picked.
  near->SetPosition(field.Ground(c + Vector2{40, 0}));
  EXPECT_EQ(pick(), nullptr);
}

TEST(GesturePickingTest, ProjectionCarriesThePivotAlongTheViewOntoTheTouchedPlane) {
  const Vector3 dir = Vector3{0, -1, 1}.normalized();
  struct Case {
    Vector3 normal, expected;
  } cases[] = {
      {{0, 1, 0}, {3, 2, 5}},     // ground: down to its height
      {{0.9f, 0.1f, 0}, {}},         // a wall across x, parallel to the line: met nowhere
      {{0, 0.2f, 1}, {3, -1, 8}},  // a wall across z: carried to z = 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::ToString(c.normal));
    // A normal counts as its dominant axis. For {0, 0.2, 1} the plane is z = 8: z goes from 2 to
    // 8, so y falls by the same 6, from 5 to -1. The exact tilted plane would be met at (3, -1.75,
    // 8.75) instead.
    const Vector3 p = InteractiveElementsController::GetProjection({3, 5, 2}, dir, {4, 2, 8}, c.normal);
    // Picks out the wall across x, whose result is not finite and cannot be compared; its empty
    // expected value is not read.
    if (c.normal.x > 0.5f) {
      EXPECT_TRUE(std::isinf(p.y) || std::isnan(p.y)) << "a line parallel to the plane meets it nowhere";
      continue;
    }
    EXPECT_NEAR((p - c.expected).magnitude(), 0, 1e-4f);
  }
}

TEST(GestureFaultsTest, ARayThatMissesEndsTheTapSequence) {
  Battlefield field;
  ASSERT_TRUE(field.ok);
  field.camera->SetZoom(0);
  field.camera->SetPosition(field.Middle());
  Driver driver(field.battle.world, Mode::Touch);
  const Vector2 c = Driver::Center();
  field.AddMarker(field.Ground(c), "A");
  gestures::Recorder recorder(*field.picker, Battlefield::Name);
  driver.Tap(c);
  EXPECT_EQ(field.picker->touch(0).tapCount, 1);
  // Nothing to hit for one touch: it begins nothing, and the next tap on A is a first tap again.
  std::vector<engine::Collider*> off;
  // The map's colliders go off while A stays registered: picking needs a surface hit first, so
  // even a tap straight on A finds nothing.
  for (engine::Collider* col : field.map->gameObject().GetComponentsInChildren<engine::Collider>(false)) {
    col->SetEnabled(false);
    off.push_back(col);
  }
  driver.Tap(c);
  EXPECT_EQ(field.picker->touch(0).element, nullptr);
  EXPECT_EQ(field.picker->touch(0).tapCount, 0);
  for (engine::Collider* col : off) col->SetEnabled(true);
  // The three taps follow without a wait, so had the missed one kept the sequence, this would be
  // recorded as a double.
  driver.Tap(c);
  EXPECT_EQ(recorder.Take(), "touch A, began, tap A, touch A, began, tap A");
}

TEST(GestureFaultsTest, HidingReleasesEverySlotButKeepsTheSequence) {
  Battlefield field;
  ASSERT_TRUE(field.ok);
  field.camera->SetZoom(0);
  field.camera->SetPosition(field.Middle());
  Driver driver(field.battle.world, Mode::Touch);
  const Vector2 c = Driver::Center();
  auto* a = field.AddMarker(field.Ground(c), "A");
  driver.Down(0, c);
  field.picker->SetShow(false);
  // A reference, so the checks below see the slot as hiding left it. The count is already 1
  // without a lift, as the press itself raises it.
  const auto& slot = field.picker->touch(0);
  EXPECT_FALSE(slot.active());
  EXPECT_EQ(slot.element, a);
  EXPECT_EQ(slot.tapCount, 1);
  // The finger still down neither pans nor taps when it moves on and lifts.
  gestures::Recorder recorder(*field.picker, Battlefield::Name);
  const Vector3 rig = field.camera->position();
  driver.Move(0, c + Vector2{200, 0});
  driver.Up(0, c + Vector2{200, 0});
  EXPECT_EQ(recorder.Take(), "");
  EXPECT_EQ(field.camera->position(), rig);
  field.picker->SetShow(true);
}

}  // namespace
