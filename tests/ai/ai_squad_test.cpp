// A squad of a bot's mechs on a generated battlefield, driven turn by turn
// without running the world, so that nothing moves but what the squad orders.
#include <gtest/gtest.h>

#include "ai/AICommander.h"
#include "ai/AISquad.h"
#include "ai_battle_fixture.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "foundation/Utils.h"

using namespace engine;

namespace {

// Each test starts with an empty squad of bot 0 whose goal is the faction's main control point. A
// test then adds members with Member, enemies with Make(1, ...), gives an order, and calls
// Perform, CheckTargets or CombatPerform one turn at a time, reading the result straight after
// each call.
class AISquadTest : public ::testing::Test {
 protected:
  // Instantiate needs both the commander and the home position, so those two are fetched first.
  // The battle and the template are members and already exist when this body runs.
  AISquadTest() : b(0, 2, 13) {
    commander = b.bot(0)->commander;
    home = b.faction(0)->mainControlPoint();
    squad = AISquad::Instantiate(squadTemplate, commander, home->position(), "Test");
  }

  /// A mech of the faction at a spot, kept out of the commander's squads.
  Mech* Make(size_t bot, int platform, int weapon, Vector3 at) {
    // The mech is built by the faction's own constructor, so it comes with everything a bought one
    // has, including a place in the commander's squads, which is undone below.
    Mech* m = b.faction(bot)->constructor->ConstructMech(platform, weapon, at);
    m->SetPosition(at);
    AICommander* c = b.bot(bot)->commander;
    // Every squad of the commander is asked, since whichever one took the mech would otherwise
    // give it orders of its own and disturb the positions and targets a test sets up.
    for (AISquad* s : {c->defenceSquad(), c->scoutSquad(), c->assaultSquad()}) s->RemoveMech(m);
    return m;
  }
  Mech* Member(Vector3 at, int platform = 0, int weapon = 0) {
    Mech* m = Make(0, platform, weapon, at);
    squad->AddMech(m);
    return m;
  }
  // Offsets count from the squad's present goal, so the same arguments name another place once an
  // order has moved the squad.
  Vector3 Goal(float dx, float dz = 0) const { return squad->position() + Vector3(dx, 0, dz); }

  AIBattle b;
  // Ranges are fixed here, so the distances used below do not shift when shipped settings are
  // tuned.
  Template squadTemplate{"Squad", [](GameObject& g) {
                           auto* s = g.AddComponent<AISquad>();
                           s->defaultVision = 10;
                           s->defenceVision = 14;
                           s->targetRange = 4;
                         }};
  AICommander* commander = nullptr;
  ControlPoint* home = nullptr;
  AISquad* squad = nullptr;
};

// In every case of the table the outermost ring is the root of maxSupply, rounded up, less one: 20
// gives 5 - 1 = 4 rings and 9 x 9 = 81 spots, 26 gives 5 rings and 121, 1 gives the centre alone
// and 0 gives nothing.
TEST_F(AISquadTest, TheSpotPatternGrowsInSquareRings) {
  EXPECT_EQ(squad->gameObject().name(), "Squad[Test]");
  EXPECT_EQ(squad->spots().size(), 81u);  // the faction's maxSupply of 20
  // The centre comes first, then each ring by rising x and, within that, rising y. Spots of inner
  // rings are not repeated: ring one goes from (0, -1) straight to (0, 1).
  const std::vector<Map::Point> first{{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1},
                                      {-2, -2}, {-2, -1}};
  EXPECT_EQ(std::vector<Map::Point>(squad->spots().begin(), squad->spots().begin() + 11), first);
  EXPECT_EQ(squad->spots().back(), (Map::Point{4, 4}));
  struct Case {
    int maxSupply;
    size_t spots;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 9}, Case{5, 25}, Case{20, 81}, Case{26, 121}}) {
    squad->BuildSpots(c.maxSupply);
    EXPECT_EQ(squad->spots().size(), c.spots) << c.maxSupply;
  }
  // The loop left the 121 spots of the last case, where index 81 is a real spot; back at 81 spots
  // it is one past the end.
  squad->BuildSpots(20);
  EXPECT_EQ(squad->GetRallyPoint(1), Goal(-1, 1));  // spot (x, y) stands at (x, 0, -y)
  // An index outside the pattern, on either side, falls back to the squad's goal.
  EXPECT_EQ(squad->GetRallyPoint(81), squad->position());
  EXPECT_EQ(squad->GetRallyPoint(-1), squad->position());
}

