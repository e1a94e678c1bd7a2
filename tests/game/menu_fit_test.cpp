// The menu's screens in a wide and in a 4:3 window: every button and tab lies
// wholly inside the window and is large enough to hit with a mouse.
#include <gtest/gtest.h>

#include <string>

#include "game/CampaignScreens.h"
#include "game/MenuScreens.h"
#include "game/ResearchScreen.h"
#include "tests/support/menu_scene.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIWidgets.h"

namespace {

// Each window size is one parameter of the suite. The test sets the screen to that size, loads the
// menu scene, and passes the buttons, tab buttons and toggle buttons of six screens to ExpectFits,
// which projects their rectangles through the interface camera and compares the corners with the
// window in pixels. The size has to be in place before the scene loads, because the screens are
// laid out for it.
struct Window {
  int width, height;
};

class MenuFitTest : public menu_test::MenuScene, public ::testing::WithParamInterface<Window> {};

/// Checks the element's hit rectangle, seen through the interface camera, against the window.
template <class T>
void ExpectFits(const T& element, const std::string& screen, Window window) {
  UIManager* m = UIManager::current();
  ASSERT_TRUE(m && m->uiCamera);
  const engine::Vector3 p = element.position();
  // The position is the centre of the element, so half the size goes to either side: an element at
  // x 100 with width 40 reaches from 80 to 120 before projection.
  const engine::Vector3 low = m->uiCamera->WorldToScreenPoint({p.x - element.size.x / 2, p.y - element.size.y / 2, p.z});
  const engine::Vector3 high = m->uiCamera->WorldToScreenPoint({p.x + element.size.x / 2, p.y + element.size.y / 2, p.z});
  const std::string name = screen + "/" + element.gameObject().name();
  EXPECT_GE(low.x, 0) << name;
  EXPECT_GE(low.y, 0) << name;
  EXPECT_LE(high.x, static_cast<float>(window.width)) << name;
  EXPECT_LE(high.y, static_cast<float>(window.height)) << name;
  // The minimum is measured after projection, in screen pixels, so the same element can pass in
  // the larger window and fail in the smaller one.
  EXPECT_GE(high.x - low.x, 36) << name << " is too narrow for a mouse";
  EXPECT_GE(high.y - low.y, 36) << name << " is too low for a mouse";
}

TEST_P(MenuFitTest, EveryButtonOfTheMenusScreensLiesInsideTheWindow) {
  const Window window = GetParam();
  engine::Screen::SetSize(window.width, window.height);
  engine::Screen::SetSafeArea({0, 0, static_cast<float>(window.width), static_cast<float>(window.height)});
  world.LoadSceneNow("Main");
  world.RunFrames(5);
  int checked = 0;
  // ASSERT_NE returns from the lambda alone, so a missing screen fails the test while the screens
  // after it are still checked.
  auto check = [&](UIScreen* screen) {
    ASSERT_NE(screen, nullptr);
    const std::string name = screen->gameObject().name();
    // The comma operator counts the button whether or not it fits, so the final count tells how
    // many were examined, not how many passed.
    for (UIButton* b : screen->gameObject().GetComponentsInChildren<UIButton>(true)) ExpectFits(*b, name, window), ++checked;
    for (UITabButton* b : screen->gameObject().GetComponentsInChildren<UITabButton>(true))
      ExpectFits(*b, name, window), ++checked;
    for (UIToggleButton* b : screen->gameObject().GetComponentsInChildren<UIToggleButton>(true))
      ExpectFits(*b, name, window), ++checked;
  };
  check(world.FindObjectOfType<MainScreen>());
  check(world.FindObjectOfType<CustomGameScreen>());
  check(world.FindObjectOfType<CorporationScreen>());
  check(world.FindObjectOfType<DominationScreen>());
  check(world.FindObjectOfType<CongratulationScreen>());
  check(world.FindObjectOfType<ResearchScreen>());
  // Without a minimum, screens that came up without buttons would pass, as no check would have
  // run.
  EXPECT_GT(checked, 40);
}

// The generator names the cases by size, such as 1280x720, so a failing window can be read from
// the test's name.
INSTANTIATE_TEST_SUITE_P(Windows, MenuFitTest, ::testing::Values(Window{1280, 720}, Window{1024, 768}),
                         [](const ::testing::TestParamInfo<Window>& param) {
                           return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace
