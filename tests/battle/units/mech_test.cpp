// Mechs: their movement over the navigation mesh, their behaviour's states and
// commands, and what platform, weapon and upgrades make of them.
#include <gtest/gtest.h>

#include "battle/units/HitController.h"
#include "battle/units/MechFireAnimation.h"
#include "battle/units_fixture.h"

using engine::Vector3;
using State = MechController::State;

namespace {

// Plays mechs forward one fixed step at a time on a baked navigation mesh and compares their
// state, position and the damage they do with figures worked out from speed, range and cooldown.
// Each test builds its factions and mechs, gives an order or a hit, then steps until a condition
// holds or for a set time. Events are recorded by handlers added before the action that raises
// them. The parts come from the fixture's shared technologies, so a test changes those before it
// makes a mech. The closing skirmish builds its own fixture for each run and compares two whole
// battles.
class MechsTest : public ::testing::Test, public UnitsFixture {
 protected:
  // A fatal failure in SetUp skips the test body, so no mech is ever ordered about without a mesh
  // to walk on.
  void SetUp() override { ASSERT_TRUE(baked); }
  /// Runs until pred holds or seconds of game time have passed.
  bool RunFor(float seconds, const std::function<bool()>& pred) {
    // The cast drops a partial step. The condition is tried before each step, so one that already
    // holds costs no game time.
    for (int i = 0; i < static_cast<int>(seconds / STEP); ++i) {
      if (pred()) return true;
      Step();
    }
    // The loop ends with a step, so its outcome still has to be looked at here.
    return pred();
  }
};

TEST_F(MechsTest, AFollowingMechArrivesAndHoldsThere) {
  Faction* a = MakeArmy();
  Mech* m = MakeMech(a, {10, 0, 10});
  EXPECT_EQ(m->controller->state(), State::Hold);
  EXPECT_FLOAT_EQ(m->movement->agent()->speed(), 4);
  std::vector<Movement::State> states;
  m->movement->onStateUpdated.Add([&](Movement*, Movement::State s) { states.push_back(s); });
  m->MoveTo({20, 0, 14});
  EXPECT_EQ(m->controller->state(), State::Follow);
  Step();
  EXPECT_TRUE(m->movement->isMoving());
  ASSERT_TRUE(RunFor(10, [&] { return m->controller->state() == State::Hold; }));
  EXPECT_LT(Flat(m->position(), {20, 0, 14}), 0.01f);
  // The whole list is compared, so a second Moving or Staying during the one walk would fail as
  // well.
  EXPECT_EQ(states, (std::vector<Movement::State>{Movement::State::Moving, Movement::State::Staying}));
  // It faces where it went.
  EXPECT_GT(Vector3::Dot(m->forward(), Vector3(10, 0, 4).normalized()), 0.9f);
  // A move to where it stands changes nothing in the movement.
  m->MoveTo(m->position() + Vector3(0.001f, 0, 0));
  EXPECT_EQ(m->movement->state(), Movement::State::Staying);
}

TEST_F(MechsTest, AnAttackingMechWalksIntoReachAndFiresEveryCooldown) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  a->AddEnemy(b);
  b->AddEnemy(a);
  Mech* m = MakeMech(a, {10, 0, 10});
  Unit* target = Spawn(dummy, b, {20, 0, 10});
  m->Attack(target);
  EXPECT_EQ(m->controller->state(), State::Attack);
  // It fires as soon as the target is within range 4, on its way in.
  ASSERT_TRUE(RunFor(10, [&] { return target->injury() > 0; }));
  EXPECT_FLOAT_EQ(target->injury(), 10);  // 20 per second, a shot every half second
  EXPECT_LT(Flat(m->position(), target->position()), 4);
  // Still farther out than the stopping distance of 3, which shows that the shot was fired while
  // walking and not after arrival.
  EXPECT_GT(Flat(m->position(), target->position()), 3.0f);
  float first = target->injury();
  // Two seconds at one shot per half second make four shots of 10, the 40 expected below. Counting
  // from the first shot keeps the walk out of the sum.
  Frames(static_cast<int>(2 / STEP));
  EXPECT_FLOAT_EQ(target->injury() - first, 40);
  // Range 4 less the target's bound 1: it stops 3 away.
  EXPECT_NEAR(Flat(m->position(), target->position()), 3.0f, 0.05f);
  // The target dies: the mech holds where it stands.
  target->Destroy();
  Step();
  EXPECT_EQ(m->controller->state(), State::Hold);
  EXPECT_EQ(m->controller->target(), nullptr);
  EXPECT_EQ(m->weapon()->target(), nullptr);
}

