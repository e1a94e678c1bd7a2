// The battle's interface as built for the battle scene: the HUD's controls lie
// inside the screen's safe area without overlapping on a phone's and a wide
// screen, with or without a notch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/BattleHud.h"
#include "content/ui/InterfaceRoot.h"
#include "engine/app/application.h"
#include "player/HUD.h"
#include "tests/support/gesture_driver.h"
#include "ui/UIManager.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// The element is a plain pointer into the interface, which the test's world owns. The size is
// copied when the list is built, while ScreenRect reads the position on each call.
struct Control {
  std::string name;
  const UIElement* element;
  Vector2 size;
};

/// The control's rectangle in screen pixels.
Rect ScreenRect(const Control& c) {
  engine::Camera* cam = UIManager::current()->uiCamera.get();
  // The position is taken as the centre: a 240 by 46 control reaches 120 units to each side and 23
  // up and down. Rotation and scale of the element are not applied.
  const Vector3 p = c.element->position();
  const Vector3 a = cam->WorldToScreenPoint(p - Vector3{c.size.x / 2, c.size.y / 2, 0});
  const Vector3 b = cam->WorldToScreenPoint(p + Vector3{c.size.x / 2, c.size.y / 2, 0});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Strict comparisons let edges touch: one control ending at x = 100 and another starting there
// give 100 < 100, so they count as apart.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The safe area is x, y, width, height in pixels: the notch case runs from 132 to 132 + 2076 =
// 2208, leaving 132 at either end of 2340. The text in what becomes a test name suffix, so it must
// be unique and free of spaces.
struct Screen {
  const char* what;
  int width, height;
  Rect safe;
};

class BattleInterfaceTest : public ::testing::TestWithParam<Screen> {};

TEST_P(BattleInterfaceTest, ControlsLieInsideTheSafeAreaApartAndKeepTheirTouches) {
  const Screen s = GetParam();
  // Size and safe area are static state that outlives a test, so each case sets both before it
  // builds the interface.
  engine::Screen::SetSize(s.width, s.height);
  engine::Screen::SetSafeArea(s.safe);
  engine::World world;
  UIManager* ui = content::ui::BuildInterfaceRoot(world);
  HUD* hud = content::ui::BuildBattleInterface(&ui->transform()).hud;
  world.Frame();
  // The qualified name runs UIScreen's own Show, whatever HUD overrides or overloads.
  hud->UIScreen::Show();
  world.Frame(1);

  std::vector<Control> controls = {
      {"menu", hud->menuButton.get(), hud->menuButton->size},
      {"buildings", hud->buildingButton.get(), hud->buildingButton->size},
      {"constructor", hud->constructorButton.get(), hud->constructorButton->size},
      {"upgrades", hud->upgradeButton.get(), hud->upgradeButton->size},
      {"rally point", hud->rallyPointButton.get(), hud->rallyPointButton->size},
      {"units", hud->unitsButton.get(), hud->unitsButton->size},
      {"minimap", hud->miniMapView.get(), hud->miniMapView->size},
      {"resources", hud->resurcesBar->view.get(), {240, 46}},
  };
  // Each order panel at its fullest.
  for (ActionPanel* panel : {hud->buildingsPanel.get(), hud->mechsPanel.get()}) {
    while (UIDraggableButton* b = panel->AddElement()) b->SetDisable(false);
    for (int i = 0; i < 90; ++i) world.Frame();  // the row has glided into place
    // Buttons of one panel share its name, so a failure tells the panel but not which button.
    for (UIDraggableButton* b : panel->activeButtons())
      controls.push_back({panel->gameObject().name(), b, b->size});
  }
  for (const Control& c : controls) {
    const Rect r = ScreenRect(c);
    EXPECT_GE(r.x, s.safe.x - 0.5f) << c.name;
    EXPECT_GE(r.y, s.safe.y - 0.5f) << c.name;
    EXPECT_LE(r.xMax(), s.safe.xMax() + 0.5f) << c.name;
    EXPECT_LE(r.yMax(), s.safe.yMax() + 0.5f) << c.name;
  }
  // Each pair is compared once and no control with itself; buttons of the two panels are compared
  // with each other too, so both full rows must fit at the same time.
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(Overlap(ScreenRect(controls[i]), ScreenRect(controls[j])))
          << controls[i].name << " and " << controls[j].name;

  // A control keeps its own touch.
  int menu = 0;
  hud->onMenuButtonClicked.Add([&](HUD*) { ++menu; });
  gestures::Driver driver(world, gestures::Mode::Touch);
  driver.Tap(*hud->menuButton);
  EXPECT_EQ(menu, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BattleInterfaceTest,
    ::testing::Values(Screen{"phone", 1280, 720, {0, 0, 1280, 720}}, Screen{"notch", 2340, 1080, {132, 0, 2076, 1080}},
                      Screen{"tablet", 2048, 1536, {0, 0, 2048, 1536}}, Screen{"small", 800, 480, {0, 0, 800, 480}}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
