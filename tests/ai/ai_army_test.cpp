// The bots' armies in running battles on generated maps, their mechs given
// through the constructor: scouts take neutral points, threats draw the defence,
// an assault razes a base nobody commands, a surrendered bot attacks with all it has.
#include <gtest/gtest.h>

#include "ai/AICommander.h"
#include "ai/AISquad.h"
#include "ai_battle_fixture.h"
#include "battle/units/Mech.h"
#include "battle/units/Building.h"
#include "battle/units/Movement.h"
#include "foundation/Utils.h"

using namespace engine;
using Task = AISquad::Task;

namespace {

constexpr int FRAMES_PER_MINUTE = 30 * 60;

Mech* Give(AIBattle& b, size_t bot, int platform, int weapon, int count) {
  Mech* last = nullptr;
  ControlPoint* home = b.faction(bot)->mainControlPoint();
  for (int i = 0; i < count; ++i) {
    Vector3 at = b.map()->GetNavMeshPoint(home->position() + Vector3(float(i % 3) - 1, 0, float(i / 3) + 3), 16, 4);
    last = b.faction(bot)->constructor->ConstructMech(platform, weapon, at);
  }
  return last;
}

/// Runs until done() or the minutes are up; whether done() came true.
template <class F>
bool RunUntil(AIBattle& b, float minutes, F done) {
  for (int i = 0; i < int(minutes * FRAMES_PER_MINUTE); ++i) {
    if (done()) return true;
    b.world.Frame();
  }
  return done();
}

TEST(AIArmy, ScoutsCaptureNeutralPoints) {
  AIBattle b(0, 2, 31);
  b.bot(1)->SetEnabled(false);  // the other side stays at home
  Give(b, 0, 0, 0, 3);
  Faction* f = b.faction(0);
  ASSERT_EQ(f->controlPoints().size(), 1u);
  EXPECT_TRUE(RunUntil(b, 5, [&] { return f->controlPoints().size() > 1; }));
  for (ControlPoint* p : f->controlPoints()) EXPECT_NE(p, b.faction(1)->mainControlPoint());
}

TEST(AIArmy, EnemiesNearARefineryDrawTheDefenceWhichPullsFromTheAssault) {
  AIBattle b(0, 2, 32);
  b.bot(1)->SetEnabled(false);
  AICommander& c = *b.bot(0)->commander;
  Give(b, 0, 1, 1, 4);
  c.TransferMechs(*c.defenceSquad(), *c.assaultSquad());
  c.assaultSquad()->Hold(c.assaultSquad()->position());
  ControlPoint* home = b.faction(0)->mainControlPoint();
  Vector3 near = b.map()->GetNavMeshPoint(home->position() + Vector3(4, 0, 4), 16, 4);
  b.faction(1)->constructor->ConstructMech(0, 0, near);
  b.faction(1)->constructor->ConstructMech(0, 0, near);
  bool pulled = RunUntil(b, 1, [&] {
    return c.defenceSquad()->task() == Task::Defence && c.defenceSquad()->size() > 0 && c.assaultSquad()->size() < 5;
  });
  EXPECT_TRUE(pulled);
}

TEST(AIArmy, AnAssaultRazesABaseNobodyCommandsAndTakesItsPoint) {
  AIBattle b(0, 2, 33);
  // The second corporation keeps its buildings but nothing plays it.
  b.bot(1)->SetEnabled(false);
  for (Mech* m : b.bot(1)->analyser->mechs) m->Destroy();
  AICommander& c = *b.bot(0)->commander;
  // Aggressive: the whole defence goes once it is larger than the minimum.
  c.state = AICommander::State::Aggressive;
  c.assaultSquadSize = {6, 12};
  Give(b, 0, 1, 0, 8);
  Faction* enemy = b.faction(1);
  ControlPoint* base = enemy->mainControlPoint();
  bool razed = RunUntil(b, 6, [&] {
    for (Unit* u : enemy->units())
      if (dynamic_cast<Building*>(u) && u->alive()) return false;
    return true;
  });
  EXPECT_TRUE(razed);
  // Taking the point leaves the other corporation nothing to fall back to: it gives up.
  EXPECT_TRUE(RunUntil(b, 3, [&] { return base->faction() == b.faction(0); }));
  EXPECT_TRUE(b.scenario->completed());
  EXPECT_TRUE(b.bot(1)->surrendered());
}

TEST(AIArmy, AnOverwhelmingForceMakesTheScoutsRetreat) {
  AIBattle b(0, 2, 35);
  b.bot(1)->SetEnabled(false);
  AICommander& c = *b.bot(0)->commander;
  c.assaultSquadSize = {10, 12};
  // Heavy enemies come to the nearest neutral point, where the scouts are sent.
  ControlPoint* trap = nullptr;
  AIAnalyser& a = *b.bot(0)->analyser;
  for (int i = 0; i < a.keyPointsCount() && !trap; ++i)
    if (!a.GetKeyPoint(i)->faction()) trap = a.GetKeyPoint(i)->controlPoint;
  ASSERT_NE(trap, nullptr);
  Give(b, 0, 0, 0, 3);
  bool sent = RunUntil(b, 0.5f, [&] { return c.scoutSquad()->task() == Task::Capture; });
  ASSERT_TRUE(sent);
  ASSERT_EQ(c.scoutSquad()->controlPoint(), trap);
  // Placed once the scouts are on their way: a point's sight would show them beforehand.
  for (int i = 0; i < 6; ++i)
    b.faction(1)->constructor->ConstructMech(3, 3, b.map()->GetNavMeshPoint(trap->position() + Vector3(float(i % 3), 0, float(i / 3)), 16, 4));
  bool fought = false;
  bool retreated = RunUntil(b, 3, [&] {
    fought = fought || c.scoutSquad()->inCombat();
    return c.scoutSquad()->task() == Task::Retreat || !c.scoutSquad()->acvite();
  });
  EXPECT_TRUE(retreated);
  EXPECT_TRUE(fought);
}

TEST(AIArmy, ASurrenderedBotsWholeArmyAttacks) {
  AIBattle b(0, 3, 34);
  AIController& loser = *b.bot(0);
  Give(b, 0, 0, 0, 5);
  b.faction(0)->mainControlPoint()->SetFaction(nullptr);
  ASSERT_TRUE(loser.surrendered());
  ASSERT_FALSE(b.scenario->completed());
  AICommander& c = *loser.commander;
  ASSERT_TRUE(RunUntil(b, 0.5f, [&] { return c.assaultSquad()->size() == 6; }));
  EXPECT_EQ(c.assaultSquad()->task(), Task::Assault);
  ControlPoint* target = c.assaultSquad()->controlPoint();
  ASSERT_NE(target, nullptr);
  auto meanDistance = [&] {
    float sum = 0;
    for (Mech* m : c.assaultSquad()->mechs) sum += Vector3::Distance(m->position(), target->position());
    return sum / float(std::max(1, c.assaultSquad()->size()));
  };
  float before = meanDistance();
  b.Frames(30 * 30);
  EXPECT_LT(meanDistance(), before);
  EXPECT_FALSE(c.defenceSquad()->acvite());
  EXPECT_FALSE(c.scoutSquad()->acvite());
}

}  // namespace
