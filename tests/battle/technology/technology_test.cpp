// Platform and weapon figures with a faction's upgrades, the technology tree's
// queries, and what a participant may use through its tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/TechnologyTree.h"
#include "battle/technology/TurretTechnology.h"
#include "battle/technology/UpgradeTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/battle_fixture.h"

namespace {

using Names = std::vector<std::string>;
using List = std::vector<const Technology*>;

// Fills in the fields shared by all technology types, hence a template. The defaults matter: index
// 0 is the first slot, and 0 points make a tree node free.
template <class T>
void Name(T& t, const char* name, int index = 0, int points = 0) {
  t.name = name;
  t.index = index;
  t.points = points;
}

// Builds its technologies by hand instead of loading the authored ones, so the expected figures do
// not move when the game is rebalanced.
class TechnologyTest : public ::testing::Test, public BattleFixture {};

// An upgrade counts when it is both in the platform's own list and among the faction's available
// technologies. Its figures are then added to the base, while kind and supply pass through
// unchanged.
TEST_F(TechnologyTest, PlatformAddsOnlyTheUpgradesTheFactionHasAndKeepsKindAndSupply) {
  PlatformTechnology legs;
  Name(legs, "Legs");
  legs.kind = Unit::Kind::Ground;
  legs.health = 200;
  legs.speed = 2;
  legs.price = 70;
  legs.time = 20;
  legs.supply = 3;
  UpgradeTechnology plating, servos;
  Name(plating, "LegsPlating");
  plating.health = 50;
  // Upgrades may lower a figure: 2 - 0.25 = 1.75. These values are exact in binary, so the plain
  // equality check further down holds.
  plating.speed = -0.25f;
  plating.price = 10;
  plating.time = 3;
  plating.damage = 99;  // not a platform's figure
  Name(servos, "LegsServos");
  servos.speed = 1;
  servos.health = 7;
  legs.upgrades = {&plating, &servos};

  // A new faction has none of these upgrades, so the platform's own figures come back.
  Faction* f = MakeFaction();
  auto own = legs.GetPlatformParams(f);
  EXPECT_EQ(own.health, 200);
  EXPECT_EQ(own.speed, 2);
  EXPECT_EQ(own.price, 70);
  EXPECT_EQ(own.time, 20);

  // With the plating alone: health 200 + 50 = 250, price 70 + 10 = 80, time 20 + 3 = 23. The
  // servos are in the platform's list but not in the faction's, so they add nothing.
  f->availableTechnologies = {&plating};
  auto up = legs.GetPlatformParams(f);
  EXPECT_EQ(up.kind, Unit::Kind::Ground);
  EXPECT_EQ(up.health, 250);
  EXPECT_EQ(up.speed, 1.75f);
  EXPECT_EQ(up.price, 80);
  EXPECT_EQ(up.time, 23);
  EXPECT_EQ(up.supply, 3);

  // The order of the faction's list makes no difference to the sum: 200 + 50 + 7 = 257.
  f->availableTechnologies = {&servos, &plating};
  EXPECT_EQ(legs.GetPlatformParams(f).health, 257);
  // Without a faction the base figures are returned, so a design can be described before anyone
  // owns it.
  EXPECT_EQ(legs.GetPlatformParams(nullptr).health, 200);
}

// The same rule as for platforms, with the weapon's figures: damage 26 + 8 = 34, price 55 + 12 =
// 67, time 12 + 2 = 14. Range stays at 7 until the focus is added too, then becomes 8.
TEST_F(TechnologyTest, WeaponAddsDamageRangePriceAndTimeOfItsAvailableUpgrades) {
  WeaponTechnology laser;
  Name(laser, "Laser", 3);
  laser.kind = WeaponKind::AntiGround;
  laser.damage = 26;
  laser.range = 7;
  laser.price = 55;
  laser.time = 12;
  UpgradeTechnology lens, focus;
  Name(lens, "LaserLens");
  lens.damage = 8;
  lens.price = 12;
  lens.time = 2;
  lens.health = 500;  // not a weapon's figure
  Name(focus, "LaserFocus");
  focus.range = 1;
  laser.upgrades = {&lens, &focus};

  Faction* f = MakeFaction();
  f->availableTechnologies = {&lens};
  auto info = laser.GetWeaponParams(f);
  EXPECT_EQ(info.kind, WeaponKind::AntiGround);
  EXPECT_EQ(info.damage, 34);
  EXPECT_EQ(info.range, 7);
  EXPECT_EQ(info.price, 67);
  EXPECT_EQ(info.time, 14);
  f->availableTechnologies.push_back(&focus);
  EXPECT_EQ(laser.GetWeaponParams(f).range, 8);
}

// The names are set after construction, so the text has to be put together from the current name
// when it is asked for.
TEST_F(TechnologyTest, DescriptionIsTheAssetNameFollowedByDescription) {
  TurretTechnology turret;
  turret.name = "Turret";
  UpgradeTechnology upgrade;
  upgrade.name = "GatlingSight";
  EXPECT_EQ(turret.description(), "TurretDescription");
  EXPECT_EQ(upgrade.description(), "GatlingSightDescription");
}

/// A tree with two platforms, two weapons and a support node, and buildings they need.
struct SmallTree {
  // The technologies and the tree point at each other's addresses inside this struct. A copy would
  // keep pointing into the original, so each test builds its own and uses it in place.
  BuildingTechnology refinery, factory, lab, airport, turret;
  PlatformTechnology wheels, aircraft;
  WeaponTechnology gun, rockets;
  UpgradeTechnology wheelsPlating, wheelsEngine, rocketWarheads;
  TechnologyTree tree;

