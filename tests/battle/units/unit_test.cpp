// The unit's health model, its life from Init to Destroy, and hits that land later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "player/InteractiveElementsController.h"

using engine::Vector3;

namespace {

// Checks how a unit takes damage, joins and leaves its faction, and returns to the pool, and how
// the hit controller delivers queued hits over the physics steps. Many tests listen to a unit's
// events and compare the exact order in which they come. Destroyed units are reused, so the same
// pointer may stand for a new life; several tests spawn again on purpose to see that nothing from
// the old life reaches the new one. Delays move on only when the test steps the world.
class UnitsTest : public ::testing::Test, public BattleFixture {};

/// Records one unit's hit, health and destruction events while it lives; as every
/// listener of a pooled unit must, it takes its handlers away again.
struct UnitJournal {
  std::vector<std::string> lines;
  std::vector<Damage> damages;
  Unit* unit;
  // The ids that Add returns; the destructor needs them to remove exactly these handlers.
  uint64_t hit, health, destroyed;
  explicit UnitJournal(Unit* u) : unit(u) {
    // The handlers capture this, so a journal has to stay at its address for as long as it is
    // registered.
    hit = u->onHit.Add([this](Unit*, Damage d) {
      lines.push_back("hit");
      damages.push_back(d);
    });
    health = u->onHealthUpdated.Add([this](Unit*, float rate) { lines.push_back("health " + std::to_string(rate)); });
    destroyed = u->onDestroyed.Add([this](Unit*) { lines.push_back("destroyed"); });
  }
  // May run after the unit was destroyed: the object stays in the pool, so its events can still be
  // reached.
  ~UnitJournal() {
    unit->onHit.Remove(hit);
    unit->onHealthUpdated.Remove(health);
    unit->onDestroyed.Remove(destroyed);
  }
  // Hands over the lines and leaves the list empty, so each check sees only what happened since
  // the last one. The damages are kept.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(UnitsTest, ArmourAbsorbsItsShareOfEachHitButNeverHeals) {
  // Armour 0.25 lets 6 of 8 through. Armour 1.5 would give -4 and so heal, but counts as full
  // armour; armour -1 would double the 2 to 4, but counts as none.
  struct Case {
    float armor, damage, injury;
  } cases[] = {{0.25f, 8, 6}, {0, 8, 8}, {1, 8, 0}, {1.5f, 8, 0}, {-1, 2, 2}};
  Faction* f = MakeFaction();
  for (const Case& c : cases) {
    Unit* u = Spawn(drone, f);
    // Raised well above the damage, so that no case kills the unit and every one can be read from
    // its injury.
    u->health = 100;
    u->armor = c.armor;
    UnitJournal j(u);
    u->Hit(Damage(nullptr, c.damage));
    EXPECT_FLOAT_EQ(u->injury(), c.injury) << "armour " << c.armor;
    // Even a hit that does nothing is told.
    EXPECT_EQ(j.lines.front(), "hit") << "armour " << c.armor;
    // A hit line and a health line, also where the injury stays 0.
    EXPECT_EQ(j.lines.size(), 2u);
    u->Destroy();
  }
}

TEST_F(UnitsTest, AHitReachingHealthExactlyKillsWithoutHitOrHealthEvents) {
  Faction* f = MakeFaction();
  Unit* u = Spawn(drone, f);  // health 10
  UnitJournal j(u);
  u->Hit(Damage(nullptr, 4));
  // 4 of 10 is lost, so the rate told is 0.6.
  EXPECT_EQ(j.Take(), (Lines{"hit", "health " + std::to_string(0.6f)}));
  EXPECT_FLOAT_EQ(u->hitPoints(), 6);
  u->Hit(Damage(nullptr, 6));
  // 4 + 6 equals the health of 10 exactly, which is already enough to kill. Listeners then hear of
  // the destruction alone.
  EXPECT_EQ(j.Take(), Lines{"destroyed"});
  EXPECT_FALSE(u->alive());
  EXPECT_FALSE(u->initiated());
  EXPECT_FALSE(u->gameObject().activeSelf());  // back in the pool
  EXPECT_TRUE(f->units().empty());
  u->Hit(Damage(nullptr, 6));  // a dead unit ignores hits
  EXPECT_EQ(j.Take(), Lines{});
}

TEST_F(UnitsTest, HealthChangesClampTheInjury) {
  // A unit that survives any injury, so that injury can exceed health.
  struct Tough : Unit {
    // Replaces what a unit does at the end of its health with nothing, so it stays in play with an
    // injury above 10.
    void Explose() override {}
  };
  engine::Template tough{"Tough", [](engine::GameObject& g) { g.AddComponent<Tough>()->health = 10; }};
  Faction* f = MakeFaction();
  Unit* u = Spawn<Unit>(tough, f);
  std::vector<float> rates;
  u->onHealthUpdated.Add([&](Unit*, float r) { rates.push_back(r); });
  u->RestoreHealth(1);
  // Restoring a unit that is already at full health still tells its listeners.
  EXPECT_EQ(rates, std::vector<float>{1});
  u->Hit(Damage(nullptr, 25));
  EXPECT_FLOAT_EQ(u->injury(), 25);
  u->RestoreHealth(0.25f);  // from health, not from 25
  // 10 - 0.25 * 10. Taking the 2.5 off the excess injury of 25 would leave 22.5 instead.
  EXPECT_FLOAT_EQ(u->injury(), 7.5f);
  u->SetHealthRate(1.5f);
  // A rate of 1.5 is held to 1, so the injury does not fall below 0.
  EXPECT_FLOAT_EQ(u->injury(), 0);
  u->SetHealthRate(0.5f);
  EXPECT_FLOAT_EQ(u->heathRate(), 0.5f);
  u->SetHealthRate(-1);
  // A rate of -1 is held to 0, so the injury ends at the full health of 10 and not at 20.
  EXPECT_FLOAT_EQ(u->injury(), 10);
}

TEST_F(UnitsTest, InitJoinsTheFactionAtFullHealthAndPickableAndDestroyUndoesIt) {
  auto* picker = world.CreateObject("Picker")->AddComponent<InteractiveElementsController>();
  Faction* f = MakeFaction();
  // Instantiated without Init, unlike Spawn, so that the handlers are in place before the unit
  // joins its faction.
  Unit* u = Unit::Instantiate<Unit>(drone, {1, 2, 3}, engine::Quaternion::identity());
  u->bound = 2;
  // The position raised by the bound: y is 2 + 2.
  EXPECT_EQ(u->pivot(), Vector3(1, 4, 3));
  std::vector<std::string> order;
  // The texts tell whether the unit was already initiated when the event came. The faction hears
  // of it before that, onInitiated after.
  f->onUnitAdded.Add([&](Unit* x) { order.push_back(x->initiated() ? "added late" : "added"); });
  u->onHealthUpdated.Add([&](Unit*, float r) { order.push_back("health " + std::to_string(r)); });
  u->onInitiated.Add([&](Unit* x) { order.push_back(x->initiated() ? "initiated" : "not yet"); });
  u->Init(f);
  EXPECT_EQ(order, (std::vector<std::string>{"added", "health " + std::to_string(1.0f), "initiated"}));
  EXPECT_EQ(u->faction(), f);
  EXPECT_EQ(picker->GetElements().size(), 1u);

  // By the time its destruction is told, the unit no longer counts as initiated.
  u->onDestroyed.Add([&](Unit* x) { order.push_back(x->initiated() ? "destroyed alive" : "destroyed"); });
  order.clear();
  u->Destroy();
  EXPECT_EQ(order, std::vector<std::string>{"destroyed"});
  EXPECT_TRUE(picker->GetElements().empty());
}

TEST_F(UnitsTest, AUnitDestroyedTwiceGoesBackToThePoolOnce) {
  Faction* f = MakeFaction();
  Unit* u = Spawn(drone, f);
  int told = 0;
  u->onDestroyed.Add([&](Unit*) { ++told; });
  u->Destroy();
  u->Destroy();
  EXPECT_EQ(told, 1);
  Unit* first = Spawn(drone, f);
  Unit* second = Spawn(drone, f);
  EXPECT_EQ(first, u);
  // Had the second Destroy put the unit into the pool again, both spawns would have received the
  // same instance.
  EXPECT_NE(second, first);
}

TEST_F(UnitsTest, WeaponKindsHitTheirUnitKindsAndUnknownKindsNothing) {
  Faction* f = MakeFaction();
  Unit* ground = Spawn(drone, f);
  Unit* air = Spawn(drone, f);
  air->kind = Unit::Kind::Air;
  // The last two rows cast numbers outside the three named kinds, one above and one below, and
  // expect them to hit nothing.
  struct Case {
    WeaponKind weapon;
    bool ground, air;
  } cases[] = {{WeaponKind::Universal, true, true},
               {WeaponKind::AntiGround, true, false},
               {WeaponKind::AntiAir, false, true},
               {static_cast<WeaponKind>(3), false, false},
               {static_cast<WeaponKind>(-1), false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ground->CheckKind(c.weapon), c.ground) << static_cast<int>(c.weapon);
    EXPECT_EQ(air->CheckKind(c.weapon), c.air) << static_cast<int>(c.weapon);
  }
}

TEST_F(UnitsTest, VisibilityDecidesWhetherTheUnitCanBePicked) {
  Faction* f = MakeFaction();
  Unit* u = Spawn(drone, f);
  std::vector<bool> told;
  u->onVisibilityUpdated.Add([&](Unit*, bool v) { told.push_back(v); });
  u->SetVisible(false);
  EXPECT_TRUE(u->disable);
  u->SetVisible(true);
  EXPECT_FALSE(u->disable);
  EXPECT_TRUE(u->visible());
  // Each change is told once, with the new value.
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

// --- delayed hits -------------------------------------------------------------

TEST_F(UnitsTest, AQueuedHitLandsOnTheFirstStepThatUsesUpItsDelay) {
  // The physics step is 0.25 s.
  struct Case {
    // A delay takes as many steps of 0.25 as it needs, rounded up: 0.3 lands on step 2 and 0.8 on
    // step 4, while an exact 0.5 lands on step 2, not 3. Zero and negative delays land inside Add.
    float delay;
    int step;  // 0: at once
  } cases[] = {{0, 0}, {-1, 0}, {0.1f, 1}, {0.25f, 1}, {0.3f, 2}, {0.5f, 2}, {0.75f, 3}, {0.8f, 4}};
  Faction* f = MakeFaction();
  for (const Case& c : cases) {
    Unit* u = Spawn(drone, f);
    u->health = 100;
    hits->Add(u, 1, c.delay, nullptr);
    // -1 stands for not landed yet, because 0 already means at once.
    int landed = u->injury() > 0 ? 0 : -1;
    // Six steps go beyond the longest case, so a hit that comes late is reported with its step.
    for (int step = 1; landed < 0 && step <= 6; ++step) {
      Step();
      if (u->injury() > 0) landed = step;
    }
    EXPECT_EQ(landed, c.step) << "delay " << c.delay;
    u->Destroy();
  }
  EXPECT_TRUE(hits->hits().empty());
}

TEST_F(UnitsTest, HitsLandOnlyOnTheLiving) {
  Faction* f = MakeFaction();
  Unit* u = Spawn(drone, f);  // health 10
  UnitJournal j(u);
  // Both hits fall due in the same step. This one takes all 10 health, so the other finds its unit
  // dead.
  hits->Add(u, 10, 0.25f, nullptr);
  hits->Add(u, 3, 0.25f, nullptr);
  Step();
  EXPECT_EQ(j.Take(), Lines{"destroyed"});  // the second hit is dropped without effect
  EXPECT_TRUE(hits->hits().empty());
  // The dropped hit goes back to the pool like the one that landed.
  EXPECT_EQ(hits->pooled(), 2u);

  hits->Add(u, 3, 0, nullptr);  // at once on a dead unit: nothing
  EXPECT_EQ(j.Take(), Lines{});

  // Spent hits are reused.
  Unit* other = Spawn(drone, f);
  hits->Add(other, 1, 1, nullptr);
  // One of the two spent hits was taken for the new one, which is still waiting.
  EXPECT_EQ(hits->pooled(), 1u);
}

TEST_F(UnitsTest, AHitOnAUnitThatDiedNeverReachesTheUnitReusedFromThePool) {
  Faction* a = MakeFaction("A");
  Faction* b = MakeFaction("B");
  Unit* shooter = Spawn(drone, a);
  Unit* victim = Spawn(drone, b);
  UnitRef kept(victim);
  // Due on the second step, by which time the instance belongs to another unit.
  hits->Add(victim, 4, 0.5f, shooter);
  hits->Add(victim, 10, 0, nullptr);  // killed before the shot arrives
  Unit* reborn = Spawn(drone, a);
  // Without this reuse the test would prove nothing, as the late hit would simply find a dead
  // unit.
  ASSERT_EQ(reborn, victim);  // the same instance, now on the other side
  EXPECT_EQ(kept.get(), nullptr);
  EXPECT_TRUE(reborn->alive());
  // Two steps of 0.25 use up the delay of 0.5, so the old hit has had its chance to land.
  Step();
  Step();
  EXPECT_FLOAT_EQ(reborn->injury(), 0);
  EXPECT_TRUE(hits->hits().empty());

  // A damage source from an earlier life reads as missing too.
  UnitJournal j(reborn);
  Unit* target = reborn;
  hits->Add(target, 1, 0.25f, shooter);
  // The shooter dies while its hit is under way, and its instance is then respawned for the other
  // side.
  shooter->Destroy();
  Unit* newShooter = Spawn(drone, b);
  ASSERT_EQ(newShooter, shooter);
  Step();
  ASSERT_EQ(j.damages.size(), 1u);
  // The hit still lands with its full value but names no source, rather than blaming the new unit
  // in the same instance.
  EXPECT_EQ(j.damages[0].source.get(), nullptr);
  EXPECT_FLOAT_EQ(j.damages[0].value, 1);

  UnitRef live(newShooter);
  // A reference taken in the current life does resolve, so the empty ones above come from the
  // change of life.
  EXPECT_EQ(live.get(), newShooter);
}

TEST_F(UnitsTest, APausedGameHoldsQueuedHits) {
  Faction* f = MakeFaction();
  Unit* u = Spawn(drone, f);
  hits->Add(u, 1, 0.25f, nullptr);
  world.SetTimeScale(0);
  // Five steps would be far more than the delay of 0.25 needs if time were running.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FLOAT_EQ(u->injury(), 0);
  world.SetTimeScale(1);
  // One full step is enough now, so the wait resumes where the pause left it.
  Step();
  EXPECT_FLOAT_EQ(u->injury(), 1);
}

TEST_F(UnitsTest, TheControllerIsFoundOnceAndForgottenWithItsScene) {
  EXPECT_EQ(HitController::Find(), hits);
  engine::Object::Destroy(&hits->gameObject());
  // The check follows a step, which gives the destruction time to take effect.
  Step();
  EXPECT_EQ(HitController::Find(), nullptr);
}

}  // namespace
