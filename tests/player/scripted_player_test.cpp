// A scripted player on the largest map, through the real input path only: it
// pans to each corner, flings, zooms in and out, taps and double-taps a mech
// and drags a mech of its own to the ground; once by touch, once by mouse and
// wheel.
#include <gtest/gtest.h>

#include <map>

#include "battle/faction/Faction.h"
#include "battle/units/Mech.h"
#include "tests/player/battlefield_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gestures::Driver;
using gestures::Mode;
using playertest::Battlefield;

class ScriptedPlayerTest : public ::testing::TestWithParam<Mode> {};

TEST_P(ScriptedPlayerTest, PansToEveryCornerFlingsZoomsAndCommandsMechs) {
  Battlefield field(2, {{0, "Legs", "Laser", {true, -1, 0, 6}, 3, 1}});
  ASSERT_TRUE(field.ok);
  Driver driver(field.battle.world, GetParam());
  DynamicCamera& camera = *field.camera;
  const float n = static_cast<float>(field.map->data().size);
  ASSERT_EQ(n, 80);
  const Vector2 c = Driver::Center();

  std::vector<Mech*> mechs;
  for (Unit* u : field.battle.FactionOf(0)->units())
    if (auto* mech = dynamic_cast<Mech*>(u)) mechs.push_back(mech);
  ASSERT_GE(mechs.size(), 2u);
  mechs[1]->movable = true;  // one of the player's own, to drag about
  std::map<InteractiveElement*, std::string> names{{mechs[0], "mech"}, {mechs[1], "own"}};
  gestures::Recorder recorder(*field.picker, [&](InteractiveElement* e) {
    auto it = names.find(e);
    return it == names.end() ? std::string("other") : it->second;
  });

  // Each corner: drag the ground away from it until the rig rests on the border's corner.
  camera.SetZoom(1);
  for (Vector2 corner : {Vector2{0, 0}, Vector2{n, 0}, Vector2{n, n}, Vector2{0, n}}) {
    SCOPED_TRACE(engine::ToString(Vector3{corner.x, 0, corner.y}));
    const Vector2 toward{corner.x > n / 2 ? 1.0f : -1.0f, corner.y > n / 2 ? 1.0f : -1.0f};
    for (int i = 0; i < 20; ++i) driver.Drag(c + toward * 150, c - toward * 150, 6, 40);
    EXPECT_NEAR(camera.position().x, corner.x, 1e-3f);
    EXPECT_NEAR(camera.position().z, corner.y, 1e-3f);
    EXPECT_EQ(camera.position().y, 0);
  }
  // None of it was a tap or an element's gesture.
  for (const std::string& e : recorder.log) EXPECT_TRUE(e == "began" || e == "ended") << e;
  recorder.Take();

  // Zoom in, leave the corner and fling: the rig glides on after the lift.
  driver.Pinch(c, 100, 700);
  EXPECT_FLOAT_EQ(camera.gameCamera->orthographicSize, 20);
  driver.Drag(c + Vector2{0, 200}, c + Vector2{-400, -100}, 8, 60);
  const Vector3 beforeFling = camera.position();
  EXPECT_NEAR(beforeFling.x, 400 * camera.scaleRatio(), 1e-2f);
  driver.Fling(c, c + Vector2{-300, 0}, 3);
  const Vector3 lifted = camera.position();
  driver.Wait(2);
  EXPECT_GT(lifted.x, beforeFling.x);
  EXPECT_GT(camera.position().x - lifted.x, 1) << "glided on";
  EXPECT_LT(camera.position().x, n);

  // Zoom out, then to the middle.
  driver.Pinch(c, 700, 100);
  EXPECT_FLOAT_EQ(camera.gameCamera->orthographicSize, 30);
  driver.Pinch(c, 100, 100 + 0.5f / (camera.scaleRatio() * camera.zoomSensitivityRate));
  EXPECT_NEAR(camera.zoom(), 0.5f, 0.05f);
  recorder.Take();

  // Pan the mechs into the middle of the view, by dragging empty ground at the screen's foot.
  for (int i = 0; i < 10; ++i) {
    const Vector2 s = driver.ScreenOf(mechs[0]->pivot());
    if ((s - c).magnitude() < 40) break;
    const Vector2 from{c.x, 40};
    driver.Drag(from, from + (c - s) * 0.8f, 10, 60);
  }
  ASSERT_LT((driver.ScreenOf(mechs[0]->pivot()) - c).magnitude(), 120);
  driver.Wait(1);
  recorder.Take();

  const Vector3 rigBefore = camera.position();
  driver.Tap(driver.ScreenOf(mechs[0]->pivot()));
  EXPECT_EQ(recorder.Take(), "touch mech, began, tap mech");
  driver.Wait(1);
  driver.DoubleTap(driver.ScreenOf(mechs[0]->pivot()));
  EXPECT_EQ(recorder.Take(), "touch mech, began, tap mech, began, double mech");
  driver.Wait(1);

  const Vector2 drop = c + Vector2{0, -250};
  const Vector3 dropGround = field.Ground(drop);
  driver.Drag(driver.ScreenOf(mechs[1]->pivot()), drop, 12, 2);
  EXPECT_EQ(recorder.Take(), "touch own, began, swipe own");
  EXPECT_NEAR((recorder.swipePoint - dropGround).magnitude(), 0, 0.05f);
  EXPECT_EQ(camera.position(), rigBefore) << "taps and an element's drag never move the camera";
}

INSTANTIATE_TEST_SUITE_P(ByTouchAndMouse, ScriptedPlayerTest, ::testing::Values(Mode::Touch, Mode::Mouse),
                         [](const auto& param) { return std::string(gestures::ModeName(param.param)); });

}  // namespace
