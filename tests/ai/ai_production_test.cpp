// The bots' builder, economy, research, production and openings: what they buy,
// how they pay through their reserves, and where they place what they bought.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/AIBuilder.h"
#include "ai/AICommander.h"
#include "ai/AIEconomic.h"
#include "ai/AIKnowledgeBase.h"
#include "ai/AIMilitary.h"
#include "ai/AIOpening.h"
#include "ai/AITechnology.h"
#include "ai/ai_battle_fixture.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/units/Building.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "map/MapData.h"

namespace {

using Type = Building::Type;

// Looks the technology up by the numeric value of the building type, so the enum and the
// technology indices must stay in step. The tests compare the returned pointers by identity.
const BuildingTechnology* BuildingOf(const Faction* f, Type type) {
  return f->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(type));
}

/// Finishes every filed building order at once.
void CompleteBuildingOrders(Faction* f) {
  // Jumps each timer to its full time without stepping the world. The orders stay filed, and it is
  // the next builder.Perform that places or drops them.
  for (auto* order : f->orderManager->buildingsOrders()) order->timer = order->time;
}

TEST(AIReserve, AFailedPurchaseSetsAsideAndALaterOneSpendsTheReserveFirst) {
  engine::World world;
  Faction* f = world.CreateObject("F")->AddComponent<Faction>();
  // The two halves pin the rounding to the nearest even number: 0.5 x 15 = 7.5 gives 8, while 0.5
  // x 5 = 2.5 gives 2. Zero intensity sets nothing aside, whatever the income.
  struct Case {
    float intensity;
    int income;
    int aside;
  } cases[] = {{0.5f, 15, 8}, {0.5f, 5, 2}, {1, 10, 10}, {0, 10, 0}};
  for (const Case& c : cases) {
    // Refilled for each case, because PutAside takes the amount out of the faction's minerals and
    // the check below counts from 100.
    f->SetResources(100);
    int reserved = 0;
    AIModule::PutAside(*f, reserved, c.intensity, c.income);
    EXPECT_EQ(reserved, c.aside) << c.intensity << " x " << c.income;
    EXPECT_EQ(f->resources(), 100 - c.aside);
  }
  // Reserve 40, price 100, minerals 60: bought, the faction pays 60, the reserve is spent.
  f->SetResources(60);
  int reserved = 40;
  EXPECT_TRUE(AIModule::PayThroughReserve(*f, reserved, 100));
  EXPECT_EQ(f->resources(), 0);
  EXPECT_EQ(reserved, 0);
  // The reserve alone pays when it can; short of both, nothing is taken.
  reserved = 30;
  f->SetResources(5);
  // The reserve of 30 covers the price of 20 by itself, so 10 stay in it and the faction's 5
  // minerals are not touched.
  EXPECT_TRUE(AIModule::PayThroughReserve(*f, reserved, 20));
  EXPECT_EQ(reserved, 10);
  EXPECT_EQ(f->resources(), 5);
  // Reserve 10 and minerals 5 make 15, short of 100. A refused payment must leave both amounts as
  // they were, or a bot would lose minerals on every failed try.
  EXPECT_FALSE(AIModule::PayThroughReserve(*f, reserved, 100));
  EXPECT_EQ(reserved, 10);
  EXPECT_EQ(f->resources(), 5);
  // An authored zero supply cap reads as no production at all.
  f->maxSupply = 0;
  AIMilitary military;
  EXPECT_EQ(military.GetEffectivity(), 0);
}

class AIProductionTest : public ::testing::Test {
 protected:
  // Map size 0 and seed 5. This member has to stay first: the ones below are initialised in
  // declaration order, and each is reached through the battle or through a member above it.
  AIBattle b{0, 1, 5, true};
  AIController& bot = *b.bot(0);
  Faction* f = b.faction(0);
  AIBuilder& builder = *bot.builder;
  const BuildingTechnology* refinery = BuildingOf(f, Type::Refinery);
  const BuildingTechnology* factory = BuildingOf(f, Type::Factory);
};