TEST_F(MechsTest, AnAttackerReplansOnlyWhenTheApproachMovesFarEnough) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  Mech* m = MakeMech(a, {10, 0, 10});
  Unit* target = Spawn(dummy, b, {30, 0, 10});
  m->Attack(target);
  Step();
  Vector3 planned = m->movement->destination();
  // The target stands at x 30 and the mech comes from lower x, so stopping 3 short puts the
  // destination at 27.
  EXPECT_NEAR(planned.x, 27, 0.3f);
  // The stop lies 3 of the 20 units back towards the mech, so it follows about 17/20 of a sideways
  // shift. A shift of 0.2 moves it by about 0.17, while the shift of 1 further down moves it by
  // about 0.85.
  target->SetPosition({30, 0, 10.2f});  // the approach point moves by less than 0.25
  Step();
  // Exact equality is meant: the old destination is kept, not planned again to nearly the same
  // point.
  EXPECT_EQ(m->movement->destination(), planned);
  target->SetPosition({30, 0, 11});
  Step();
  EXPECT_GT(Flat(m->movement->destination(), planned), 0.25f);
}

TEST_F(MechsTest, AWeaponThatCannotHitTheKindGoesNearAndHolds) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  Mech* m = MakeMech(a, {10, 0, 10}, &flak);
  Unit* target = Spawn(dummy, b, {20, 0, 10});  // ground
  m->Attack(target);
  // The flak cannot hurt a ground unit, so the attack order turns into a plain walk to the same
  // distance of 3 at which an attacker would stop.
  EXPECT_EQ(m->controller->state(), State::Follow);
  ASSERT_TRUE(RunFor(10, [&] { return m->controller->state() == State::Hold; }));
  EXPECT_NEAR(Flat(m->position(), target->position()), 3.0f, 0.05f);
  // These further steps pass with the target in range, to show that the holding mech does not open
  // fire after all.
  Frames(20);
  EXPECT_EQ(target->injury(), 0);
  // Already in range, the order holds at once.
  m->Attack(target);
  EXPECT_EQ(m->controller->state(), State::Hold);
}

TEST_F(MechsTest, AnOrderToAttackWhileWalkingInRangeStopsAtOnce) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  Mech* m = MakeMech(a, {10, 0, 10});
  // About 2.83 from the mech, inside range 4, and on the way to {30, 0, 30}, so the first steps of
  // the walk only bring it closer.
  Unit* target = Spawn(dummy, b, {12, 0, 12});
  m->MoveTo({30, 0, 30});
  Frames(2);
  m->Attack(target);
  EXPECT_EQ(m->controller->state(), State::Attack);
  EXPECT_EQ(m->movement->state(), Movement::State::Staying);
  // The post moves to the spot where the walk was cut short, neither back to the start nor on to
  // the old destination.
  EXPECT_EQ(m->controller->holdPosition(), m->position());
}

TEST_F(MechsTest, AHitHoldingMechDefendsAndCallsIdleMechsInReach) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  Unit* attacker = Spawn(dummy, b, {20, 0, 20});
  Mech* hit = MakeMech(a, {17, 0, 20});
  // Reach is measured to the attacker, not to the mech that was hit: this one is about 5.4 from
  // the latter and still answers the call.
  Mech* near = MakeMech(a, {20, 0, 24.5f});   // 4.5 away: within range 4 + defence 1
  Mech* far = MakeMech(a, {20, 0, 26});       // 6 away
  // Only 3 from the attacker, so it is the walk that keeps this mech out of the defence, not the
  // distance.
  Mech* walking = MakeMech(a, {23, 0, 20});
  // Also in reach, at 4 from the attacker, but its flak cannot hit a ground unit, so it stays on
  // hold.
  Mech* antiAir = MakeMech(a, {20, 0, 16}, &flak);
  walking->MoveTo({40, 0, 20});
  std::vector<Unit*> told;
  hit->controller->onMechAttacked.Add([&](Mech*, Unit* by) { told.push_back(by); });
  // This test declares no enmity between the factions, so the defence starts from the hit itself
  // and its source.
  hit->Hit(Damage(attacker, 1));
  EXPECT_EQ(told, std::vector<Unit*>{attacker});
  EXPECT_EQ(hit->controller->state(), State::Defence);
  EXPECT_EQ(hit->controller->target(), attacker);
  EXPECT_EQ(near->controller->state(), State::Defence);
  EXPECT_EQ(far->controller->state(), State::Hold);
  EXPECT_EQ(walking->controller->state(), State::Follow);
  EXPECT_EQ(antiAir->controller->state(), State::Hold);
  Frames(static_cast<int>(1 / STEP));
  EXPECT_GT(attacker->injury(), 0);
  // A second hit while defending calls nobody and changes nothing.
  hit->Hit(Damage(attacker, 1));
  EXPECT_EQ(far->controller->state(), State::Hold);
  // The event is raised for the second hit too, even though the defender's state does not change.
  EXPECT_EQ(told.size(), 2u);
}