// The radius depends on how the squad reached its size: one member gives 1 when it has just joined
// but 0 when it is the one left behind. The grouped range is 2 more than the radius in both
// readings here.
TEST_F(AISquadTest, TheGroupingRadiusFollowsTheMembers) {
  Mech* first = Member(Goal(0));
  EXPECT_EQ(squad->rallyPointRange(), 1);
  Mech* second = Member(Goal(1));
  squad->RemoveMech(first);
  EXPECT_EQ(squad->rallyPointRange(), 0);  // one left alone
  EXPECT_EQ(squad->groupedRange(), 2);
  for (int i = 0; i < 3; ++i) Member(Goal(0, float(i)));
  EXPECT_EQ(squad->size(), 4);
  EXPECT_EQ(squad->rallyPointRange(), 2);
  EXPECT_EQ(squad->groupedRange(), 4);
  second->Destroy();  // a member destroyed leaves
  EXPECT_EQ(squad->size(), 3);
  EXPECT_EQ(squad->rallyPointRange(), 1);
  // Members fight when the squad says so.
  EXPECT_FALSE(squad->mechs.front()->controller->enableDefence);
}

// Kind and mask are renewed on every join and leave. The two flyers carry different weapons, so it
// is the platform that decides. One walker narrows the mask from 56 (8 + 16 + 32) to 16, because a
// shared path must be passable for the slowest to adapt; an empty squad counts as ground.
TEST_F(AISquadTest, AnAirSquadPlansOverWaterUntilAGroundMechJoins) {
  EXPECT_EQ(squad->GetKind(), AISquad::Kind::Ground);
  Member(Goal(0), 2, 2);
  Member(Goal(1), 2, 0);
  EXPECT_EQ(squad->kind(), AISquad::Kind::Air);
  EXPECT_EQ(squad->areaMask(), 56);
  Mech* walker = Member(Goal(2), 0, 0);
  EXPECT_EQ(squad->kind(), AISquad::Kind::Mixed);
  EXPECT_EQ(squad->areaMask(), 16);
  squad->RemoveMech(walker);
  EXPECT_EQ(squad->areaMask(), 56);
}

TEST_F(AISquadTest, AnAssaultMovesOnWithThreeOfFourGroupedACaptureWaitsForAll) {
  ControlPoint* target = b.FreePointWithMinerals();
  ASSERT_NE(target, nullptr);
  for (int i = 0; i < 3; ++i) Member(Goal(0, float(i)));
  // Four members have a grouped range of 4, so at 25 this one is clearly outside and the ratio is
  // 3 / 4.
  Mech* straggler = Member(Goal(25));
  ASSERT_FLOAT_EQ(squad->groupedRatio(), 0.75f);

  squad->Capture(target);
  ASSERT_EQ(squad->task(), AISquad::Task::Capture);
  size_t corners = squad->path().size();
  // A turn that moves on takes one corner off the path, so there must be a corner to spare for the
  // difference to show.
  ASSERT_GT(corners, 1u);
  // The capture gathers (at most the straggler is sent for) instead of moving on.
  EXPECT_LE(squad->Perform(0.1f), 1);
  EXPECT_EQ(squad->path().size(), corners);
  EXPECT_EQ(squad->position(), home->position());

  // The new order plans a path of its own, so the corners are counted again before the turn.
  squad->Assault(target);
  ASSERT_EQ(squad->task(), AISquad::Task::Assault);
  corners = squad->path().size();
  EXPECT_EQ(squad->Perform(0.1f), 0);
  EXPECT_EQ(squad->path().size(), corners - 1);  // the goal moved on to the next corner
  // Four of four: a capture moves on too.
  straggler->SetPosition(squad->position());
  // The assault has already moved the goal to a corner, so the other three must be brought along
  // too before all four count as grouped.
  for (Mech* m : squad->mechs) m->SetPosition(squad->position());
  squad->Capture(target);
  corners = squad->path().size();
  squad->Perform(0.1f);
  EXPECT_EQ(squad->path().size(), corners - 1);
}

