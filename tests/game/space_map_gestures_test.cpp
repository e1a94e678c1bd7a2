// The campaign's space map in the menu scene, played with injected input by
// finger and by mouse: a tap on a planet selects it through the recogniser's
// ray cast onto the map's collider plane, a drag pans the camera with the
// finger, a release glides on, and a targeted planet sits where the campaign
// screen's centre offset points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "campaign/DominationController.h"
#include "campaign/PlanetView.h"
#include "campaign/PlanetsMap.h"
#include "campaign/SpaceCamera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/CampaignScreens.h"
#include "game/MainSceneView.h"
#include "game/MenuDomination.h"
#include "game/services/GameResources.h"
#include "tests/support/menu_scene.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class SpaceMapGesturesTest : public menu_test::MenuScene, public ::testing::WithParamInterface<gestures::Mode> {
 protected:
  engine::PhysicsScene physics{world};
  GameResourcesData::DominationGame game{0, {1, 2, 3}};
  DominationController* controller = nullptr;
  DominationScreen* screen = nullptr;
  InteractiveElementsController* recogniser = nullptr;
  SpaceCameraSpace* space = nullptr;

  void SetUp() override {
    MenuScene::SetUp();
    world.LoadSceneNow("Main");
    world.RunFrames(5);
    // The campaign as the menu scene wires it: its screen, its recogniser, the camera rig.
    auto* menu = world.FindObjectOfType<MenuDomination>();
    ASSERT_NE(menu, nullptr);
    controller = menu->controller.get();
    screen = menu->dominationScreen.get();
    ASSERT_TRUE(controller && screen && screen->elementsController);
    recogniser = screen->elementsController.get();
    space = &menu->space;
    ASSERT_NE(controller->planetsMap, nullptr) << "the menu scene carries the map";
    if (GameResources* holder = GameResources::Find()) holder->data.tutorialCompleted = true;
  }

  void Enter() {
    ASSERT_TRUE(controller->Init(&game, nullptr, false));
    world.RunFrames(20);
  }
  engine::Camera* eye() const { return space->camera->spaceCamera; }
  Vector2 ScreenOf(Vector3 p) const {
    const Vector3 s = eye()->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
};

TEST_P(SpaceMapGesturesTest, ATapOnAPlanetSelectsItAndTheCameraBringsItToTheOffsetSpot) {
  Enter();
  Planet* first = controller->selectedPlanet();
  ASSERT_NE(first, nullptr);
  const Vector3 spot = space->interfaceCamera->WorldToScreenPoint({screen->centerOffset.x, screen->centerOffset.y, 0});
  // Shown at once where the screen's offset points (the ray from that spot hit the map's plane).
  EXPECT_NEAR(ScreenOf(first->position()).x, spot.x, 1.5f);
  EXPECT_NEAR(ScreenOf(first->position()).y, spot.y, 1.5f);

  // Another planet on the screen, tapped where it is seen.
  Planet* other = nullptr;
  for (Planet* p : controller->planetsMap->planets) {
    const Vector2 s = ScreenOf(p->position());
    if (p != first && s.x > 40 && s.x < 1240 && s.y > 40 && s.y < 680) other = p;
  }
  ASSERT_NE(other, nullptr);
  gestures::Driver driver(world, GetParam());
  driver.Tap(ScreenOf(other->position()));
  EXPECT_EQ(controller->selectedPlanet(), other);
  EXPECT_TRUE(other->marker->selected);
  EXPECT_EQ(other->marker->selectColor, game.player.faction);
  EXPECT_FALSE(first->marker->selected);
  // The camera glides until the tapped planet sits at the spot.
  driver.Wait(3);
  EXPECT_NEAR(ScreenOf(other->position()).x, spot.x, 1.5f);
  EXPECT_NEAR(ScreenOf(other->position()).y, spot.y, 1.5f);

}

TEST_P(SpaceMapGesturesTest, ADragPansWithTheFingerAndAReleaseGlidesOn) {
  Enter();
  gestures::Driver driver(world, GetParam());
  driver.Wait(2);
  // A point of the map under the finger stays under it while the finger drags (towards the
  // map's inside, away from the border: the home lies at its left edge).
  const Vector2 from{640, 360}, to{500, 360};
  Vector3 under;
  ASSERT_TRUE(recogniser->Raycast(from, &under));
  driver.Down(0, from);
  for (int i = 1; i <= 4; ++i) driver.Move(0, from + (to - from) * (static_cast<float>(i) / 4));
  EXPECT_NEAR(ScreenOf(under).x, to.x, 2.0f);
  EXPECT_NEAR(ScreenOf(under).y, to.y, 2.0f);
  // Released: the map goes on the way it was dragged, by less than the last step of 35 pixels
  // (damping has taken some of it), then stops.
  driver.Up(0, to);
  driver.Wait(2);
  const float rest = ScreenOf(under).x;
  EXPECT_LT(rest, to.x - 8) << "the map glides on after the release";
  EXPECT_GT(rest, to.x - 35);
  EXPECT_NEAR(ScreenOf(under).y, to.y, 2.0f);
  driver.Wait(1);
  EXPECT_NEAR(ScreenOf(under).x, rest, 0.5f) << "and comes to rest";
}

INSTANTIATE_TEST_SUITE_P(ByFingerAndMouse, SpaceMapGesturesTest,
                         ::testing::Values(gestures::Mode::Touch, gestures::Mode::Mouse),
                         [](const ::testing::TestParamInfo<gestures::Mode>& i) { return std::string(gestures::ModeName(i.param)); });

}  // namespace