  SmallTree() {
    Name(refinery, "Refinery", 0);
    Name(factory, "Factory", 1);
    Name(lab, "RocketLab", 9);
    Name(airport, "Airport", 7);
    // Points above 0 mean that a node has to be named to become available. Wheels and the gun have
    // 0 and come for free.
    Name(turret, "Turret", 6, 2);
    Name(wheels, "Wheels", 0, 0);
    Name(aircraft, "Aircraft", 1, 5);
    Name(gun, "Gun", 0, 0);
    Name(rockets, "Rockets", 1, 4);
    Name(wheelsPlating, "WheelsPlating", 0, 2);
    Name(wheelsEngine, "WheelsEngine", 0, 2);
    Name(rocketWarheads, "RocketWarheads", 0, 2);
    wheels.requirements = {&factory};
    wheels.upgrades = {&wheelsPlating, &wheelsEngine};
    aircraft.requirements = {&airport};
    aircraft.kind = Unit::Kind::Air;
    rockets.requirements = {&lab};
    // An extra building needed just for shooting at aircraft, kept apart from the general
    // requirements.
    rockets.airRequirement = &factory;
    rockets.upgrades = {&rocketWarheads};
    tree.defaultTechnologies = {&refinery, &factory};
    // Each node pairs a technology with the sub-technologies that can be researched under it.
    tree.platforms = {{&wheels, {&wheelsPlating, &wheelsEngine}}, {&aircraft, {}}};
    tree.weapons = {{&gun, {}}, {&rockets, {&rocketWarheads}}};
    tree.supports = {{&turret, {}}};
  }
};

// The names come out as platforms, then weapons, then supports, each followed by its
// sub-technologies. The default buildings are left out of that list, yet FindTechnology does find
// them.
TEST_F(TechnologyTest, TreeListsNodesWithTheirSubTechnologiesAndFindsByName) {
  SmallTree s;
  EXPECT_EQ(s.tree.GetTechnologies(), (Names{"Wheels", "WheelsPlating", "WheelsEngine", "Aircraft", "Gun", "Rockets",
                                             "RocketWarheads", "Turret"}));
  // The result has two fixed slots, platform first and weapon second. An empty tree still gives
  // both, filled with null, so a caller must check the entries and not the size.
  EXPECT_EQ(s.tree.GetUniqueTechnologies(), (List{&s.aircraft, &s.rockets}));
  EXPECT_EQ(s.tree.FindTechnology("Factory"), &s.factory);
  EXPECT_EQ(s.tree.FindTechnology("WheelsEngine"), &s.wheelsEngine);
  EXPECT_EQ(s.tree.FindTechnology("Turret"), &s.turret);
  EXPECT_EQ(s.tree.FindTechnology("Airport"), nullptr);  // needed, but not in the tree

  TechnologyTree empty;
  EXPECT_TRUE(empty.GetTechnologies().empty());
  EXPECT_EQ(empty.GetUniqueTechnologies(), (List{nullptr, nullptr}));
}

// The type of the technology selects the platform or weapon nodes, its index selects the node, and
// the answer is whether that node's name is among those given. Supports are not looked at, so the
// turret fails even when named, and null gives false.
TEST_F(TechnologyTest, CheckByLevelLooksAtTheNodeOfTheTechnologysIndex) {
  SmallTree s;
  WeaponTechnology beyond;
  // Index 2 is one past the tree's two weapons, so this must give false instead of reading beyond
  // the list.
  Name(beyond, "Plasma", 2);
  struct Case {
    const Technology* technology;
    Names names;
    bool expected;
  } cases[] = {
      {&s.rockets, {"Rockets"}, true},
      {&s.rockets, {"Gun"}, false},
      {&s.aircraft, {"Aircraft"}, true},
      {&s.aircraft, {"Rockets"}, false},  // the weapon of the same index does not count
      {&beyond, {"Plasma", "Gun", "Rockets"}, false},
      {&s.turret, {"Turret"}, false},
      {nullptr, {"Gun"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(s.tree.CheckTechnologyByLevel(c.technology, c.names), c.expected)
        << (c.technology ? c.technology->name : "none");
}

// The comparisons pin the order as well: defaults, weapons, platforms, supports, with a node's
// required buildings placed between it and its sub-technologies. Weapons come before platforms
// here, the reverse of GetTechnologies.
TEST_F(TechnologyTest, AvailabilityGivesDefaultsFreeNodesNamedSubTechnologiesAndRequiredBuildings) {
  SmallTree s;
  // Nothing researched: the defaults and the free nodes with what they need; no sub-technology.
  EXPECT_EQ(s.tree.GetAvailableTechnologies({}), (List{&s.refinery, &s.factory, &s.gun, &s.wheels}));

  // A named sub-technology of a node that is not available stays out.
  EXPECT_EQ(s.tree.GetAvailableTechnologies({"RocketWarheads", "WheelsEngine"}),
            (List{&s.refinery, &s.factory, &s.gun, &s.wheels, &s.wheelsEngine}));

  // Named nodes bring their buildings, the weapon's kind requirement included, once each.
  EXPECT_EQ(s.tree.GetAvailableTechnologies({"Rockets", "RocketWarheads", "Aircraft", "Turret"}),
            (List{&s.refinery, &s.factory, &s.gun, &s.rockets, &s.lab, &s.rocketWarheads, &s.wheels, &s.aircraft,
                  &s.airport, &s.turret}));

  // In battle the list makes the technologies usable, and the buildings decide the rest.
  Faction* f = MakeFaction();
  // Naming the rockets alone leaves the aircraft out, so the lookup by index 1 below finds a
  // weapon but no platform.
  f->availableTechnologies = s.tree.GetAvailableTechnologies({"Rockets"});
  EXPECT_EQ(f->GetTechnologyByIndex<WeaponTechnology>(1), &s.rockets);
  EXPECT_EQ(f->GetTechnologyByIndex<PlatformTechnology>(1), nullptr);
  std::vector<const BuildingTechnology*> missing;
  // Being on the list is not enough: the faction has no buildings yet. Against a ground target
  // just the lab is reported missing, since the factory matters for air targets.
  EXPECT_FALSE(f->IsTechnologyAvailable(&s.rockets, Unit::Kind::Ground, missing));
  EXPECT_EQ(missing, std::vector<const BuildingTechnology*>{&s.lab});
  // A standing building whose technology is the lab meets the requirement.
  Spawn<Building>(building, f)->technology = &s.lab;
  // Cleared by hand so that the lab reported above cannot show up in the next comparison.
  missing.clear();
  EXPECT_TRUE(f->IsTechnologyAvailable(&s.rockets, Unit::Kind::Ground, missing));
  EXPECT_FALSE(f->IsTechnologyAvailable(&s.rockets, Unit::Kind::Air, missing));
  EXPECT_EQ(missing, std::vector<const BuildingTechnology*>{&s.factory});
}

}  // namespace