TEST_F(MechsTest, ADefenderDrawnTooFarFromItsPostWalksBackAndDropsTheTarget) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  Mech* m = MakeMech(a, {10, 0, 10});
  Unit* attacker = Spawn(dummy, b, {20, 0, 10});  // out of reach: the defender goes to it
  m->Hit(Damage(attacker, 1));
  ASSERT_EQ(m->controller->state(), State::Defence);
  ASSERT_TRUE(RunFor(5, [&] { return m->controller->state() != State::Defence; }));
  EXPECT_EQ(m->controller->state(), State::Follow);
  EXPECT_EQ(m->controller->target(), nullptr);
  // It turned back after about 1, the defence distance. That leaves the attacker some 9 away,
  // still beyond range 4, so the chase was given up before a shot was possible.
  EXPECT_NEAR(Flat(m->position(), {10, 0, 10}), 1.0f, 0.3f);
  ASSERT_TRUE(RunFor(5, [&] { return m->controller->state() == State::Hold; }));
  // The post outlives the chase: the mech returns to where it was first placed, not to where it
  // turned round.
  EXPECT_LT(Flat(m->position(), {10, 0, 10}), 0.05f);
}

TEST_F(MechsTest, AHoldingMechPushedAsideWalksBackOnItsNextSearch) {
  Faction* a = MakeArmy();
  Mech* m = MakeMech(a, {10, 0, 10});
  Frames(3);
  // Only the agent is moved, 1.5 from the post. The mech's own position has to catch up with it
  // during the following steps.
  m->movement->agent()->Warp({11.5f, 0, 10});
  // Eased onto the agent, standing still, and back on the next search.
  ASSERT_TRUE(RunFor(3, [&] { return m->controller->state() == State::Follow; }));
  // When the walk back begins, the mech itself has come most of the way to 11.5, so it was not
  // simply the agent that returned.
  EXPECT_GT(m->position().x, 11.0f);
  ASSERT_TRUE(RunFor(5, [&] { return m->controller->state() == State::Hold; }));
  EXPECT_LT(Flat(m->position(), {10, 0, 10}), 0.05f);
}

TEST_F(MechsTest, SearchesFindTheBestTargetAndTellOnlyNewOnes) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  a->AddEnemy(b);
  Mech* m = MakeMech(a, {10, 0, 10});
  m->controller->enableDefence = false;
  Unit* low = Spawn(dummy, b, {12, 0, 10});
  Unit* high = Spawn(dummy, b, {10, 0, 13});
  Unit* outOfRange = Spawn(dummy, b, {10, 0, 20});
  // The low one is nearer, 2 against 3, so picking by distance would choose wrongly. The third has
  // the highest priority but stands 10 away, which shows that range is applied before priority.
  low->attackPriority = 1;
  high->attackPriority = 2;
  outOfRange->attackPriority = 9;
  std::vector<Unit*> discovered;
  m->controller->onEnemyDiscovered.Add([&](Mech*, Unit* u) { discovered.push_back(u); });
  Frames(40);
  // One entry after 40 steps: a target that is already engaged is not told again.
  EXPECT_EQ(discovered, std::vector<Unit*>{high});
  EXPECT_EQ(m->controller->target(), high);
  EXPECT_GT(high->injury(), 0);
  EXPECT_EQ(low->injury(), 0);
}

