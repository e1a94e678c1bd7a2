// The commander's turn on a generated battlefield, driven without running the
// world: when assaults and scouts form, how the defence answers a threat, when a
// squad checks for retreat, and the surrendered bot's last assault.
#include <gtest/gtest.h>

#include "ai/AICommander.h"
#include "ai/AISquad.h"
#include "ai_battle_fixture.h"
#include "battle/units/Mech.h"
#include "map/MineralPoint.h"

using namespace engine;
using Task = AISquad::Task;
using State = AICommander::State;

namespace {

struct CommanderBattle {
  CommanderBattle() : b(0, 2, 21) {
    bot = b.bot(0);
    c = bot->commander;
    home = b.faction(0)->mainControlPoint();
    enemyHome = b.faction(1)->mainControlPoint();
    bot->accuracy = 0;
  }
  /// A mech of bot i at a spot; the bot's commander puts it in its defence.
  Mech* Make(size_t i, int platform, int weapon, Vector3 at) {
    Mech* m = b.faction(i)->constructor->ConstructMech(platform, weapon, at);
    m->SetPosition(at);
    return m;
  }
  Mech* Defender(float dx = 0) { return Make(0, 0, 0, c->defenceSquad()->position() + Vector3(dx, 0, 0)); }
  void ToScouts(Mech* m) {
    c->defenceSquad()->RemoveMech(m);
    c->scoutSquad()->AddMech(m);
  }

