// The tutorial's scripted enemy and its pointer: a station's guard stays within
// reach of its post and takes on only what comes near it; the pointer keeps its
// colours, follows its target and animates while the game is paused.
#include <gtest/gtest.h>

#include "battle/faction/FactionConstructor.h"
#include "battle/units/Depot.h"
#include "battle/units/Mech.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "foundation/Utils.h"
#include "map/MapData.h"
#include "tests/tutorial/tutorial_battle.h"
#include "ui/UIWorldMarkers.h"

namespace {

using engine::Vector3;
using tutorialtest::TutorialBattle;

// Drives the tutorial's enemy controller and pointer directly, in a battle whose stages have been
// removed so that no instruction interferes. Each test changes something by hand, such as spawning
// a station, placing a guard or selecting a target, then reads the result at once or after running
// frames with Wait or WaitFor. Distances are measured on the ground, ignoring height, because
// posts and mechs may stand at different levels.
float GroundDistance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, 0, a.z - b.z}.magnitude(); }

// The stages are cleared in prepare, which runs after the scene is built but before its first
// frame, so none of them has started. Seed, minerals and mode keep their defaults.
TutorialBattle::Options NoStages() {
  return {.prepare = [](TutorialBattle& t) { t.scenario->stages.clear(); }};
}

TEST(TutorialEnemyTest, AStationGetsOneGuardPostedAtItsSpawnPointWithItsOwnDefenceOff) {
  TutorialBattle b(NoStages());
  ASSERT_TRUE(b.ok);
  TutorialEnemyController& enemy = *b.scenario->enemyController;
  enemy.SpawnStation(b.map->MapToWorldPoint(b.map->data().spots.back(), false));
  ASSERT_EQ(enemy.buildings.size(), 1u);
  auto* station = dynamic_cast<Station*>(enemy.buildings[0]);
  ASSERT_NE(station, nullptr) << "the constructor's first building";
  ASSERT_EQ(enemy.mechs.size(), 1u);
  Mech* guard = enemy.mechs[0];
  EXPECT_EQ(enemy.defencePointsMap.at(guard), station->GetSpawnPoint());
  EXPECT_FALSE(guard->controller->enableDefence);
  // The mech has to leave both the list and the map at once, with no frame in between; a leftover
  // key in the map would point to a destroyed mech.
  guard->Destroy();
  EXPECT_TRUE(enemy.mechs.empty());
  EXPECT_TRUE(enemy.defencePointsMap.empty());
  station->Destroy();
  EXPECT_TRUE(enemy.buildings.empty());
}

TEST(TutorialEnemyTest, AGuardStraysNoFartherThanItsActiveRangeAndEngagesOnlyWithinItsDefenceRange) {
  // The cases close in on two limits measured from the post. A guard 8.5 away is called back while
  // one 7.9 away is not, and a unit 5 away is attacked while one 7 away is left alone.
  struct Case {
    const char* name;
    float guardFromPost;  // along the way to the map's middle
    bool fighting;        // the guard has a target already
    float unitFromPost;   // the player's mech, sideways
    bool sentBack, attacks;
  };
  for (const Case& c : {Case{"8.5 out while fighting", 8.5f, true, 5, true, false},
                        Case{"7.9 out, a unit at 5", 7.9f, false, 5, false, true},
                        Case{"7.9 out, a unit at 7", 7.9f, false, 7, false, false}}) {
    SCOPED_TRACE(c.name);
    TutorialBattle b(NoStages());
    ASSERT_TRUE(b.ok);
    TutorialEnemyController& enemy = *b.scenario->enemyController;
    const Vector3 post = b.map->MapToWorldPoint(b.map->data().spots.back(), false);
    const float half = static_cast<float>(b.map->data().size) / 2;
    Vector3 along = b.map->MapToWorldPoint(static_cast<int>(half), static_cast<int>(half), false) - post;
    // Height is dropped before normalizing, so the direction has length 1 on the ground and a
    // factor of 8.5 really means 8.5 from the post.
    along.y = 0;
    along = along.normalized();
    // A quarter turn of the direction on the ground. With the guard 7.9 out and the unit 5 to the
    // side, the two are about 9.3 apart, so the attack in the second case depends on the unit's
    // distance from the post, not from the guard.
    const Vector3 side{-along.z, 0, along.x};
    Mech* guard = b.enemy->constructor->ConstructMech(0, 0, post + along * c.guardFromPost);
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(enemy.mechs, std::vector<Mech*>{guard});
    // No station was spawned here, so the guard's post is entered by hand.
    enemy.defencePointsMap[guard] = post;
    Mech* unit = b.faction->constructor->ConstructMech(0, 0, post + side * c.unitFromPost);
    ASSERT_NE(unit, nullptr);
    unit->controller->enableDefence = false;
    // A mech set down even slightly elsewhere could fall on the other side of a limit, so both
    // positions are checked before the controller looks.
    ASSERT_NEAR(GroundDistance(guard->position(), post), c.guardFromPost, 0.05f);
    ASSERT_NEAR(GroundDistance(unit->position(), post), c.unitFromPost, 0.05f);
    if (c.fighting) guard->Attack(unit);
    enemy.SetTick(0);  // the next physics step looks, once
    ASSERT_TRUE(b.WaitFor(1, [&] { return enemy.currentTick() >= 1; }));
    // The guard should hold the unit as its target in the second case alone: the first had it and
    // must drop it, the third never takes it.
    EXPECT_EQ(guard->controller->target() == unit, c.attacks || (c.fighting && !c.sentBack));
    if (c.sentBack) {
      EXPECT_LT(GroundDistance(guard->movement->destination(), post), 0.5f);
      EXPECT_EQ(guard->controller->target(), nullptr);
    }
    if (!c.attacks && !c.fighting) {
      EXPECT_EQ(guard->controller->target(), nullptr);
    }
  }
}

