// Touch phases, the mouse made from touches, buttons, axes and keys, driven
// through the injection interface as the window layer drives them.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/app/input.h"

using namespace engine;

namespace {

// The input state is static, so it is reset before and after each test; a finger left down would
// otherwise turn up in the next one.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  // Gives the phases in the order of the touch list, so one comparison checks both how many
  // touches there are and what each does.
  std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const Touch& t : Input::touches()) out.push_back(t.phase);
    return out;
  }
};

TEST_F(InputTest, FingerReportsBeganMovedStationaryEndedOneFrameEach) {
  using P = TouchPhase;
  Input::InjectTouchDown(7, {10, 10});
  // Injected events only become visible here, when the frame begins; what the queries return then
  // holds for that frame.
  Input::BeginFrame(0.1f);
  ASSERT_EQ(Phases(), std::vector<P>{P::Began});
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2{});

  Input::InjectTouchMove(7, {12, 10});
  Input::InjectTouchMove(7, {15, 14});
  Input::BeginFrame(0.1f);
  ASSERT_EQ(Phases(), std::vector<P>{P::Moved});
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 14));
  // Measured from the last frame's position and not from the last event: (15, 14) - (10, 10) = (5,
  // 4).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 4)) << "moves within a frame add up";
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.1f, 1e-6f);

  Input::BeginFrame(0.1f);
  EXPECT_EQ(Phases(), std::vector<P>{P::Stationary}) << "every held frame without movement";
  Input::InjectTouchMove(7, {15, 14});
  Input::BeginFrame(0.1f);
  EXPECT_EQ(Phases(), std::vector<P>{P::Stationary}) << "a move to the same place is no move";
  Input::InjectTouchMove(7, {16, 14});
  Input::BeginFrame(0.1f);
  // The last change was the first move. Two still frames and this one follow it, 3 x 0.1 = 0.3;
  // the move to the same place did not restart the count.
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.3f, 1e-6f) << "time since the last change";

  Input::InjectTouchUp(7, {16, 14});
  Input::BeginFrame(0.1f);
  EXPECT_EQ(Phases(), std::vector<P>{P::Ended});
  Input::BeginFrame(0.1f);
  // An ended touch is reported for one frame and then leaves the list.
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, QuickTapsAndLiftsAfterMovesStillShowEveryPhase) {
  using P = TouchPhase;
  // Down and up between two frames.
  Input::InjectTouchDown(1, {5, 5});
  // Both events are in before the frame starts. A frame shows one phase per finger, so the lift
  // waits for the next frame instead of hiding the landing.
  Input::InjectTouchUp(1, {5, 5});
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Phases(), std::vector<P>{P::Began});
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Phases(), std::vector<P>{P::Ended});
  // A move and a lift in one frame: the move shows first.
  Input::InjectTouchDown(2, {0, 0});
  Input::BeginFrame(0.016f);
  Input::InjectTouchMove(2, {3, 0});
  Input::InjectTouchUp(2, {3, 0});
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Phases(), std::vector<P>{P::Moved});
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Phases(), std::vector<P>{P::Ended});
  // Two fingers, one cancelled.
  Input::InjectTouchDown(3, {0, 0});
  Input::InjectTouchDown(4, {9, 9});
  Input::BeginFrame(0.016f);
  Input::InjectTouchCancel(4);
  Input::BeginFrame(0.016f);
  // Finger 3 was not touched by any event and just rests; the cancel concerns finger 4 alone.
  EXPECT_EQ(Phases(), (std::vector<P>{P::Stationary, P::Canceled}));
  // Stray events for a finger that never landed are ignored.
  Input::InjectTouchMove(9, {1, 1});
  Input::BeginFrame(0.016f);
  // The one left is finger 3: the cancelled finger is gone, and the move of finger 9 did not
  // create a touch.
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, FirstFingerDrivesTheMouseOnceAndPlatformCopiesAreDropped) {
  Input::InjectTouchDown(0, {40, 30});
  // The platform may send its own mouse events for a touch. The flag marks them, and they are
  // dropped because the first finger already makes the mouse press.
  Input::InjectMouseButton(0, true, /*fromTouch=*/true);
  Input::InjectMouseMove({40, 30}, true);
  Input::BeginFrame(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0)) << "held on the pressing frame too";
  EXPECT_EQ(Input::mousePosition(), Vector3(40, 30, 0));
  Input::InjectTouchDown(1, {90, 90});  // a second finger does not press again
  // Were this copy counted, the button would come up while the first finger is still down.
  Input::InjectMouseButton(0, false, true);
  Input::BeginFrame(0.016f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the platform's touch-made release is not counted";
  Input::InjectTouchUp(0, {40, 30});
  Input::BeginFrame(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MouseButtonsAxesWheelAndBackKey) {
  // Sets a starting point in a frame of its own, so the axes below measure only the second move:
  // 103 - 100 = 3 and 46 - 50 = -4.
  Input::InjectMouseMove({100, 50});
  Input::BeginFrame(0.016f);
  Input::InjectMouseButton(1, true);
  Input::InjectMouseMove({103, 46});
  Input::InjectWheel({0, 2});
  Input::InjectKey(KeyCode::Escape, true);
  Input::BeginFrame(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -4.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  Input::InjectMouseButton(1, false);
  Input::InjectKey(KeyCode::Escape, false);
  Input::BeginFrame(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // Axes and wheel hold the change of one frame, so they fall back to zero when nothing moved,
  // while the position stays.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2{});
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetMouseButton(7)) << "unknown buttons read as up";
  // Pressed and released between two frames: both edges show, the button is not held after.
  Input::InjectMouseButton(0, true);
  Input::InjectMouseButton(0, false);
  Input::BeginFrame(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(ApplicationTest, OpenUrlHandsOnlyHttpsAddressesToThePlatform) {
  std::vector<std::string> opened;
  Application::SetPlatform({[&](const std::string& u) {
                              opened.push_back(u);
                              return true;
                            },
                            RuntimePlatform::LinuxPlayer});
  EXPECT_TRUE(Application::OpenURL("https://example.org/app?id=1"));
  // Beside other schemes, the list has https addresses that must fail as well: with a space, a
  // line break, a quote or nothing after the slashes.
  for (const char* bad : {"http://example.org", "file:///etc/passwd", "https://a b", "https://x\n", "javascript:1",
                          "https://", "https://x\";rm -rf /", "ftp://x"})
    EXPECT_FALSE(Application::OpenURL(bad)) << bad;
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/app?id=1"});
  // The platform is static and its function refers to the local list, so it has to be replaced
  // before the test returns.
  Application::SetPlatform({});
}

TEST(ApplicationTest, ScreenResizePauseAndQuality) {
  int w = 0, h = 0;
  auto id = Screen::resized().Add([&](int a, int b) { w = a, h = b; });
  Screen::SetSize(640, 480);
  Screen::SetSize(0, 10);  // a minimised window's drawable is ignored
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 640, 480));
  // The handler writes to local variables; left in place, it would run on a later resize when they
  // no longer exist.
  Screen::resized().Remove(id);
  std::vector<bool> pauses;
  auto pid = Application::paused().Add([&](bool p) { pauses.push_back(p); });
  Application::SetPaused(true);
  // Pausing twice tells the listeners once, since only a change of state is passed on.
  Application::SetPaused(true);
  Application::SetPaused(false);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  Application::paused().Remove(pid);
  QualitySettings::SetQualityLevel(99);
  // A level beyond the last is brought down to the last one instead of being refused.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::levelCount() - 1);
  // The level is static too, so the test does not leave the highest one behind.
  QualitySettings::SetQualityLevel(2);
}

}  // namespace
