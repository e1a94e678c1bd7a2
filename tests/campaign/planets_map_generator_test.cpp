// The campaign's map of planets: its steps on small hand-made grids, and what
// must hold of every map the shipped settings generate.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "campaign/PlanetsMapGenerator.h"
#include "content/campaign/CampaignContent.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

using Zones = std::vector<std::vector<int>>;

PlanetsMapGenerator Shipped() {
  CampaignSettings settings;
  std::string error;
  EXPECT_TRUE(content::LoadCampaignSettings(settings, &error)) << error;
  return settings.generator;
}

/// Counts the log's warnings while it lives.
struct WarningCount {
  int warnings = 0;
  engine::Log::Sink previous;
  WarningCount() {
    previous = engine::Log::SetSink([this](engine::Log::Level level, const std::string&) {
      warnings += level == engine::Log::Level::Warning;
    });
  }
  ~WarningCount() { engine::Log::SetSink(previous); }
};

/// Each planet's research and resources, in list order.
std::vector<std::pair<int, int>> Shares(const std::vector<Planet::Data>& planets) {
  std::vector<std::pair<int, int>> shares;
  for (const Planet::Data& p : planets) shares.emplace_back(p.research, p.resources);
  return shares;
}

TEST(PlanetsMapGenerator, AOneByOneGridHasNoPlanetAndIsRefused) {
  PlanetsMapGenerator g = Shipped();
  engine::Random::InitState(3);
  const Zones zones = g.GenerateZones(1, 1);
  EXPECT_EQ(zones, (Zones{{0}}));
  EXPECT_TRUE(g.GeneratePlanets(1, 1, zones).empty());

  g.width = g.height = 1;
  std::string fault;
  EXPECT_TRUE(g.Generate(0, 1000, 40, {0, 1, 2, 3}, &fault).empty());
  EXPECT_NE(fault.find("fewer than the 2"), std::string::npos) << fault;

  WarningCount log;
  std::string error;
  EXPECT_TRUE(g.GeneratePlayable(0, 1000, 40, {0, 1, 2, 3}, 4, &error).empty());
  EXPECT_EQ(log.warnings, 4);  // one line per draw
  EXPECT_NE(error.find("no planets map after 4 draws"), std::string::npos) << error;
}

TEST(PlanetsMapGenerator, ZonesArePairsOfNeighbourCells) {
  PlanetsMapGenerator g = Shipped();
  engine::Random::InitState(11);
  const Zones zones = g.GenerateZones(7, 5);
  std::map<int, std::vector<std::pair<int, int>>> cells;
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 5; ++y)
      if (int z = zones[x][y]) cells[z].push_back({x, y});
  ASSERT_FALSE(cells.empty());
  int expected = 1;
  for (const auto& [zone, list] : cells) {
    EXPECT_EQ(zone, expected++);  // numbered from 1 without holes
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::abs(list[0].first - list[1].first) + std::abs(list[0].second - list[1].second), 1);
  }
}

TEST(PlanetsMapGenerator, LinksTakeTheLargestCandidateThenTheSmallest) {
  // Planet 1 holds cells (1, 0) and (1, 1); its neighbours are zones 9, 3 and 7.
  const Zones zones = {{3, 7}, {1, 1}, {9, 0}};
  std::vector<Planet::Data> planets;
  for (int id : {1, 3, 7, 9}) planets.emplace_back(id, engine::Vector3{});
  PlanetsMapGenerator g;
  g.maxConnections = 2;
  EXPECT_EQ(g.FindAvailableConnections(planets[0], zones), (std::vector<int>{9, 3, 7}));
  g.GenerateConnections(planets, zones);
  // 1 opens 9, then 3, and stops at two; 7 then opens its own link to 1, which 1 accepts.
  EXPECT_EQ(planets[0].connections, (std::vector<int>{9, 3, 7}));
  EXPECT_EQ(planets[1].connections, (std::vector<int>{1, 7}));
  EXPECT_EQ(planets[2].connections, (std::vector<int>{3, 1}));
  EXPECT_EQ(planets[3].connections, (std::vector<int>{1}));
  for (const Planet::Data& p : planets)
    for (int id : p.connections) {
      const auto& other = *std::find_if(planets.begin(), planets.end(), [id](const Planet::Data& q) { return q.id == id; });
      EXPECT_EQ(std::count(other.connections.begin(), other.connections.end(), p.id), 1) << p.id << "-" << id;
    }
}