TEST_F(AIProductionTest, TheEconomyBuysARefineryForEachFreeSpotAndNoMore) {
  ASSERT_NE(refinery, nullptr);
  AIEconomic& economic = *bot.economic;
  economic.intensity = 1;
  // Plenty of minerals, so that the number of free spots is the only thing that limits the
  // purchases.
  f->SetResources(1000);
  // The main point holds the default refinery: two more are wanted there.
  builder.AddBuildingOrder(refinery);
  // The order filed by hand must already count as a taken spot; otherwise the economy would buy
  // two more and overfill the point.
  ASSERT_EQ(builder.GetOrdersCount(refinery), 1);
  EXPECT_EQ(economic.Perform(0.1f), 1) << "spots 2, one ordered: one more";
  EXPECT_EQ(builder.GetOrdersCount(refinery), 2);
  EXPECT_EQ(economic.Perform(0.1f), 0) << "every spot is spoken for";
  // One refinery stands out of three places, hence 1/3. The two orders still pending do not raise
  // the ratio.
  EXPECT_NEAR(economic.GetEffectivity(), 1.0f / 3.0f, 1e-6f);
}

TEST_F(AIProductionTest, ACompletedOrderWithoutASafePlaceIsRefundedAndDropped) {
  f->SetResources(500);
  // AddBuildingOrder only files the order and charges nothing, so the price is paid here first.
  // Without this payment the refund would lift the minerals above the 500 checked below.
  ASSERT_TRUE(f->Payment(refinery->price));
  builder.AddBuildingOrder(refinery);
  CompleteBuildingOrders(f);
  bot.accuracy = 2;  // no point is ever safe enough
  int dropped = -1;
  // Subscribed before Perform, since the drop is announced during that call. The start value -1
  // matches no building type, so a missing announcement fails the last check.
  builder.onOrderDropped.Add([&dropped](int type) { dropped = type; });
  // Zero means that nothing was placed. The same step has to refund the price, clear the order
  // from both the faction's and the builder's lists, and announce the type.
  EXPECT_EQ(builder.Perform(0.1f), 0);
  EXPECT_EQ(f->resources(), 500) << "the full price comes back";
  EXPECT_TRUE(f->orderManager->buildingsOrders().empty());
  EXPECT_TRUE(builder.orders.empty());
  EXPECT_EQ(dropped, static_cast<int>(Type::Refinery));
}

TEST(AIBuilderSight, ABuildingOutOfThePlayersSightStandsAtOnceWithoutItsCrate) {
  AIBattle b(0, 1, 5, true, Scenario::Mode::Deathmatch, false);
  AIController& bot = *b.bot(0);
  Faction* f = bot.faction();
  AIBuilder& builder = *bot.builder;
  const BuildingTechnology* factory = BuildingOf(f, Type::Factory);
  // A precondition of the case: the bot's faction must not be on the player's side. The visibility
  // check further down guards the other half of the setup.
  ASSERT_FALSE(f->ally());
  f->SetResources(500);
  builder.AddBuildingOrder(factory);
  CompleteBuildingOrders(f);
  ControlPoint* point = builder.GetSafeControlPoint();
  ASSERT_EQ(point, f->mainControlPoint());
  engine::Vector3 at;
  // Asks for the spot in advance with the same point the builder considers safe, so that
  // visibility can be tested where the factory is expected to go.
  ASSERT_TRUE(builder.GetProductionLocation(point, at));
  ASSERT_FALSE(builder.GetVisibility(at)) << "the player sees nothing of the bot's base";
  int factories = 0;
  // Resets the total on each call, so the same lambda can count before and after the builder's
  // step.
  auto count = [&] {
    factories = 0;
    for (Unit* u : f->units()) factories += dynamic_cast<Factory*>(u) ? 1 : 0;
  };
  count();
  EXPECT_EQ(factories, 0);
  // A single step both takes the finished order and raises the factory. With a crate, the building
  // would still be waiting in builder.buildings afterwards.
  EXPECT_EQ(builder.Perform(0.1f), 1);
  count();
  EXPECT_EQ(factories, 1) << "standing this very step";
  EXPECT_TRUE(builder.buildings.empty()) << "no crate to wait for";
}