TEST(TutorialPointerTest, AColourOnceSetIsKeptBySelectionsWithoutOne) {
  TutorialBattle b(NoStages());
  ASSERT_TRUE(b.ok);
  TutorialPointer& pointer = b.pointer();
  const engine::Color red{1, 0, 0, 1};
  // Red is given once; the point and the mech selected after it bring no colour. The waits let
  // frames run, so the brackets are drawn again under each selection.
  pointer.Select(Vector3{10, 0, 10}, 1, red);
  b.Wait(0.5f);
  pointer.Select(Vector3{12, 0, 12}, 2);
  b.Wait(0.5f);
  Mech* mech = nullptr;
  for (Unit* u : b.faction->units())
    if ((mech = dynamic_cast<Mech*>(u))) break;
  ASSERT_NE(mech, nullptr);
  pointer.Select(mech);
  b.Wait(0.5f);
  for (UICursor* bracket : {pointer.cursor, pointer.marker}) {
    // Without this check an empty list would pass the loop below with nothing compared.
    ASSERT_FALSE(bracket->colors.empty()) << "drawn";
    for (const engine::Color& c : bracket->colors) {
      EXPECT_EQ(c.r, 1);
      EXPECT_EQ(c.g, 0);
      EXPECT_EQ(c.b, 0);
    }
  }
}

TEST(TutorialPointerTest, ItFollowsItsTargetAndAnimatesWhilePausedAndOnlyAFixedPointRestartsTheMarkersPulse) {
  TutorialBattle b(NoStages());
  ASSERT_TRUE(b.ok);
  TutorialPointer& pointer = b.pointer();
  Mech* mech = nullptr;
  for (Unit* u : b.faction->units())
    if ((mech = dynamic_cast<Mech*>(u))) break;
  ASSERT_NE(mech, nullptr);
  pointer.Select(mech);
  EXPECT_EQ(pointer.area(), mech->bound);
  // The intro timer starts at its full length and counts down, so zero or less means the intro is
  // over.
  EXPECT_EQ(pointer.animationTimer(), pointer.animationTime);
  Game::SetPause(true);
  b.Wait(1);
  EXPECT_LE(pointer.animationTimer(), 0) << "the intro ran on unscaled time";
  EXPECT_NEAR(pointer.cursorTimer(), pointer.animationSpeed * 1, 0.1f);
  EXPECT_GT(pointer.markerTimer(), 0);
  EXPECT_EQ(pointer.position(), mech->pivot());
  // The cursor frames the target's bound plus its pulse; the marker pulses on its own scale.
  const float pulse = pointer.cursorAnimationCurve.Evaluate(engine::Mathf::PingPong(pointer.cursorTimer(), 1));
  // PingPong folds the growing timer back and forth between 0 and 1, so a timer of 1.3 reads the
  // curve at 0.7.
  EXPECT_NEAR(pointer.cursor->area.x, pointer.area() + pointer.cursorAnimationArea * pulse, 0.05f);
  EXPECT_GE(pointer.marker->area.x, pointer.markerAnimationArea * pointer.cursorAnimationCurve.Evaluate(0) - 1e-3f);
  const float marker = pointer.markerTimer();
  pointer.Select(mech);
  EXPECT_EQ(pointer.markerTimer(), marker) << "kept on a new element";
  EXPECT_EQ(pointer.cursorTimer(), 0);
  // A fixed point clears the target and restarts the marker's pulse, while selecting the mech
  // above restarted the cursor's alone.
  pointer.Select(Vector3{5, 0, 5}, 0.25f);
  EXPECT_EQ(pointer.markerTimer(), 0);
  EXPECT_EQ(pointer.target(), nullptr);
  pointer.Hide();
  EXPECT_FALSE(pointer.show());
  // The pause is not tied to this battle object, so it is lifted before the next test starts.
  Game::SetPause(false);
}

}  // namespace
