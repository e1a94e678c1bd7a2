// The world the windowed game runs its scenes in: a battle opened after the
// menu (whose screen-clearing camera is kept across scenes) picks the ground
// under a tap through the battle's own camera, with ray casts and navigation
// in place, as a battle opened on its own does.
#include <gtest/gtest.h>

#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/app/application.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "game/BattleScene.h"
#include "game/GameSystems.h"
#include "game/Scenes.h"
#include "player/DynamicCamera.h"
#include "player/InteractiveElementsController.h"

namespace {

using engine::Vector2;
using engine::Vector3;

TEST(GameSystemsTest, ABattleAfterTheMenuPicksTheGroundThroughItsOwnCamera) {
  engine::Screen::SetSize(1280, 720);
  engine::Screen::SetSafeArea({0, 0, 1280, 720});
  engine::Prefs::DeleteKey(DynamicCamera::ZOOM);
  engine::Random::InitState(3);
  Scenario::Config config;
  config.size = 0;
  config.resources = 1500;
  config.mode = Scenario::Mode::Deathmatch;
  config.player = {0, 1500, {}};
  config.enemies = {{1, 800, {}}};
  auto previous = SinglePlayerScenario::gameConfigSource;
  SinglePlayerScenario::gameConfigSource = [&config] { return &config; };
  {
    engine::World world;
    GameSystems systems(world);
    RegisterScenes(world);
    engine::GameObject* clear = CreateScreenClearCamera(world);  // as the game does before the menu
    world.LoadSceneNow("Map");
    world.RunFrames(3);
    ASSERT_NE(FindBattleScenario(), nullptr);
    ASSERT_FALSE(FindBattleScenario()->refused());

    DynamicCamera* rig = DynamicCamera::Find();
    InteractiveElementsController* picker = InteractiveElementsController::Find();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(clear->destroyed()) << "kept across scenes";
    EXPECT_EQ(engine::Camera::main(), rig->gameCamera) << "the battle's camera is the scene's main camera";
    EXPECT_EQ(picker->camera(), rig->gameCamera) << "taps are picked through the battle's camera";
    Vector3 hit;
    ASSERT_TRUE(picker->Raycast(Vector2{640, 360}, &hit)) << "a tap at the centre of the view finds the ground";
    EXPECT_LT(Vector3::Distance(Vector3{hit.x, 0, hit.z}, Vector3{rig->position().x, 0, rig->position().z}), 2.0f)
        << "under the camera's centre";
    EXPECT_NE(engine::Navigation::Find(world), nullptr);
  }
  SinglePlayerScenario::gameConfigSource = previous;
}

}  // namespace