TEST_F(AIProductionTest, ResearchAtTheStartWithEverythingPlannedStandsAtFour) {
  AITechnology& research = *bot.technology;
  // Everything the eight weapons and platforms need goes on the plan.
  std::vector<const MechTechnology*> parts(research.weaponsTechnologies().begin(), research.weaponsTechnologies().end());
  // Weapons and platforms share one list, so the loop below plans the requirements of both kinds
  // in the same way.
  parts.insert(parts.end(), research.platformsTechnologies().begin(), research.platformsTechnologies().end());
  research.intensity = 1;
  for (const MechTechnology* t : parts) {
    ASSERT_NE(t, nullptr);
    // A requirement the faction already has is skipped, and Contains keeps one shared by several
    // parts from being listed twice. Duplicates would make the plan longer than the real work and
    // shift the expected ratio.
    for (const BuildingTechnology* r : t->requirements)
      if (!f->CheckTechnology(r) && !research.Contains(r)) research.buildOrder.push_back(r);
  }
  EXPECT_FLOAT_EQ(research.GetEffectivity(), 8.0f / 2.0f);
}

TEST_F(AIProductionTest, TwoWaitingOrdersForOneFactoryAskForAnotherFactoryNotAMech) {
  ASSERT_TRUE(b.Build(f, *f->mainControlPoint(), Type::Factory));
  AIMilitary& military = *bot.military;
  military.intensity = 1;
  // The military module must already know the new factory, because the ratio of waiting orders to
  // factories is what this test is about.
  ASSERT_EQ(military.factories.size(), 1u);
  Mech::Info design;
  ASSERT_TRUE(military.GetOptimalMech(design));
  // Filed directly with the order manager, past the module's own checks, to get two waiting orders
  // for a single factory.
  f->orderManager->AddMechOrder(design);
  f->orderManager->AddMechOrder(design);
  ASSERT_EQ(military.GetWaitingMechOrders(design.kind), 2);
  // Enough minerals that a missing purchase cannot be put down to lack of money.
  f->SetResources(1000);
  military.Perform(0.1f);
  EXPECT_EQ(f->orderManager->mechsOrders().size(), 2u) << "no mech bought this turn";
  // The building asked for follows the design: an aircraft needs an airport, anything else a
  // factory. The chosen design may be either, so the expected building is derived from it.
  const auto* wanted = design.kind == Unit::Kind::Air ? BuildingOf(f, Type::Airport) : factory;
  EXPECT_NE(std::find(military.buildOrder.begin(), military.buildOrder.end(), wanted), military.buildOrder.end());
}

TEST_F(AIProductionTest, SupplyDecidesBetweenAMechAndADepot) {
  ASSERT_TRUE(b.Build(f, *f->mainControlPoint(), Type::Factory));
  AIMilitary& military = *bot.military;
  military.intensity = 1;
  const auto* depot = BuildingOf(f, Type::Depot);
  // Counts instead of searching, so the checks below also catch a depot listed twice.
  auto listed = [&] { return std::count(military.buildOrder.begin(), military.buildOrder.end(), depot); };
  f->SetResources(1000);

  // At the hard cap no depot can help.
  f->maxSupply = f->supply();
  // With the cap pulled down to the present supply there is no room left, and a depot could not
  // raise it past the cap.
  ASSERT_LE(f->availableSupply(), 0);
  military.Perform(0.1f);
  EXPECT_EQ(listed(), 0);

  // Below it, a depot is wanted.
  f->maxSupply = 20;
  while (f->availableSupply() > 0) f->orderManager->AddMechOrder(Unit::Kind::Ground, 0, 0, 0, 1, 100);
  // Mech orders that are still pending use up supply, which is what ends the filling loop above.
  // Supply is now exhausted below the cap of 20, so exactly one depot must be listed.
  military.Perform(0.1f);
  EXPECT_EQ(listed(), 1);

  // A design that does not fit the free supply is not ordered: the army never passes its limit.
  military.buildOrder.clear();
  // Walks over a copy of the list, because RemoveMechOrder changes the original and would
  // invalidate the iteration.
  for (auto* o : std::vector<FactionOrderManager::MechOrder*>(f->orderManager->mechsOrders()))
    f->orderManager->RemoveMechOrder(o);
  // Leaves exactly one free unit of supply: the limit becomes the current use plus 1.
  f->basedSupply = f->supply() + 1;
  ASSERT_EQ(f->availableSupply(), 1);
  Mech::Info design;
  ASSERT_TRUE(military.GetOptimalMech(design));
  // A design that costs a single unit would fit, and then there is no refusal to check. With a
  // cost of 2, for instance, one free unit is too little and the number of orders must not change.
  if (design.supply > 1) {
    const size_t orders = f->orderManager->mechsOrders().size();
    military.Perform(0.1f);
    EXPECT_EQ(f->orderManager->mechsOrders().size(), orders);
    EXPECT_LE(f->supply(), f->supplyLimit());
  }
}