  AIBattle b;
  AIController* bot = nullptr;
  AICommander* c = nullptr;
  ControlPoint* home = nullptr;
  ControlPoint* enemyHome = nullptr;
};

class AICommanderTest : public ::testing::Test, public CommanderBattle {};

TEST_F(AICommanderTest, NewMechsJoinTheDefence) {
  ASSERT_EQ(c->defenceSquad()->size(), 1);  // the default mech
  Defender();
  EXPECT_EQ(c->defenceSquad()->size(), 2);
  EXPECT_EQ(c->scoutSquad()->gameObject().name(), "Squad[Scout]");
  EXPECT_EQ(c->assaultSquad()->gameObject().name(), "Squad[Assault]");
}

class AssaultSize : public AICommanderTest, public ::testing::WithParamInterface<State> {};

TEST_P(AssaultSize, AnAssaultAtExactlyTheMinimumInPassiveOnly) {
  c->state = GetParam();
  c->assaultSquadSize = {3, 6};
  ToScouts(Defender());  // scouts already out: none are gathered
  Defender();
  Defender();
  ASSERT_EQ(c->defenceSquad()->size(), 3);
  c->Perform(0.1f);
  if (GetParam() == State::Passive) {
    EXPECT_EQ(c->assaultSquad()->size(), 3);
    EXPECT_EQ(c->assaultSquad()->task(), Task::Assault);
    EXPECT_EQ(c->assaultSquad()->controlPoint(), enemyHome);
    EXPECT_FALSE(c->defenceSquad()->acvite());
  } else {
    EXPECT_FALSE(c->assaultSquad()->acvite());
    EXPECT_EQ(c->defenceSquad()->size(), 3);
    Defender();  // more than the minimum
    c->Perform(0.1f);
    EXPECT_EQ(c->assaultSquad()->size(), 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Postures, AssaultSize, ::testing::Values(State::Passive, State::Aggressive));

TEST_F(AICommanderTest, PassiveScoutsAreEverySecondMechOfTheDefence) {
  c->assaultSquadSize = {10, 12};
  c->scoutSquadSize = {1, 4};
  for (int i = 0; i < 5; ++i) Defender(float(i));
  ASSERT_EQ(c->defenceSquad()->size(), 6);
  c->Perform(0.1f);
  EXPECT_EQ(c->scoutSquad()->size(), 3);
  EXPECT_EQ(c->defenceSquad()->size(), 3);
  EXPECT_NE(c->scoutSquad()->task(), Task::Hold);  // sent to a point at once
}

TEST_F(AICommanderTest, WhileAnOwnPointIsThreatenedNoScoutsAndNoAssault) {
  c->assaultSquadSize = {3, 6};
  for (int i = 0; i < 5; ++i) Defender(float(i));
  Mech* raider = Make(1, 0, 0, home->position() + Vector3(3, 0, 0));
  bot->analyser->AddEnemy(raider, bot->analyser->GetKeyPoint(home));
  ASSERT_EQ(c->GetDefencePoint(), bot->analyser->GetKeyPoint(home));
  c->Perform(0.1f);
  EXPECT_FALSE(c->scoutSquad()->acvite());
  EXPECT_FALSE(c->assaultSquad()->acvite());
  EXPECT_EQ(c->defenceSquad()->task(), Task::Defence);
  EXPECT_EQ(c->defenceSquad()->position(), home->position());
  // The threat gone, the defence holds again.
  raider->Destroy();
  c->Perform(0.1f);
  EXPECT_EQ(c->defenceSquad()->task(), Task::Hold);
}

TEST_F(AICommanderTest, TheDefencePullsMechsFromTheAssault) {
  for (int i = 0; i < 4; ++i) Defender(float(i));
  c->TransferMechs(*c->defenceSquad(), *c->assaultSquad());
  Mech* raider = Make(1, 3, 3, home->position() + Vector3(3, 0, 0));
  bot->analyser->AddEnemy(raider, bot->analyser->GetKeyPoint(home));
  c->Perform(0.1f);
  EXPECT_GT(c->defenceSquad()->size(), 0);
  EXPECT_LT(c->assaultSquad()->size(), 5);
  EXPECT_EQ(c->defenceSquad()->task(), Task::Defence);
}

TEST_F(AICommanderTest, ABeatenDefenceFallsBackToTheNearestFactoryPoint) {
  ControlPoint* outpost = b.FreePointWithMinerals();
  ASSERT_NE(outpost, nullptr);
  outpost->SetFaction(b.faction(0));
  ASSERT_TRUE(b.Build(b.faction(0), *outpost, Building::Type::Factory));
  AIData::KeyPoint* threatened = bot->analyser->GetKeyPoint(home);
  for (int i = 0; i < 3; ++i)
    bot->analyser->AddEnemy(Make(1, 3, 3, home->position() + Vector3(3, 0, float(i))), threatened);
  float e = AIAnalyser::GetEffectivity(c->defenceSquad()->mechs, threatened->enemies);
  ASSERT_LT(e, AICommander::MIN_DEFENCE_EFFECTIVITY);
  c->Perform(0.1f);
  EXPECT_EQ(c->defenceSquad()->task(), Task::Defence);
  EXPECT_EQ(c->defenceSquad()->position(), c->GetOptimalRallyPoint(outpost));
}

TEST_F(AICommanderTest, AHarassingScoutSquadInCombatChecksForRetreatBelowTheMinimumHealth) {
  c->intensity = 0.5f;
  ASSERT_FLOAT_EQ(c->minHealthRate(), 0.5f);
  for (float health : {0.49f, 0.51f}) {
    SCOPED_TRACE(health);
    CommanderBattle fresh;
    AICommander& commander = *fresh.c;
    commander.intensity = 0.5f;
    commander.assaultSquadSize = {10, 12};
    AISquad& scouts = *commander.scoutSquad();
    fresh.ToScouts(fresh.c->defenceSquad()->mechs.front());
    fresh.ToScouts(fresh.Defender(1));
    scouts.Harass(fresh.enemyHome);
    ASSERT_EQ(scouts.task(), Task::Harass);
    for (Mech* m : scouts.mechs) m->SetHealthRate(health);
    // Overwhelming enemies around the scouts.
    for (int i = 0; i < 4; ++i) fresh.Make(1, 3, 3, scouts.position() + Vector3(2, 0, float(i)));
    scouts.CheckTargets(scouts.position(), scouts.visionRange(), scouts.combatRange());
    ASSERT_TRUE(scouts.inCombat());
    commander.Perform(0.1f);
    const bool checked = scouts.task() == Task::Retreat || !scouts.acvite();
    EXPECT_EQ(checked, health < 0.5f);
  }
}

TEST_F(AICommanderTest, ASurrenderedBotThrowsEveryMechIntoTheAssault) {
  for (int i = 0; i < 3; ++i) Defender(float(i));
  ToScouts(Defender(4));
  c->Release();
  ASSERT_EQ(c->state, State::Surrender);
  c->Perform(0.1f);
  EXPECT_FALSE(c->scoutSquad()->acvite());
  EXPECT_FALSE(c->defenceSquad()->acvite());
  EXPECT_EQ(c->assaultSquad()->size(), 5);
  EXPECT_EQ(c->assaultSquad()->task(), Task::Assault);
  EXPECT_EQ(c->assaultSquad()->controlPoint(), enemyHome);  // the most valuable enemy point
  Defender();  // still coming out of the factories: joins at the next turn
  c->Perform(0.1f);
  EXPECT_FALSE(c->defenceSquad()->acvite());
  EXPECT_EQ(c->assaultSquad()->size(), 6);
}

TEST_F(AICommanderTest, ScoutsSortFastAircraftWithUniversalWeaponsFirst) {
  AICommander::ScoutsEffectivityComparer comparer;
  Mech* wheels = Make(0, 0, 0, home->position());   // fast ground, universal
  Mech* legs = Make(0, 3, 0, home->position());     // slow ground, universal
  Mech* air = Make(0, 2, 0, home->position());      // aircraft, universal
  Mech* rockets = Make(0, 2, 2, home->position());  // aircraft, anti-air
  EXPECT_GT(comparer.Compare(air, wheels), 0);
  EXPECT_LT(comparer.Compare(wheels, air), 0);
  EXPECT_GT(comparer.Compare(wheels, legs), 0);
  EXPECT_GT(comparer.Compare(air, rockets), 0);
  EXPECT_EQ(comparer.Compare(wheels, wheels), 0);
  // An aircraft with rockets against a ground universal: +1 for the air, -2 for the weapon.
  EXPECT_LT(comparer.Compare(rockets, wheels), 0);
  // The sort is stable and the same every time, with a comparer that is no strict weak order.
  AISquad& defence = *c->defenceSquad();
  AISquad& scouts = *c->scoutSquad();
  c->TransferMechs(defence, *c->assaultSquad());  // only these four
  for (Mech* m : {legs, rockets, wheels, air}) {
    c->assaultSquad()->RemoveMech(m);
    defence.AddMech(m);
  }
  // Sorted: air, wheels, legs, rockets (rockets beat air on nothing but lose on the weapon). Every second
  // mech from the first: the aircraft; legs would be a ground mech for an air squad that has its minimum.
  c->GatherScoutsSquad(defence, scouts, {1, 4});
  EXPECT_EQ(scouts.mechs, std::vector<Mech*>{air});
  c->TransferMechs(scouts, defence);
  std::vector<Mech*> order{legs, rockets, wheels, air};
  for (Mech* m : order) defence.RemoveMech(m);
  for (Mech* m : order) defence.AddMech(m);
  c->GatherScoutsSquad(defence, scouts, {2, 4});
  EXPECT_EQ(scouts.mechs, (std::vector<Mech*>{air, legs}));
  EXPECT_EQ(scouts.kind(), AISquad::Kind::Mixed);
}

}  // namespace