TEST_F(MechsTest, AMovementThatGetsNowhereIsReportedStuckOncePerPeriod) {
  engine::GameObject* o = world.CreateObject("Crawler");
  o->transform().SetPosition({10, 0, 10});
  Movement* mv = o->AddComponent<Movement>();
  mv->Init(0, Unit::Kind::Ground);  // an agent that cannot move: as blocked as it gets
  int stuck = 0;
  mv->onStuck.Add([&](Movement*) { ++stuck; });
  mv->MoveTo({30, 0, 10});
  // The period is 3 seconds. Nothing is told at its very end, and two more steps are allowed for
  // the first report.
  Frames(static_cast<int>(3 / STEP));
  EXPECT_EQ(stuck, 0);
  Frames(2);
  EXPECT_EQ(stuck, 1);
  Frames(static_cast<int>(7 / STEP));
  // Reports fall due at about 3, 6 and 9 seconds. A little over 10 have now passed, and the fourth
  // would come at about 12.
  EXPECT_EQ(stuck, 3);
  // A mech that is stuck holds where it stands.
  Faction* a = MakeArmy();
  // Changed before MakeMech, so that the new mech is built with an agent that cannot move.
  platformTechnology.speed = 0;
  Mech* m = MakeMech(a, {20, 0, 20});
  m->MoveTo({40, 0, 20});
  // The destination is 20 away and the speed is 0, so this hold cannot come from arriving. Four
  // seconds leave room for one full period of 3.
  ASSERT_TRUE(RunFor(4, [&] { return m->controller->state() == State::Hold; }));
  EXPECT_EQ(m->movement->state(), Movement::State::Staying);
}

TEST_F(MechsTest, ADeadMechsBodyAndPartsGoBackToThePoolAndComeBackClean) {
  Faction* a = MakeArmy();
  Mech* m = MakeMech(a, {10, 0, 10});
  EXPECT_EQ(a->supply(), 2);
  // Kept here because the mech lets go of its weapon when it dies, and the pointer is needed to
  // follow the weapon into the pool.
  MechWeapon* w = m->weapon();
  m->Explose();
  EXPECT_EQ(a->supply(), 0);
  EXPECT_EQ(m->weapon(), nullptr);
  EXPECT_FALSE(w->gameObject().activeSelf());
  // The weapon is detached and pooled by itself, so that another mech may take it without this
  // body.
  EXPECT_EQ(w->transform().parent(), nullptr);
  EXPECT_FALSE(m->movement->agent()->enabled());
  Mech* again = MakeMech(a, {30, 0, 30});
  EXPECT_EQ(again, m);
  EXPECT_EQ(again->weapon(), w);
  EXPECT_TRUE(again->movement->agent()->enabled());
  Step();
  // A mech follows its agent, so an agent left at the place of the first life would pull the new
  // one away from its spawn point in this step.
  EXPECT_LT(Flat(again->position(), {30, 0, 30}), 0.01f);
  EXPECT_EQ(again->controller->state(), State::Hold);
}

// --- components and upgrades -------------------------------------------------

struct Salvo : MechFireAnimation {
  bool isMultiFire() const override { return true; }
  // One entry per shot, holding its delay. Six entries turn one firing into six queued hits, the
  // last of them arriving after 1.5.
  std::vector<float> MultiFire(Unit*) override { return {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f}; }
};