TEST_F(AIProductionTest, AnUpgradeThatCannotBePaidStillSetsMineralsAside) {
  ASSERT_TRUE(b.Build(f, *f->mainControlPoint(), Type::Factory));
  ASSERT_TRUE(b.Build(f, *f->mainControlPoint(), Type::Armory));
  ASSERT_FALSE(f->upgradeManager->armories().empty());
  AIMilitary& military = *bot.military;
  military.intensity = 1;
  // Together with intensity 1 this makes the amount set aside 1 x 10 = 10, the figure expected at
  // the end.
  military.reserveIncome = 10;
  FactionUpgradeManager::Upgrade* upgrade = military.GetOptimalUpgrade();
  ASSERT_NE(upgrade, nullptr);
  // Every line at level 0: the first one, the lowest level, wins.
  EXPECT_EQ(upgrade, &f->upgradeManager->upgrades.front());
  f->orderManager->maxMechsOrders = 0;  // production has nothing to buy
  // One mineral short of the price, so the upgrade is refused by the narrowest margin.
  f->SetResources(upgrade->price() - 1);
  // There must be at least 10 minerals, or the full amount could not be set aside and the last two
  // checks would mean nothing.
  ASSERT_GE(f->resources(), 10);
  const int before = f->resources();
  military.Perform(0.1f);
  EXPECT_TRUE(f->upgradeManager->activeUpgrades().empty());
  EXPECT_EQ(military.reservedResources(), 10);
  // Setting aside moves minerals and does not create them: the faction loses the same 10 that the
  // reserve gains.
  EXPECT_EQ(f->resources(), before - 10);
}

// --- openings --------------------------------------------------------------------

class StandInAnalyser : public AIAnalyser {
 public:
  // Both overrides return these fields as they are, so a test can dictate the two ratios without
  // staging a losing battle.
  float army = 1, safety = 1;
  float GetArmyEffectivity() const override { return army; }
  float GetSafetyRatio() const override { return safety; }
};

TEST_F(AIProductionTest, OpeningsAreChosenWithinTheLevelAndDroppedWhenLosing) {
  AIOpening& opening = *bot.opening;
  ASSERT_NE(bot.knowledgeBase, nullptr) << "the bot plays its corporation's book";
  ASSERT_FALSE(bot.knowledgeBase->openings.empty());
  for (int level = 0; level <= AIOpening::MAX_LEVEL; ++level) {
    // The level has to be set before Init, since Init is what picks the opening for it.
    opening.SetLevel(level);
    opening.Init(&bot);
    const auto& book = bot.knowledgeBase->openings;
    auto it = std::find_if(book.begin(), book.end(), [&](const AIData::Opening& o) { return o.name == opening.tactic; });
    ASSERT_NE(it, book.end()) << opening.tactic;
    // The level is an upper bound: at level 2 an opening of level 0 or 1 is a valid choice too, so
    // equality is not demanded.
    EXPECT_LE(it->level, level);
  }
  // A level below 0 leaves no opening to choose. Init must then end as done straight away, so that
  // the bot does not wait on an opening it lacks.
  opening.SetLevel(-1);
  opening.Init(&bot);
  EXPECT_EQ(opening.tactic, "None");
  EXPECT_TRUE(opening.done());

  opening.SetLevel(2);
  opening.Init(&bot);
  // Starts from a running opening; otherwise the check for done after Perform would pass without
  // the losing branch having run.
  ASSERT_FALSE(opening.done());
  StandInAnalyser* losing = bot.gameObject().AddComponent<StandInAnalyser>();
  AIAnalyser* real = bot.analyser;
  bot.analyser = losing;
  losing->army = -0.5f;
  losing->safety = 0.5f;
  EXPECT_EQ(opening.Perform(0.1f), 0);
  EXPECT_TRUE(opening.done()) << "a losing bot leaves its opening to the tactic control";
  bot.analyser = real;
}