TEST(PlanetsMapGenerator, NamesRepeatOnlyAfterAllAreUsed) {
  // Twelve planets in a row, one per column of two cells.
  Zones zones;
  for (int x = 0; x < 12; ++x) zones.push_back({x + 1, x + 1});
  PlanetsMapGenerator g;
  g.names = {"A", "B", "C", "D", "E"};
  for (uint32_t seed : {1u, 2u, 3u}) {
    engine::Random::InitState(seed);
    const auto planets = g.GeneratePlanets(12, 2, zones);
    ASSERT_EQ(planets.size(), 12u);
    for (size_t from = 0; from + 5 <= 10; from += 5) {
      std::set<std::string> block;
      for (size_t i = from; i < from + 5; ++i) block.insert(planets[i].name);
      EXPECT_EQ(block.size(), 5u) << "planets " << from << " to " << from + 4;
    }
    std::map<std::string, int> uses;
    for (const auto& p : planets) ++uses[p.name];
    for (const auto& n : g.names) EXPECT_GE(uses[n], 2) << n;
    for (size_t i = 0; i < planets.size(); ++i) {
      EXPECT_EQ(planets[i].id, static_cast<int>(i) + 1);
      // Between the centres of its two cells.
      EXPECT_NEAR(planets[i].location.x, g.range * static_cast<float>(i) - 6 * g.range, 1e-4);
      EXPECT_GE(planets[i].location.y, -g.range - 1e-4);
      EXPECT_LE(planets[i].location.y, 0 + 1e-4);
    }
  }
}

TEST(PlanetsMapGenerator, ResourcesGoBySizeInShares) {
  // R = 10 and S = 11 over three planets that never trade.
  PlanetsMapGenerator g;
  g.resourcesRatio = 10;
  g.mixRatioRate = 1;  // no draw is above 1
  g.maxResearch = 30;
  g.maxResources = 3 * 11 * 10;
  std::vector<Planet::Data> planets;
  for (int i = 0; i < 3; ++i) {
    planets.emplace_back(i + 1, engine::Vector3{});
    planets.back().size = i;
  }
  planets[0].connections = {2}, planets[1].connections = {1, 3}, planets[2].connections = {2};
  engine::Random::InitState(5);
  g.GenerateResources(planets);
  // Small: half shares (5, 5 units); medium: R and S; large: one and a half; units times the ratio.
  EXPECT_EQ(Shares(planets), (std::vector<std::pair<int, int>>{{5, 50}, {10, 110}, {15, 160}}));
}

TEST(PlanetsMapGenerator, TradingLeavesNoNegativeShare) {
  std::vector<Planet::Data> planets(4);
  planets[0].research = -5, planets[0].resources = -6;  // settled from what is left
  planets[1].research = -5, planets[1].resources = -6;  // nothing left: 0
  planets[2].research = 7, planets[2].resources = 3;
  planets[3].research = 0, planets[3].resources = 0;
  PlanetsMapGenerator::Settle(planets, /*halfR*/ 5, /*halfS*/ 6, /*RR*/ 8, /*RS*/ 9, /*ratio*/ 10);
  EXPECT_EQ(Shares(planets), (std::vector<std::pair<int, int>>{{5, 60}, {0, 0}, {7, 30}, {0, 0}}));
}

TEST(PlanetsMapGenerator, CutOffPlanetsAreDrawnAgainAndTheResultReachesEveryPlanet) {
  // One link per planet leaves most draws in pieces.
  PlanetsMapGenerator g = Shipped();
  g.maxConnections = 1;
  engine::Random::InitState(2);
  std::string fault;
  EXPECT_TRUE(g.Generate(0, 2000, 64, {0, 1, 2, 3}, &fault).empty());
  EXPECT_NE(fault.find("no chain of links"), std::string::npos) << fault;

  g.maxConnections = 2;
  int retried = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    WarningCount log;
    std::string error;
    const auto planets = g.GeneratePlayable(0, 2000, 64, {0, 1, 2, 3}, 25, &error);
    if (planets.empty()) {
      EXPECT_EQ(log.warnings, 25);
      continue;
    }
    retried += log.warnings;
    EXPECT_TRUE(PlanetsMapGenerator::AllReachable(planets, 0)) << "seed " << seed;
  }
  EXPECT_GT(retried, 0);
}