TEST_F(MechsTest, PlatformAndWeaponTakeTheirFiguresAndTheFactionsLevels) {
  Faction* a = MakeArmy();
  // Both levels are set before the mech exists, so these checks cover what it takes over when
  // made. Three armour levels give 0.3, or 0.1 a level.
  a->upgradeManager->GetUpgrade(FactionUpgradeManager::Upgrade::Type::Armor)->level = 3;
  a->upgradeManager->GetUpgrade(FactionUpgradeManager::Upgrade::Type::Damage)->level = 2;
  Mech* m = MakeMech(a, {10, 0, 10});
  EXPECT_FLOAT_EQ(m->armor, 0.3f);
  EXPECT_FLOAT_EQ(m->health, 100);
  EXPECT_EQ(m->supply, 2);
  m->Hit(Damage(nullptr, 10));
  // Armour 0.3 takes 3 of the 10, and 7 get through.
  EXPECT_FLOAT_EQ(m->injury(), 7);
  EXPECT_FLOAT_EQ(m->weapon()->damage(), 12);  // 20 per second, 0.5 s, +20 %
  // 12 a shot at two shots a second.
  EXPECT_FLOAT_EQ(m->weapon()->dps(), 24);
  EXPECT_FLOAT_EQ(m->gndDPS(), 24);
  EXPECT_FLOAT_EQ(m->airDPS(), 24);
  EXPECT_FLOAT_EQ(m->attackRange(), 4);
  // Made after the first mech, to show that one finished upgrade reaches both of them.
  Mech* aa = MakeMech(a, {12, 0, 10}, &flak);
  EXPECT_FLOAT_EQ(aa->gndDPS(), 0);
  EXPECT_GT(aa->airDPS(), 0);
  // A level reached while they live applies at once.
  auto* armor = a->upgradeManager->GetUpgrade(FactionUpgradeManager::Upgrade::Type::Armor);
  a->upgradeManager->StartUpgrade(armor);
  armor->Start(nullptr, {});
  armor->Update(5);
  EXPECT_EQ(armor->level, 4);
  EXPECT_FLOAT_EQ(m->armor, 0.4f);
  EXPECT_FLOAT_EQ(aa->armor, 0.4f);
  // However many levels the data had, a hit always does something.
  m->platform()->SetUpgradeLevel(12);
  // Twelve levels at 0.1 would come to 1.2, more than a whole hit, so the cap takes over.
  EXPECT_FLOAT_EQ(m->armor, MechPlatform::MAX_ARMOR);
  // A dead mech no longer listens.
  m->Destroy();
  a->upgradeManager->StartUpgrade(FactionUpgradeManager::Upgrade::Type::Damage);
  EXPECT_TRUE(a->upgradeManager->onUpgradeCompleted.count() == 1u);
}

TEST_F(MechsTest, InfoAddsUpPlatformAndWeapon) {
  Faction* a = MakeArmy();
  platformTechnology.price = 50;
  platformTechnology.time = 10;
  platformTechnology.index = 1;
  gunTechnology.price = 30;
  gunTechnology.time = 5;
  gunTechnology.index = 2;
  Mech::Info info;
  info.Init(a, &platformTechnology, &gunTechnology);
  // Price and time are sums over both parts, 50 + 30 and 10 + 5. The two indices differ, so
  // swapping the parts would show.
  EXPECT_EQ(info.price, 80);
  EXPECT_FLOAT_EQ(info.time, 15);
  EXPECT_EQ(info.platform, 1);
  EXPECT_EQ(info.weapon, 2);
  EXPECT_EQ(info.supply, 2);
  // The weapon's damage per second, not the 10 that a single shot does.
  EXPECT_FLOAT_EQ(info.damage, 20);
  EXPECT_FLOAT_EQ(info.speed, 4);
  EXPECT_EQ(info.weaponKind, WeaponKind::Universal);
}

TEST_F(MechsTest, HiddenShootersHitAtOnceAndVisibleSalvosSplitTheirDamage) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  Unit* target = Spawn(dummy, b, {12, 0, 10});
  Mech* m = MakeMech(a, {10, 0, 10});
  m->SetVisible(false);
  // The weapon is called directly and no step is run, so neither the controller nor its searches
  // take part.
  m->weapon()->Attack(target);
  EXPECT_FLOAT_EQ(target->injury(), 10);
  // Nothing is queued for a hidden shooter; its damage was applied inside the call.
  EXPECT_TRUE(hits->hits().empty());
  EXPECT_FALSE(m->weapon()->ready());

  auto* salvo = m->weapon()->gameObject().AddComponent<Salvo>();
  m->weapon()->fireAnimation = salvo;
  m->SetVisible(true);
  // No step has run since the first shot, yet this call fires as well.
  m->weapon()->Attack(target);
  ASSERT_EQ(hits->hits().size(), 6u);
  // Six hits of about 1.67 add up to the 10 of a single shot, so a salvo changes when the damage
  // lands and not how much there is.
  for (auto* h : hits->hits()) EXPECT_FLOAT_EQ(h->damage, 10.0f / 6);
  EXPECT_FLOAT_EQ(hits->hits()[5]->delay, 1.5f);
}

