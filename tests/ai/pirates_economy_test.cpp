// The pirates' economy on a generated map: what a station or pirate order buys,
// when it waits and when it is dropped, the queue it refills, and the income.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ai/pirates_fixture.h"
#include "battle/technology/BuildingTechnology.h"
#include "map/FogOfWarController.h"

using namespace engine;
using Order = PiratesEconomicModule::BuildOrder;

namespace {

int StationPrice(Faction* pirates) { return pirates->constructor->GetBuildingTechnology(0)->price; }
int PiratePrice(Faction* pirates) { return pirates->constructor->GetMechInfo(0, 0).price; }

std::vector<Mech*> MechsOf(Faction* f) {
  std::vector<Mech*> mechs;
  for (Unit* u : f->units())
    if (auto* m = dynamic_cast<Mech*>(u)) mechs.push_back(m);
  return mechs;
}

/// The station nearest to point.
Station* Nearest(const std::vector<Station*>& stations, Vector3 point) {
  Station* best = nullptr;
  for (Station* s : stations)
    if (!best || Vector3::SqrDistance(s->position(), point) < Vector3::SqrDistance(best->position(), point)) best = s;
  return best;
}

TEST(PiratesEconomy, AnOrderIsBoughtWaitsOrIsDropped) {
  struct Case {
    const char* name;
    Order order;
    int stations;
    int maxSupply;
    /// Minerals before, as a price and an offset to it.
    int priceOffset;
    /// Every free spot is watched by the player's side.
    bool spotsSeen;
    bool paid;
    int mechs;
    int newStations;
    bool waits;
  };
  const Case cases[] = {
      {"three stations, supply for five: three pirates for one price", Order::Pirate, 3, 5, 0, false, true, 3, 0, false},
      {"two stations, supply for one: one pirate", Order::Pirate, 2, 1, 0, false, true, 1, 0, false},
      {"no station: paid, nothing built", Order::Pirate, 0, 5, 0, false, true, 0, 0, false},
      {"a mineral short: waits", Order::Pirate, 3, 5, -1, false, false, 0, 0, true},
      {"no supply left (a cap of 0): dropped unpaid", Order::Pirate, 1, 0, 0, false, false, 0, 0, false},
      {"a hidden free spot: a station at once", Order::Station, 0, 5, 0, false, true, 0, 1, false},
      {"a mineral short: the station waits", Order::Station, 0, 5, -1, false, false, 0, 0, true},
      {"every free spot seen: dropped unpaid", Order::Station, -1, 5, 0, true, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PiratesFixture f(PiratesFixture::Demo(1));
    ASSERT_NE(f.commander, nullptr);
    // Stations on the first spots; -1 takes every spot but the last.
    const size_t stations = c.stations < 0 ? f.commander->spots.size() - 1 : static_cast<size_t>(c.stations);
    for (size_t i = 0; i < stations; ++i) ASSERT_NE(f.RaiseStation(i), nullptr);
    const Vector3 lastSpot = f.commander->spots.back();
    if (c.spotsSeen) PiratesFixture::SpawnMech(f.scenario->factions[0], lastSpot);  // a demo bot is the player's side
    ASSERT_EQ(f.map->fogController->GetVisibility(lastSpot), c.spotsSeen);

    f.pirates->maxSupply = c.maxSupply;
    const int price = c.order == Order::Station ? StationPrice(f.pirates) : PiratePrice(f.pirates);
    const int before = price + c.priceOffset;
    f.pirates->SetResources(before);
    f.economy().buildOrders = {c.order, Order::Station};
    f.economy().ProcessOrders();

    EXPECT_EQ(f.pirates->resources(), c.paid ? before - price : before);
    EXPECT_EQ(f.economy().buildOrders.size(), c.waits ? 2u : 1u);
    EXPECT_EQ(f.commander->stations.size(), stations + static_cast<size_t>(c.newStations));
    const std::vector<Mech*> mechs = MechsOf(f.pirates);
    ASSERT_EQ(mechs.size(), static_cast<size_t>(c.mechs));
    std::set<Station*> docks;
    for (Mech* m : mechs) {
      Station* dock = Nearest(f.commander->stations, m->position());
      EXPECT_LT(Vector3::Distance(m->position(), dock->GetSpawnPoint()), 4.0f);
      docks.insert(dock);
    }
    EXPECT_EQ(docks.size(), mechs.size()) << "every pirate at a station of its own";
    if (c.newStations) {
      Station* built = f.commander->stations.back();
      EXPECT_NE(std::find(f.commander->spots.begin(), f.commander->spots.end(), built->position()),
                f.commander->spots.end());
      EXPECT_FALSE(f.map->fogController->GetVisibility(built->position()));
      EXPECT_FALSE(built->visible()) << "the player's side does not see it go up";
    }
  }
}

TEST(PiratesEconomy, AnEmptyQueueGetsAStationWhenTheArmyIsFullElseAPirate) {
  PiratesFixture f(PiratesFixture::Demo(2));
  ASSERT_NE(f.commander, nullptr);
  f.RaiseStation(0);
  f.economy().buildOrders.clear();
  f.economy().ProcessOrders();  // no mechs: the army is empty, so never a station
  ASSERT_EQ(f.economy().buildOrders.size(), 1u);
  EXPECT_EQ(f.economy().buildOrders[0], Order::Pirate);

  // Every supply point taken.
  f.pirates->maxSupply = 2;
  f.SpawnPirate(f.commander->stations[0]->GetSpawnPoint());
  f.SpawnPirate(f.commander->stations[0]->GetSpawnPoint());
  ASSERT_EQ(f.pirates->availableSupply(), 0);
  f.economy().buildOrders.clear();
  f.economy().ProcessOrders();
  ASSERT_EQ(f.economy().buildOrders.size(), 1u);
  EXPECT_EQ(f.economy().buildOrders[0], Order::Station);

  // A cap dropped to 0 under a standing army reads as an empty one: no division by zero.
  f.pirates->maxSupply = 0;
  f.economy().buildOrders.clear();
  f.economy().ProcessOrders();
  ASSERT_EQ(f.economy().buildOrders.size(), 1u);
  EXPECT_EQ(f.economy().buildOrders[0], Order::Pirate);
}

TEST(PiratesEconomy, IncomeEverySecondBelowTheCapAndAnOrderStepEverySeventh) {
  PiratesFixture f(PiratesFixture::Demo(3));
  ASSERT_NE(f.commander, nullptr);
  const int income = f.economy().defaultIncome;
  ASSERT_GT(income, 0);
  f.pirates->SetResources(0);
  f.economy().buildOrders.clear();
  for (int second = 1; second <= 6; ++second) f.economy().Step();
  EXPECT_EQ(f.pirates->resources(), 6 * income);
  EXPECT_TRUE(f.economy().buildOrders.empty()) << "no order step in the first six seconds";
  f.economy().Step();
  EXPECT_EQ(f.economy().buildOrders.size(), 1u) << "the seventh second queues an order";
  for (int second = 1; second <= 7; ++second) f.economy().Step();
  EXPECT_EQ(f.pirates->resources(), 14 * income);

  // At the cap nothing comes in; with a cap of 0 neither.
  f.pirates->maxSupply = 0;
  f.economy().Step();
  EXPECT_EQ(f.pirates->resources(), 14 * income);
}

TEST(PiratesEconomy, TheModulesWorkOnPhasesOfTheirOwnOncePerPirateSecond) {
  PiratesFixture f(PiratesFixture::Demo(4));
  ASSERT_NE(f.commander, nullptr);
  std::vector<int64_t> incomes;
  f.pirates->onResourcesAdded.Add([&](int) { incomes.push_back(f.world.fixedStepCount()); });
  f.Steps(20 * 16);
  ASSERT_GE(incomes.size(), 15u);
  EXPECT_LE(incomes[0], 20) << "the first income within the first pirate second";
  for (size_t i = 1; i < incomes.size(); ++i) EXPECT_EQ(incomes[i] - incomes[i - 1], 20);
  // The template's first order is a station, bought at the first order step (the seventh second).
  EXPECT_FALSE(f.commander->stations.empty());
}

}  // namespace