TEST_F(AISquadTest, ACaptureThatEndsAtAnOwnPointHolds) {
  Vector3 start = home->position() + Vector3(6, 0, 0);
  // Holding at a spot 6 away gives the capture a way to go; begun at home, it would have nothing
  // to walk.
  squad->Hold(start);
  Mech* m = Member(start);
  squad->Capture(home);
  ASSERT_EQ(squad->task(), AISquad::Task::Capture);
  int turns = 0;
  // With its only member on the goal the squad is fully grouped, so each turn uses up a corner
  // until the path is empty and the task changes. The limit of 50 keeps a squad that never arrives
  // from hanging the run.
  while (squad->task() == AISquad::Task::Capture && turns < 50) {
    m->SetPosition(squad->position());  // the member keeps up
    EXPECT_EQ(squad->Perform(0.1f), 0) << "turn " << turns;
    ++turns;
  }
  EXPECT_EQ(squad->task(), AISquad::Task::Hold);
  EXPECT_TRUE(squad->path().empty());
}

TEST_F(AISquadTest, TargetsSpreadFireByPriorityLessAssists) {
  Mech* m = Member(Goal(0));
  Mech* enemy = Make(1, 0, 0, Goal(3));
  enemy->attackPriority = 2;
  squad->CheckTargets(squad->position(), squad->visionRange(), squad->combatRange());
  ASSERT_EQ(squad->targets, std::vector<Unit*>{enemy});
  ASSERT_TRUE(squad->inCombat());
  // The member must take the enemy on first: the 0.2 taken off below is for that one attacker.
  squad->CombatPerform();
  EXPECT_EQ(m->controller->target(), enemy);
  EXPECT_EQ(squad->GetAttackPriority(enemy), 1);  // 2 - 0.2, truncated
  enemy->attackPriority = 0;
  EXPECT_EQ(squad->GetAttackPriority(enemy), 0);  // -0.2 truncates toward zero
  enemy->attackPriority = -1;
  EXPECT_EQ(squad->GetAttackPriority(enemy), -1);
}

TEST_F(AISquadTest, OnlyMembersThatWereHitShiftOrBackOff) {
  Mech* hit = Member(Goal(0));
  Mech* untouched = Member(Goal(0, 1));
  Mech* enemy = Make(1, 3, 3, Goal(3));
  squad->CheckTargets(squad->position(), squad->visionRange(), squad->combatRange());
  ASSERT_TRUE(squad->inCombat());
  squad->CombatPerform();  // both take the enemy on
  ASSERT_EQ(untouched->controller->target(), enemy);
  hit->SetHealthRate(0.2f);
  // Both are equally hurt, so low health alone cannot explain a move; only the reported hit sets
  // them apart.
  untouched->SetHealthRate(0.2f);
  const Vector3 kept = untouched->movement->destination();
  int reactions = 0, moves = 0;
  for (int turn = 0; turn < 40; ++turn) {
    // The event is raised by hand and deals no damage, so the health rate, and with it the chance,
    // stays the same for all 40 turns.
    hit->controller->onMechAttacked(hit, enemy);
    moves += squad->CombatPerform();
    // A hit count back at zero means the hit was answered. With a chance of 0.8 about 32 of 40 are
    // expected, so 20 leaves room for luck. An answer may find no better place, hence fewer moves
    // than reactions.
    if (squad->hits(hit) == 0) ++reactions;
    EXPECT_EQ(squad->hits(untouched), 0);
    EXPECT_EQ(untouched->movement->destination(), kept) << "turn " << turn;
  }
  EXPECT_GT(reactions, 20);  // it shifts with the chance 1 - 0.2
  EXPECT_LE(moves, reactions);
}

TEST_F(AISquadTest, WithOnlyUnhittableTargetsLeftTheSquadIsNotInCombat) {
  Member(Goal(0), 0, 1);  // a cannon: ground targets only
  Mech* walker = Make(1, 0, 0, Goal(4));
  Mech* flyer = Make(1, 2, 0, Goal(-4));
  squad->CheckTargets(squad->position(), squad->visionRange(), squad->combatRange());
  ASSERT_EQ(squad->targets.size(), 2u);
  EXPECT_TRUE(squad->inCombat());
  // No CheckTargets follows: the destruction itself takes the walker off the list and ends the
  // combat, although the flyer is still listed.
  walker->Destroy();
  EXPECT_EQ(squad->targets, std::vector<Unit*>{flyer});
  EXPECT_FALSE(squad->inCombat());
}