TEST_F(MechsTest, AnAircraftLendsItsTransformToItsWeaponOnlyWhileItCarriesIt) {
  Faction* a = MakeArmy();
  Mech* plane = MakeMech(a, {10, 0, 10}, &gun, &aircraft);
  EXPECT_EQ(plane->kind, Unit::Kind::Air);
  EXPECT_EQ(plane->movement->areaMask(), Movement::AIR_AREA_MASK);
  MechWeapon* w = plane->weapon();
  // The cast is valid because this mech was made with the aircraft platform.
  auto* platformPart = static_cast<AircraftPlatform*>(plane->platform());
  EXPECT_EQ(w->aimElement(), &platformPart->transform());
  EXPECT_EQ(w->transform().parent(), platformPart->rootElement);
  plane->Destroy();
  // The same weapon on a ground platform aims with its own root again.
  Mech* walker = MakeMech(a, {20, 0, 10});
  // The rest only means something if the pool returns the very weapon the aircraft carried, since
  // a fresh one could not hold a stale aim element.
  ASSERT_EQ(walker->weapon(), w);
  EXPECT_EQ(w->aimElement()->gameObject().name(), "Root");
  EXPECT_EQ(walker->movement->areaMask(), Movement::GROUND_AREA_MASK);
}

TEST_F(MechsTest, AWeaponTurnsToItsTargetAndBackToRestWhenItHasNone) {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");
  Unit* target = Spawn(dummy, b, {10, 0, 14});
  Mech* m = MakeMech(a, {10, 0, 10});
  m->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // facing +x, the target lies along +z
  MechWeapon* w = m->weapon();
  // In degrees per second: the quarter turn to the target takes one second. A single step is too
  // short for it, and 1.1 seconds are enough.
  w->rotateSpeed = 90;
  w->Aim(target);
  Step();
  EXPECT_FALSE(w->aimed());
  Frames(static_cast<int>(1.1f / STEP));
  EXPECT_TRUE(w->aimed());
  // Compared with the world's +z although the body still faces +x, so it is the weapon that has
  // turned.
  EXPECT_GT(Vector3::Dot(w->aimElement()->forward(), Vector3::forward()), 0.99f);
  w->Release();
  // The way back is the same quarter turn, so it gets the same 1.1 seconds.
  Frames(static_cast<int>(1.1f / STEP));
  EXPECT_FALSE(w->aimed());
  EXPECT_EQ(w->aimElement()->localRotation(), engine::Quaternion::identity());
}

}  // namespace

namespace {

/// Two squads meet on the open field and fight for twenty seconds; returns what is left of them.
std::vector<float> Skirmish() {
  // The fixture is local, so each call starts from a new world and the first battle is torn down
  // before the second begins.
  UnitsFixture f;
  Faction* a = f.MakeArmy("A");
  Faction* b = f.MakeArmy("B");
  a->AddEnemy(b);
  b->AddEnemy(a);
  std::vector<Mech*> all;
  for (int i = 0; i < 5; ++i) {
    // The squads line up at x 10 and x 30, with z running from 10 to 18. The order of creation is
    // fixed, which keeps entry n the same mech in both runs.
    all.push_back(f.MakeMech(a, {10, 0, 10.0f + 2.0f * static_cast<float>(i)}));
    all.push_back(f.MakeMech(b, {30, 0, 10.0f + 2.0f * static_cast<float>(i)}));
  }
  for (Mech* m : all) m->MoveTo({20, 0, 14});
  f.Frames(static_cast<int>(20 / UnitsFixture::STEP));
  std::vector<float> state;
  for (Mech* m : all) {
    // An injury is not negative, so -1 marks a dead mech clearly and still counts as a trace of
    // fighting in the check below.
    state.push_back(m->alive() ? m->injury() : -1);
    state.push_back(m->position().x);
    state.push_back(m->position().z);
  }
  return state;
}

TEST(MechsSkirmish, TheSameBattleRunsTheSameWayTwice) {
  std::vector<float> first = Skirmish();
  std::vector<float> second = Skirmish();
  // Compared without tolerance: the smallest drift in one position means that the simulation is
  // not deterministic.
  EXPECT_EQ(first, second);
  // And it was a fight: someone was hurt or killed.
  bool fought = false;
  // Each mech fills three entries, so steps of 3 from 0 visit only the injuries. The positions are
  // nonzero anyway and would make the check pass without a fight.
  for (size_t i = 0; i < first.size(); i += 3) fought = fought || first[i] != 0;
  EXPECT_TRUE(fought);
}

}  // namespace