TEST_F(AIProductionTest, AUnitsStageCountsMechsOrderedBeforeItAndABuildingStageMovesOnWhenItsOrderIsDropped) {
  AIOpening& opening = *bot.opening;
  bool completed = false;
  AIOpening::UnitsStage units;
  units.SetUnitsCount(2);
  // Has to be set before Init, which hands the stage's intensity on to the module.
  units.military = 0.25f;
  units.Init(&opening, [&completed](AIOpening::Stage*) { completed = true; });
  EXPECT_FLOAT_EQ(bot.military->intensity, 0.25f) << "a stage sets the modules' intensities";
  engine::Vector3 at = f->mainControlPoint()->position();
  // Built through the constructor with no order behind it. One mech of the two wanted must not
  // complete the stage; the second one must.
  f->constructor->ConstructMech(0, 0, at);
  units.Perform();
  EXPECT_FALSE(completed);
  f->constructor->ConstructMech(0, 0, at);
  units.Perform();
  EXPECT_TRUE(completed);

  // A building the builder finds no place for counts as done, so the opening never sticks.
  completed = false;
  AIOpening::BuildingStage building;
  building.buildings.push_back(refinery);
  building.Init(&opening, [&completed](AIOpening::Stage*) { completed = true; });
  f->SetResources(1000);
  // Set before the purchase on purpose: buying does not look for a place, so the stage still pays
  // for its refinery, and the missing place only shows when the builder handles the finished
  // order.
  bot.accuracy = 2;  // no minerals point is safe enough for a refinery
  EXPECT_EQ(building.Perform(), 1) << "the stage buys its refinery";
  CompleteBuildingOrders(f);
  builder.Perform(0.1f);
  // The stage learns of the dropped order through the builder and strikes the building off its
  // list. The completion callback is checked after the stage's next Perform.
  EXPECT_TRUE(building.buildings.empty());
  building.Perform();
  EXPECT_TRUE(completed);
}

// --- on generated maps -------------------------------------------------------------

class AIPlacementOnMaps : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

TEST_P(AIPlacementOnMaps, EveryMainZoneHasRoomForEachBuildingTheOpeningsName) {
  const auto [size, seed] = GetParam();
  AIBattle b(size, 1, seed, true);
  AIBuilder& builder = *b.bot(0)->builder;
  // The loop takes the first control points as the main ones, so it depends on the map listing a
  // point for each main area before any others.
  const size_t mains = b.map()->data().mainAreas.size();
  ASSERT_GT(mains, 0u);
  for (size_t i = 0; i < mains; ++i) {
    const ControlPoint* point = b.map()->controlPoints[i];
    SCOPED_TRACE("zone " + std::to_string(point->zone()));
    engine::Vector3 refinery, factory, supply;
    EXPECT_TRUE(builder.GetEconomicLocation(point, refinery));
    EXPECT_TRUE(builder.GetProductionLocation(point, factory));
    EXPECT_TRUE(builder.GetSupplyLocation(point, supply));
    // A supply spot must also lie within the distance the builder accepts for this point, beyond
    // merely being found.
    EXPECT_TRUE(builder.CheckDistance(point, supply));
    // Below 1 means the zone still counts as having room to build.
    EXPECT_LT(builder.GetBuildUpRatio(point), 1.0f);
  }
}

// Every size is paired with every seed: 3 x 3 = 9 battles.
INSTANTIATE_TEST_SUITE_P(SizesAndSeeds, AIPlacementOnMaps,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(1u, 2u, 3u)));

class AILoneBot : public ::testing::TestWithParam<uint32_t> {};

