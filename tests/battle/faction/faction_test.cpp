// Minerals, supply, units and targets, the shared target choice, control points
// passing between factions, and the technology checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/battle_fixture.h"
#include "map/ControlPoint.h"

using engine::Vector3;

namespace {

/// Records a faction's events in the order they are raised.
struct Journal {
  // Events not yet collected, oldest first. The handlers write here through the captured this, so
  // a Journal has to stay at one address while its faction raises events.
  std::vector<std::string> lines;
  // Only events raised after construction are recorded, so tests make the Journal once the setup
  // they don't want to see is done.
  explicit Journal(Faction* f) {
    f->onResourcesAdded.Add([this](int v) { lines.push_back("added " + std::to_string(v)); });
    f->onResourcesUpdated.Add([this](int v) { lines.push_back("resources " + std::to_string(v)); });
    // Written as used/limit: 2 taken out of 20 reads "supply 2/20".
    f->onSupplyUpdated.Add(
        [this](int s, int l) { lines.push_back("supply " + std::to_string(s) + "/" + std::to_string(l)); });
    f->onUnitAdded.Add([this](Unit*) { lines.push_back("unit"); });
    f->onBuildingAdded.Add([this](Building*) { lines.push_back("building"); });
    f->onMechAdded.Add([this](Mech*) { lines.push_back("mech"); });
    f->onMechDestroyed.Add([this](Mech*) { lines.push_back("mech destroyed"); });
    f->onTargetAdded.Add([this](Unit*) { lines.push_back("target"); });
    f->onControlPointAdded.Add([this](ControlPoint*) { lines.push_back("point added"); });
    f->onControlPointRemoved.Add([this](ControlPoint*) { lines.push_back("point removed"); });
  }
  // Returns the lines and leaves the journal empty, so each check covers just the events since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

// Each test starts with its own world and pool. MakeFaction gives 100 minerals and no control
// point, which is why tests that depend on exact minerals call SetResources first.
class FactionTest : public ::testing::Test, public BattleFixture {};

TEST_F(FactionTest, PaymentRefusedChangesNothingAndExactPaymentEmpties) {
  Faction* f = MakeFaction();
  f->SetResources(50);
  Journal j(f);
  EXPECT_FALSE(f->CheckPayment(60));
  // A refusal raises no event either, as the empty journal below confirms.
  EXPECT_FALSE(f->Payment(60));
  EXPECT_EQ(f->resources(), 50);
  EXPECT_EQ(j.Take(), Lines{});
  EXPECT_TRUE(f->CheckPayment(50));
  EXPECT_TRUE(f->Payment(50));
  EXPECT_EQ(f->resources(), 0);
  EXPECT_EQ(j.Take(), Lines{"resources 0"});
}

TEST_F(FactionTest, ResourcesStayInRangeAndOnlyIncomeCountsAsEarned) {
  Faction* f = MakeFaction();
  f->SetResources(9990);
  Journal j(f);
  // 9990 + 30 = 10020 is cut to 9999. The new total is announced before the income, and the
  // statistics count the full 30.
  f->Income(30);
  EXPECT_EQ(f->resources(), 9999);
  EXPECT_EQ(j.Take(), (Lines{"resources 9999", "added 30"}));  // the amount given, not what the cap kept
  EXPECT_EQ(f->statictics->minerals(), 30);

  f->SetResources(9000);
  // Drops the event from SetResources so that the next check sees the refund alone.
  j.Take();
  // 9000 + 5000 is capped in the same way, but a refund raises no "added" event and leaves the
  // earned minerals at 30.
  f->Refund(5000);
  EXPECT_EQ(f->resources(), 9999);
  EXPECT_EQ(j.Take(), Lines{"resources 9999"});
  EXPECT_EQ(f->statictics->minerals(), 30);

  f->SetResources(-5);
  EXPECT_EQ(f->resources(), 0);

  // The start of a battle takes the participant's minerals as they are.
  f->Init(nullptr, 20000, true);
  // Init bypasses the 9999 cap that Income and Refund keep to.
  EXPECT_EQ(f->resources(), 20000);
  EXPECT_TRUE(f->ally());
}

TEST_F(FactionTest, SupplyLimitIsCappedAndOrdersReserveUntilTheMechTakesOver) {
  Faction* f = MakeFaction();
  Journal j(f);
  // The limit without depots is 5, and depots add to it: 5 + 10 = 15, then 5 + 20 = 25, which is
  // capped at 20.
  EXPECT_EQ(f->supplyLimit(), 5);
  f->AddDepotsSupply(10);
  EXPECT_EQ(f->supplyLimit(), 15);
  f->AddDepotsSupply(10);
  EXPECT_EQ(f->supplyLimit(), 20);  // not 25
  EXPECT_EQ(j.Take(), (Lines{"supply 0/15", "supply 0/20"}));

  FactionOrderManager::MechOrder order;
  order.supply = 2;
  // The manager's events are raised by hand, so the faction's bookkeeping is tested without real
  // production. The order reserves its supply as soon as it is added.
  f->orderManager->onMechOrderAdded(&order);
  EXPECT_EQ(j.Take(), Lines{"supply 2/20"});
  f->orderManager->onMechOrderCompleted(&order);
  EXPECT_EQ(f->supply(), 0);
  EXPECT_EQ(j.Take(), Lines{});  // silent: the mech takes the same supply next
  Mech* m = Spawn<Mech>(mech, f);
  // The mech's supply is counted before the mech is announced, so a listener to either unit event
  // already sees the new figure.
  EXPECT_EQ(j.Take(), (Lines{"supply 2/20", "mech", "unit"}));
  EXPECT_EQ(f->supply(), 2);

  FactionOrderManager::MechOrder second;
  second.supply = 3;
  f->orderManager->onMechOrderAdded(&second);
  // 20 minus the mech's 2 and the reserved 3.
  EXPECT_EQ(f->availableSupply(), 15);
  // Unlike completion, cancelling announces the change, because no mech follows to take the supply
  // over.
  f->orderManager->onMechOrderCanceled(&second);
  EXPECT_EQ(j.Take(), (Lines{"supply 5/20", "supply 2/20"}));

  // Depots lost below what the army takes leave the available supply negative.
  f->RemoveDepotsSupply(20);
  // The depots had added 20 in full behind the cap, so removing 20 leaves 0 and this call makes it
  // -2: the limit is 5 - 2 = 3. Had the capped value been stored instead, the result would differ.
  f->AddDepotsSupply(-2);
  EXPECT_EQ(f->supplyLimit(), 3);
  f->orderManager->onMechOrderAdded(&second);
  // 3 - (2 + 3) = -2; the value is not clamped at 0.
  EXPECT_EQ(f->availableSupply(), -2);
  j.Take();

  m->Destroy();
  // The mech gives back its 2 while the second order keeps its 3 reserved, hence 3/3. The supply
  // event comes before the loss is announced.
  EXPECT_EQ(j.Take(), (Lines{"supply 3/3", "mech destroyed"}));
  EXPECT_EQ(f->statictics->loses(), 1);
}

TEST_F(FactionTest, EachKindOfUnitRaisesItsOwnEventsAndLeavesOnlyByDestruction) {
  Faction* f = MakeFaction();
  Journal j(f);
  Building* b = Spawn<Building>(building, f);
  // The specific event precedes the general one, so a listener to both hears "building" or "mech"
  // first.
  EXPECT_EQ(j.Take(), (Lines{"building", "unit"}));
  Unit* d = Spawn(drone, f);
  EXPECT_EQ(j.Take(), Lines{"unit"});
  Mech* m = Spawn<Mech>(mech, f);
  EXPECT_EQ(j.Take(), (Lines{"supply 2/5", "mech", "unit"}));
  EXPECT_EQ(f->units(), (std::vector<Unit*>{b, d, m}));
  // Three units were spawned, yet one counts as a structure and one as a unit, so the statistics
  // do not simply mirror the unit list.
  EXPECT_EQ(f->statictics->structures(), 1);
  EXPECT_EQ(f->statictics->units(), 1);

  b->Destroy();
  d->Destroy();
  EXPECT_EQ(j.Take(), Lines{});  // buildings and drones leave silently
  // The list shrinks even though no event tells of it.
  EXPECT_EQ(f->units(), std::vector<Unit*>{m});
}

TEST_F(FactionTest, EnemiesUnitsBecomeTargetsInOneDirectionOnly) {
  Faction* a = MakeFaction("A");
  Faction* b = MakeFaction("B");
  // Spawned before the enmity is declared: AddEnemy has to pick up units that already exist, while
  // the later one arrives through the enemy's events.
  Unit* early = Spawn(drone, b);
  Journal j(a);
  a->AddEnemy(b);
  EXPECT_EQ(j.Take(), Lines{"target"});
  Unit* late = Spawn(drone, b);
  EXPECT_EQ(j.Take(), Lines{"target"});
  EXPECT_EQ(a->targets(), (std::vector<Unit*>{early, late}));
  EXPECT_TRUE(a->IsEnemy(b));
  EXPECT_FALSE(b->IsEnemy(a));
  // Allies are simply factions not declared enemies, so after a one-way AddEnemy the two sides
  // disagree about each other.
  EXPECT_TRUE(b->IsAlly(a));
  EXPECT_TRUE(a->IsAlly(a));
  // Given a unit, the check goes by the faction that owns it.
  EXPECT_TRUE(a->IsEnemy(early));
  Unit* own = Spawn(drone, a);
  EXPECT_FALSE(a->IsEnemy(own));
  EXPECT_TRUE(b->targets().empty());

  early->Destroy();
  EXPECT_EQ(a->targets(), std::vector<Unit*>{late});
  // Reused from the pool for the other side, the unit is no target any more.
  Unit* reused = Spawn(drone, a);
  EXPECT_EQ(reused, early);
  EXPECT_EQ(a->targets(), std::vector<Unit*>{late});
  // Handlers kept from the unit's first life would still fire when it dies for its new side, so
  // destruction has to remove them before the pool hands the unit out again.
  EXPECT_EQ(early->onDestroyed.count(), 1u);  // only its new owner listens
}

// One call to FindTarget with a fixed position and range; expected is the name of the unit that
// should come back.
struct TargetCase {
  const char* name;
  WeaponKind weapon;
  bool withCurrent;
  const char* expected;
};

TEST_F(FactionTest, FindTargetKeepsTheCurrentTargetOnTiesAndTakesOnlyStrictlyBetterOnes) {
  Faction* a = MakeFaction("A");
  Faction* b = MakeFaction("B");
  a->AddEnemy(b);
  // All candidates come from the drone template and differ only in what is set here. The name is
  // how the cases recognise the result.
  auto place = [&](const char* name, int priority, Unit::Kind kind, Vector3 at) {
    Unit* u = Spawn(drone, b, at);
    u->gameObject().SetName(name);
    u->attackPriority = priority;
    u->kind = kind;
    return u;
  };
  // The current target stands out of range: it is kept untested when nothing beats it.
  Unit* current = place("current", 3, Unit::Kind::Ground, {50, 0, 0});
  place("tie", 3, Unit::Kind::Ground, {1, 0, 0});
  // Would beat the current target on priority, but at distance 10 it is outside the range of 5.
  place("far", 4, Unit::Kind::Ground, {0, 0, 10});
  // Only the horizontal distance of 2 is measured, so 30 units of height still leave it in range.
  place("high", 5, Unit::Kind::Air, {0, 30, 2});   // height does not count
  place("high too", 5, Unit::Kind::Air, {2, 0, 0});  // later in the list, equal: loses
  place("below zero", -2, Unit::Kind::Ground, {0, 0, 1});

  const TargetCase cases[] = {
      {"universal takes the first of the best", WeaponKind::Universal, true, "high"},
      {"anti-ground finds nothing better than the current", WeaponKind::AntiGround, true, "current"},
      {"anti-air takes air", WeaponKind::AntiAir, true, "high"},
      {"an unknown weapon kind hits nothing", static_cast<WeaponKind>(3), true, "current"},
      {"without a current target, ties go to the first", WeaponKind::AntiGround, false, "tie"},
      {"without a current target nothing", static_cast<WeaponKind>(3), false, ""},
  };
  // With a universal weapon the search starts from the current target's priority 3: "tie" is not
  // higher, "far" is out of range, "high" wins with 5 and "high too" only equals it. Anti-ground
  // skips both air units, so nothing beats 3 and the current target stays.
  for (const TargetCase& c : cases) {
    Unit* found = a->FindTarget({0, 0, 0}, 5, c.weapon, c.withCurrent ? current : nullptr);
    EXPECT_EQ(found ? found->name() : "", c.expected) << c.name;
  }

  // Units below priority 0 are never chosen without a current target.
  Faction* c = MakeFaction("C");
  Faction* d = MakeFaction("D");
  c->AddEnemy(d);
  Unit* low = Spawn(drone, d, {1, 0, 0});
  low->attackPriority = -1;
  EXPECT_EQ(c->FindTarget({0, 0, 0}, 5, WeaponKind::Universal, nullptr), nullptr);
  low->attackPriority = 0;
  EXPECT_EQ(c->FindTarget({0, 0, 0}, 5, WeaponKind::Universal, nullptr), low);
  // The drone stands at distance 1, and a range of exactly 1 does not reach it.
  EXPECT_EQ(c->FindTarget({0, 0, 0}, 1, WeaponKind::Universal, nullptr), nullptr);  // strictly within range
}

TEST_F(FactionTest, AControlPointReachesItsNewOwnerBeforeItLeavesTheOldOne) {
  Faction* a = MakeFaction("A");
  Faction* b = MakeFaction("B");
  ControlPoint* start = world.CreateObject("start")->AddComponent<ControlPoint>();
  ControlPoint* other = world.CreateObject("other")->AddComponent<ControlPoint>();
  // MakeFaction has already called Init without a point; this second call supplies the main one.
  a->Init(start, 100, false);
  EXPECT_EQ(a->mainControlPoint(), start);
  EXPECT_EQ(a->controlPoints(), std::vector<ControlPoint*>{start});
  other->SetFaction(a);

  std::vector<std::string> order;
  // When the old owner hears of the loss, the new owner already lists the point, so a listener
  // never sees it belonging to nobody in between.
  a->onControlPointRemoved.Add([&](ControlPoint* p) {
    order.push_back(p == start ? "A removed start" : "A removed other");
    EXPECT_EQ(b->controlPoints().size(), 1u);
  });
  b->onControlPointAdded.Add([&](ControlPoint*) { order.push_back("B added"); });
  start->SetFaction(b);
  EXPECT_EQ(order, (std::vector<std::string>{"B added", "A removed start"}));
  EXPECT_EQ(a->controlPoints(), std::vector<ControlPoint*>{other});
  // Zones follow the points held: one point left, one zone left.
  EXPECT_EQ(a->zones().size(), 1u);

  // Losing a point to nobody drops it as well; taking it again does not list it twice.
  other->SetFaction(a);
  EXPECT_EQ(a->controlPoints(), std::vector<ControlPoint*>{other});
  other->SetFaction(nullptr);
  EXPECT_TRUE(a->controlPoints().empty());
  EXPECT_TRUE(a->zones().empty());
}

TEST_F(FactionTest, TechnologiesNeedTheirBuildingsStandingAndTheWeaponsKindRequirementComesLast) {
  Faction* f = MakeFaction();
  BuildingTechnology factory, lab, airport;
  factory.index = 0;
  lab.index = 1;
  airport.index = 2;
  WeaponTechnology rocket;
  rocket.index = 0;
  // The order matters here, since missing buildings are reported in the order of this list.
  rocket.requirements = {&lab, &factory};
  rocket.airRequirement = &airport;
  rocket.groundRequirement = nullptr;  // nothing more for ground platforms
  PlatformTechnology legs;
  legs.index = 0;
  // The lab and the airport are left out on purpose, which lets the test tell a technology that is
  // not available from one whose building is not standing.
  f->availableTechnologies = {&factory, &rocket, &legs};

  std::vector<const BuildingTechnology*> missing;
  // The airport is missing too, but the requirement for the platform's kind is looked at only once
  // the general ones are met.
  EXPECT_FALSE(f->IsTechnologyAvailable(&rocket, Unit::Kind::Air, missing));
  EXPECT_EQ(missing, (std::vector<const BuildingTechnology*>{&lab, &factory}));  // not the airport yet
  // The answer is whether the list is empty at the end, so leftovers make even the legs, which
  // need nothing, unavailable. Callers must clear the list between checks.
  EXPECT_FALSE(f->IsTechnologyAvailable(&legs, missing));  // a list that arrives non-empty stays so

  Building* labBuilding = Spawn<Building>(building, f);
  // A requirement is met by a standing building of the faction that carries the technology, so
  // plain buildings are enough here.
  labBuilding->technology = &lab;
  Spawn<Building>(building, f)->technology = &factory;
  // The cast picks the overload that checks the general buildings. It passes without the airport
  // because no platform kind is given.
  EXPECT_TRUE(f->IsTechnologyAvailable(static_cast<const MechTechnology*>(&rocket)));
  missing.clear();
  EXPECT_FALSE(f->IsTechnologyAvailable(&rocket, Unit::Kind::Air, missing));
  EXPECT_EQ(missing, std::vector<const BuildingTechnology*>{&airport});
  missing.clear();
  EXPECT_TRUE(f->IsTechnologyAvailable(&rocket, Unit::Kind::Ground, missing));

  labBuilding->Destroy();  // a destroyed building meets nothing
  EXPECT_FALSE(f->CheckTechnology(&lab));
  EXPECT_FALSE(f->IsTechnologyAvailable(static_cast<const MechTechnology*>(&rocket)));

  // Through the Technology overload only membership in availableTechnologies counts; buildings are
  // not consulted.
  EXPECT_TRUE(f->IsTechnologyAvailable(static_cast<const Technology*>(&legs)));
  EXPECT_FALSE(f->IsTechnologyAvailable(static_cast<const Technology*>(&lab)));
  // The factory, the rocket and the legs all have index 0, so the type asked for decides which one
  // is found.
  EXPECT_EQ(f->GetTechnologyByIndex<BuildingTechnology>(0), &factory);
  EXPECT_EQ(f->GetTechnologyByIndex<WeaponTechnology>(0), &rocket);
  // Both the rocket and the legs are mech technologies with index 0; the rocket comes earlier in
  // availableTechnologies.
  EXPECT_EQ(f->GetTechnologyByIndex<MechTechnology>(0), &rocket);  // the first of the family
  EXPECT_EQ(f->GetTechnologyByIndex<BuildingTechnology>(1), nullptr);  // not available
}

TEST_F(FactionTest, ACopyOfATemplateKeepsItsNameForTheDescription) {
  engine::Template t{"Legion", [](engine::GameObject& g) { g.AddComponent<Faction>(); }};
  engine::GameObject* root = world.CreateObject("Factions");
  Faction* f = Faction::Instantiate(t, &root->transform());
  ASSERT_NE(f, nullptr);
  // The description key is the object's name plus "Description", so any suffix added to a copy's
  // name would break the lookup.
  EXPECT_EQ(f->description(), "LegionDescription");
  EXPECT_EQ(f->transform().parent(), &root->transform());
}

}  // namespace