TEST(PlanetsMapGenerator, OneSeedGivesOneMap) {
  PlanetsMapGenerator a = Shipped(), b = Shipped();
  engine::Random::InitState(77);
  const auto first = a.Generate(2, 2000, 64, {0, 1, 2, 3});
  engine::Random::InitState(77);
  const auto second = b.Generate(2, 2000, 64, {0, 1, 2, 3});
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(engine::json::ToJson(first), engine::json::ToJson(second));
}

TEST(PlanetsMapGenerator, EveryShippedMapIsACampaign) {
  CampaignSettings settings;
  ASSERT_TRUE(content::LoadCampaignSettings(settings));
  const std::vector<int> factions{0, 1, 2, 3};
  int retries = 0, overBudget = 0;
  size_t fewest = 1000, most = 0;
  for (int player = 0; player < 4; ++player)
    for (uint32_t seed = 1; seed <= 150; ++seed) {
      SCOPED_TRACE("player " + std::to_string(player) + ", seed " + std::to_string(seed));
      PlanetsMapGenerator g = settings.generator;
      const auto budget = settings.domination.factionResourcesConfigs[static_cast<size_t>(player)];
      engine::Random::InitState(seed);
      WarningCount log;
      const auto planets = g.GeneratePlayable(player, budget.resources, budget.research, factions, 25);
      retries += log.warnings;
      ASSERT_FALSE(planets.empty());
      fewest = std::min(fewest, planets.size()), most = std::max(most, planets.size());

      std::set<int> ids;
      std::map<int, int> homes;
      int research = 0, resources = 0;
      for (const Planet::Data& p : planets) {
        EXPECT_TRUE(ids.insert(p.id).second) << "id " << p.id << " twice";
        EXPECT_FALSE(p.name.empty());
        EXPECT_TRUE(std::count(g.types.begin(), g.types.end(), p.type)) << p.id;
        EXPECT_TRUE(p.size >= 0 && p.size <= 2) << p.id;
        EXPECT_GE(p.research, 0);
        EXPECT_GE(p.resources, 0);
        EXPECT_EQ(p.resources % g.resourcesRatio, 0);
        research += p.research, resources += p.resources;
        if (p.home) {
          ++homes[p.faction];
          if (p.faction != player) {
            EXPECT_GT(p.size, 0) << "a rival's home " << p.id;
          }
        } else {
          EXPECT_EQ(p.faction, -1);
        }
        for (int id : p.connections) {
          auto other = std::find_if(planets.begin(), planets.end(), [id](const Planet::Data& q) { return q.id == id; });
          ASSERT_NE(other, planets.end());
          EXPECT_EQ(std::count(other->connections.begin(), other->connections.end(), p.id), 1);
        }
      }
      EXPECT_EQ(planets[static_cast<size_t>(g.playerPlanetIndex)].faction, player);
      for (int f : factions) EXPECT_EQ(homes[f], 1) << "homes of " << f;
      // The shares never add up to more than the budgets; trading moves shares without making any,
      // but a share that trading left negative is settled up to 0 at least, which the budget does not
      // count: a map may hand out a few points more (seen: 66 of 64 research, 2040 of 2000 resources).
      EXPECT_LE(research, budget.research * 21 / 20);
      EXPECT_LE(resources, budget.resources * 21 / 20);
      overBudget += research > budget.research || resources > budget.resources;
      EXPECT_TRUE(PlanetsMapGenerator::AllReachable(planets, static_cast<size_t>(g.playerPlanetIndex)));
    }
  // The grid is chosen so that a retry is rare and the maps stay near the size a campaign wants.
  EXPECT_LT(retries, 60) << "retries over 600 maps";
  EXPECT_GE(fewest, 10u);
  EXPECT_LE(most, 18u);
  EXPECT_LT(overBudget, 60) << "maps over their budgets";
  std::printf("600 maps: %zu to %zu planets, %d retries, %d a little over a budget\n", fewest, most, retries, overBudget);
}

}  // namespace