TEST_P(AILoneBot, PlaysItsOpeningFillsItsMineralsRaisesSupplyAndUpgrades) {
  // A Survival demo of one bot: nobody to fight, so it only builds.
  AIBattle b(0, 1, GetParam(), true, Scenario::Mode::Survival);
  AIController& bot = *b.bot(0);
  Faction* f = bot.faction();
  // Copied before the battle runs, so that the lookup and the trace use the opening the bot began
  // with.
  const std::string tactic = bot.opening->tactic;
  ASSERT_NE(tactic, "None");
  const auto& book = bot.knowledgeBase->openings;
  auto chosen = std::find_if(book.begin(), book.end(), [&](const AIData::Opening& o) { return o.name == tactic; });
  ASSERT_NE(chosen, book.end());

  // Game seconds at which each thing first happened (-1: never).
  std::vector<std::pair<int, float>> built;  // building type, when
  // Attached after the battle is set up, so the default refinery is not recorded. That is why the
  // second refinery in this list is the third on the point.
  f->onBuildingAdded.Add([&](Building* building) {
    // A building without a technology is stored as -1, which matches no type searched for later.
    built.emplace_back(building->technology ? building->technology->index : -1,
                       static_cast<float>(b.world.fixedStepCount()) * 0.05f);
  });
  std::vector<int> dropped;
  bot.builder->onOrderDropped.Add([&dropped](int type) { dropped.push_back(type); });
  float openingDone = -1, upgraded = -1;
  int lowerLevelLeft = 0;
  // At most 18,000 frames, which is ten minutes at 30 frames a second, or fewer if the scenario
  // completes.
  for (int frame = 0; frame < 10 * 60 * 30 && !b.scenario->completed(); ++frame) {
    b.world.Frame();
    const float now = static_cast<float>(b.world.fixedStepCount()) * 0.05f;
    if (openingDone < 0 && bot.opening->done()) openingDone = now;
    const auto& active = f->upgradeManager->activeUpgrades();
    // Looks only at the moment the first upgrade starts. Each unfinished line with a level below
    // the chosen one is counted, so any result above 0 means a cheaper level was passed over.
    if (upgraded < 0 && !active.empty()) {
      upgraded = now;
      for (const auto& u : f->upgradeManager->upgrades)
        if (!u.completed() && u.level < active.front()->level) ++lowerLevelLeft;
    }
    // Checked after every frame, since an overrun could be gone again by the end of the run.
    ASSERT_LE(f->supply(), f->maxSupply) << "at " << now;
  }
  // Returns the time of the nth building of a type, or -1 if fewer were built. The counter drops
  // on each match, so nth = 2 passes over the first match and returns the second.
  auto first = [&](Type type, int nth = 1) {
    for (const auto& [t, when] : built)
      if (t == static_cast<int>(type) && --nth == 0) return when;
    return -1.0f;
  };
  // Composed after the run, so that any failure below prints the bot's whole timetable with it.
  SCOPED_TRACE(tactic + ": opening over at " + std::to_string(openingDone) + " s, third refinery " +
               std::to_string(first(Type::Refinery, 2)) + ", depot " + std::to_string(first(Type::Depot)) +
               ", armory " + std::to_string(first(Type::Armory)) + ", first upgrade " + std::to_string(upgraded));
  // The opening's buildings joined in its order, and the opening ended.
  float last = 0;
  // Only phases that wait for a structure name a building in param. Because last starts at 0, a
  // building that never appeared (-1) fails the comparison as well as one built out of order.
  for (const auto& phase : chosen->phases) {
    if (phase.condition != AIData::Opening::Phase::Condition::Structure) continue;
    const float when = first(static_cast<Type>(phase.param));
    EXPECT_GE(when, last) << "building " << phase.param;
    last = when;
  }
  EXPECT_GT(openingDone, 0);
  EXPECT_LT(openingDone, 10 * 60.0f);
  // Three refineries on the main point (the default one and two more), a depot, an armory, an upgrade.
  EXPECT_GT(first(Type::Refinery, 2), 0);
  EXPECT_LT(first(Type::Refinery, 2), 60.0f);
  EXPECT_GT(first(Type::Depot), 0);
  EXPECT_LT(first(Type::Depot), 8 * 60.0f);
  EXPECT_GT(first(Type::Armory), 0);
  EXPECT_LT(first(Type::Armory), 9 * 60.0f);
  EXPECT_GT(upgraded, 0);
  EXPECT_LT(upgraded, 10 * 60.0f);
  EXPECT_EQ(lowerLevelLeft, 0) << "the lowest level goes first";
  EXPECT_TRUE(dropped.empty()) << dropped.size() << " orders found no place";
}

// Each seed is a separate game, and the expectations have to hold whichever opening the bot picks
// in it.
INSTANTIATE_TEST_SUITE_P(Seeds, AILoneBot, ::testing::Values(4u, 5u, 6u, 7u, 8u));

}  // namespace