TEST_F(AISquadTest, TargetsLeaveBeyondTheCombatRange) {
  Member(Goal(0));
  Mech* enemy = Make(1, 0, 0, Goal(9.9f));
  squad->CheckTargets(squad->position(), 10, 14);
  ASSERT_EQ(squad->targets.size(), 1u);
  // Picked up within 10, a target is kept until 14, so one hovering at the edge of vision does not
  // flicker in and out. At exactly 14 it is dropped.
  enemy->SetPosition(Goal(13.9f));
  squad->CheckTargets(squad->position(), 10, 14);
  EXPECT_EQ(squad->targets.size(), 1u);
  enemy->SetPosition(Goal(14));
  squad->CheckTargets(squad->position(), 10, 14);
  EXPECT_TRUE(squad->targets.empty());
}

TEST_F(AISquadTest, SpotSearchesStayInVisionAndAvoidThreats) {
  Mech* m = Member(Goal(0));
  Mech* enemy = Make(1, 3, 3, Goal(4));
  squad->CheckTargets(squad->position(), squad->visionRange(), squad->combatRange());
  Vector3 safe = squad->GetSafePoint(m);
  EXPECT_TRUE(Utils::IsRangeLow(safe, squad->position(), squad->visionRange()));
  EXPECT_EQ(squad->GetDangersCount(safe), 0);
  Vector3 attack = squad->GetOptimalAttackPoint(m, enemy);
  EXPECT_TRUE(Utils::IsRangeLow(attack, enemy->position(), m->weapon()->range()));
  // Being in range of the enemy can mean being in its reach, so an attack point need only be no
  // more dangerous than where the member stands.
  EXPECT_LE(squad->GetDangersCount(attack), squad->GetDangersCount(m->position()));
}

TEST_F(AISquadTest, AMemberThatFindsAnEnemyTurnsTheSquadWhenItsTaskAllows) {
  Mech* scout = Member(Goal(8));
  // At 12 the enemy is beyond the vision of 10 around the squad's goal, but only 4 from the scout.
  Mech* enemy = Make(1, 0, 0, Goal(12));
  int told = 0;
  squad->onEnemyDetected.Add([&](AISquad*, Unit*) { ++told; });
  const Vector3 goal = squad->position();
  // Holding with nobody around: the squad turns to fight where the member is, and resumes afterwards.
  scout->controller->onEnemyDiscovered(scout, enemy);
  EXPECT_EQ(squad->position(), scout->position());
  ASSERT_FALSE(squad->path().empty());
  // The old goal is put at the front of the path, which is how the squad finds its way back after
  // the fight.
  EXPECT_EQ(squad->path().front(), goal);
  EXPECT_EQ(squad->targets, std::vector<Unit*>{enemy});
  EXPECT_EQ(told, 1);  // the new target
  // Already fighting: the enemy is only passed on.
  Mech* other = Make(1, 0, 0, Goal(30));
  scout->controller->onEnemyDiscovered(scout, other);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(squad->targets, std::vector<Unit*>{enemy});
}

TEST_F(AISquadTest, ARetreatEndsGroupedAndTakesUpACaptureOfAPointNotItsOwn) {
  ControlPoint* refuge = b.FreePointWithMinerals();
  ASSERT_NE(refuge, nullptr);
  Mech* m = Member(Goal(0));
  squad->Retreat(refuge);
  EXPECT_EQ(squad->task(), AISquad::Task::Retreat);
  // A retreat sets its goal at the refuge at once, where a capture leaves the goal in place until
  // the squad is grouped.
  EXPECT_EQ(squad->position(), refuge->position());
  squad->Perform(0.1f);  // not there yet: gathering
  EXPECT_EQ(squad->task(), AISquad::Task::Retreat);
  m->SetPosition(squad->position());
  squad->Perform(0.1f);
  EXPECT_EQ(squad->task(), AISquad::Task::Capture);
  // The same arrival at a point the faction owns leaves nothing to capture, so the squad holds.
  squad->Retreat(home);
  m->SetPosition(squad->position());
  squad->Perform(0.1f);
  EXPECT_EQ(squad->task(), AISquad::Task::Hold);
}

}  // namespace
