// The campaign controller: entering a campaign, the rivals catching up, the
// planet shown next, difficulty and who fights, the hand-over to the battle,
// research, and the rivals' purchases.
#include <algorithm>
#include <limits>
#include <map>

#include "campaign/domination_fixture.h"
#include "foundation/SceneResources.h"

using namespace campaign_test;

namespace {

using Game = GameResourcesData::DominationGame;

int Owned(const Game& g, int faction) {
  return static_cast<int>(std::count_if(g.data.begin(), g.data.end(), [faction](const Planet::Data& p) { return p.faction == faction; }));
}

/// Six planets in a row along x; the player (0) at home on 1, rival 1 at home on 3 and on 4:
///   5 - 1 - 2 - 4      1 - 3 also, 3 - 2, 3 - 4; 5 - 6
Game SmallMap() {
  Game g(0, {1, 2, 3});
  const float xs[] = {0, 10, 30, 20, -10, -20};
  for (int id = 1; id <= 6; ++id) {
    g.data.emplace_back(id, engine::Vector3{xs[id - 1], 0, 0});
    g.data.back().type = id % 3;
    g.data.back().size = 1;
    g.data.back().name = "P" + std::to_string(id);
    g.data.back().research = id;
    g.data.back().resources = 10 * id;
  }
  auto link = [&g](int a, int b) {
    g.data[a - 1].connections.push_back(b);
    g.data[b - 1].connections.push_back(a);
  };
  link(1, 2), link(1, 3), link(1, 5), link(2, 3), link(2, 4), link(3, 4), link(5, 6);
  g.data[0].faction = 0, g.data[0].home = true;
  g.data[2].faction = 1, g.data[2].home = true;
  g.data[3].faction = 1;
  return g;
}

class DominationTest : public DominationFixture {};

TEST_F(DominationTest, ANewCampaignGeneratesItsMapAndItsRivalsBuyWhatTheirFirstBudgetAllows) {
  engine::Random::InitState(9);
  Game g(0, {1, 2, 3});
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  ASSERT_FALSE(g.data.empty());
  EXPECT_EQ(g.turn, 0);
  for (const auto& rival : g.enemies) {
    EXPECT_EQ(rival.research, settings.domination.enemyResearch.min);
    EXPECT_EQ(rival.resources, settings.domination.enemyResources.min);
    const int spent = Spent(*trees[static_cast<size_t>(rival.faction)], rival.technologies);
    EXPECT_LE(spent, rival.research);
    // The cheapest chain head costs 3, which the first budget covers.
    EXPECT_FALSE(rival.technologies.empty()) << "rival " << rival.faction;
    EXPECT_EQ(Owned(g, rival.faction), 1);
  }
  // The player has its home, and its sums are the home's.
  const Planet::Data& home = g.data[static_cast<size_t>(settings.generator.playerPlanetIndex)];
  EXPECT_EQ(g.player.research, home.research);
  EXPECT_EQ(g.player.resources, home.resources);
  EXPECT_EQ(screens.resources, settings.domination.startResources + home.resources);
  EXPECT_EQ(screens.research, home.research);
  // The planet shown is the available one nearest home.
  const auto& available = controller->availablePlayersPlanets();
  ASSERT_FALSE(available.empty());
  Planet* nearest = available.front();
  for (Planet* p : available)
    if ((p->data()->location - home.location).sqrMagnitude() < (nearest->data()->location - home.location).sqrMagnitude())
      nearest = p;
  EXPECT_EQ(controller->selectedPlanet(), nearest);
  EXPECT_TRUE(nearest->marker->selected);
  EXPECT_EQ(nearest->marker->selectColor, 0);
  EXPECT_EQ(screens.planet, nearest->data());
  EXPECT_TRUE(screens.available);
  EXPECT_EQ(screens.dominationShown, 1);
  // One planet object per record, and the links from the player's planets to those it may attack pulse.
  EXPECT_EQ(controller->planetsMap->planets.size(), g.data.size());
  int pulsing = 0;
  for (const PlanetConnector* c : controller->planetsMap->scheme->connectors()) pulsing += c->highlighting;
  EXPECT_EQ(pulsing, static_cast<int>(available.size()));
}

TEST_F(DominationTest, EveryBattleStartedSinceTheLastEntryGivesEachRivalOneTurn) {
  engine::Random::InitState(4);
  Game g(1, {0, 2, 3});
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  std::map<int, int> before;
  for (const auto& e : g.enemies) before[e.faction] = Owned(g, e.faction);
  g.NextTurn(), g.NextTurn(), g.NextTurn();
  DominationController* again = MakeController();
  ASSERT_TRUE(again->Init(&g, nullptr, false));
  EXPECT_EQ(g.turn, 0);
  for (const auto& e : g.enemies) EXPECT_EQ(Owned(g, e.faction), before[e.faction] + 3) << "rival " << e.faction;
  // A stored count far beyond what the map allows is cut to one turn per free planet.
  const int free = Owned(g, -1);
  ASSERT_GT(free, 0);
  g.turn = 1000000;
  ASSERT_TRUE(MakeController()->Init(&g, nullptr, false));
  EXPECT_EQ(g.turn, 0);
  EXPECT_EQ(Owned(g, 1), 1);  // the player's home, untouched
  EXPECT_LT(Owned(g, -1), free);
}

TEST_F(DominationTest, AfterALossTheSamePlanetAfterAWinTheNearestNextToIt) {
  Game g = SmallMap();
  g.planet = 2;  // lost: planet 2 is still free
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  EXPECT_EQ(controller->selectedPlanet(), P(2));

  g.data[1].faction = 0;  // won: 2 is the player's; of its links 3 and 4, 4 is nearer home
  DominationController* c = controller = MakeController();
  ASSERT_TRUE(c->Init(&g, nullptr, false));
  EXPECT_EQ(c->selectedPlanet()->id(), 4);
  EXPECT_EQ(g.player.research, 1 + 2);
  EXPECT_EQ(g.player.resources, 10 + 20);

  g.planet = 0;  // a cleared campaign: the available planet nearest home
  c = controller = MakeController();
  ASSERT_TRUE(c->Init(&g, nullptr, false));
  EXPECT_EQ(c->selectedPlanet()->id(), 5);
}

TEST_F(DominationTest, DifficultyFollowsOwnersAndLinks) {
  Game g = SmallMap();
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  // 2: free, one player link against two of rival 1.  3: rival 1's home.  5: free among player planets.
  // 6: not next to the player.  1: the player's own.
  EXPECT_EQ(controller->GetPlanetDifficulty(P(2)), 1);
  EXPECT_EQ(controller->GetPlanetDifficulty(P(3)), 2);
  EXPECT_EQ(controller->GetPlanetDifficulty(P(5)), 0);
  EXPECT_EQ(controller->GetPlanetDifficulty(P(6)), -1);
  EXPECT_EQ(controller->GetPlanetDifficulty(P(1)), -1);
  g.data[1].faction = 1;  // 2 owned by that rival
  EXPECT_EQ(controller->GetPlanetDifficulty(P(2)), 2);
  g.data[1].faction = 2;  // owned by another rival, still outnumbered by rival 1
  EXPECT_EQ(controller->GetPlanetDifficulty(P(2)), 2);
}

TEST_F(DominationTest, TheBattleIsHandedOverWithTheRivalsAndPiratesByDifficultyAndShare) {
  Game g = SmallMap();
  g.player.technologies = {"Tracks"};
  g.enemies[0].resources = 321, g.enemies[0].technologies = {"Cannon"};
  ASSERT_TRUE(controller->Init(&g, nullptr, false));

  controller->SetPlanet(P(5), true);  // difficulty 0, the player owns 1 of 6
  ASSERT_TRUE(controller->StartBattle());
  EXPECT_EQ(config.mode, Scenario::Mode::Domination);
  EXPECT_EQ(config.player.faction, 0);
  EXPECT_EQ(config.player.technologies, (std::vector<std::string>{"Tracks"}));
  EXPECT_EQ(config.player.resources, settings.domination.startResources + 10);
  EXPECT_EQ(config.resources, settings.domination.maxResources);
  EXPECT_EQ(config.setting, 5 % 3);
  EXPECT_EQ(config.size, 1);
  EXPECT_EQ(config.difficulty, 0);
  EXPECT_FALSE(config.pirates);
  ASSERT_EQ(config.enemies.size(), 1u);  // nobody next to 5: one rival drawn
  EXPECT_EQ(g.planet, 5);
  EXPECT_EQ(g.turn, 1);
  EXPECT_EQ(flow.loads, (std::vector<std::string>{"Map"}));
  // A second tap before the scene changes starts nothing.
  EXPECT_FALSE(controller->StartBattle());
  EXPECT_EQ(g.turn, 1);

  g.turn = 0;
  DominationController* c = controller = MakeController();
  ASSERT_TRUE(c->Init(&g, nullptr, false));
  c->SetPlanet(P(2), false);  // difficulty 1: pirates; the owner of its links fights
  ASSERT_TRUE(c->StartBattle());
  EXPECT_EQ(config.difficulty, 1);
  EXPECT_TRUE(config.pirates);
  ASSERT_EQ(config.enemies.size(), 1u);
  EXPECT_EQ(config.enemies[0].faction, 1);
  EXPECT_EQ(config.enemies[0].resources, 321);
  EXPECT_EQ(config.enemies[0].technologies, (std::vector<std::string>{"Cannon"}));

  g.turn = 0;
  g.data[5].faction = 0;  // the player owns 2 of 6, a third: pirates in every battle
  c = controller = MakeController();
  ASSERT_TRUE(c->Init(&g, nullptr, false));
  c->SetPlanet(P(5), false);
  ASSERT_TRUE(c->StartBattle());
  EXPECT_EQ(config.difficulty, 0);
  EXPECT_TRUE(config.pirates);
}

TEST_F(DominationTest, StoredSharesTooLargeForABattleGiveItsMostMinerals) {
  Game g = SmallMap();
  g.data[0].resources = 2000000000, g.data[5].resources = 2000000000, g.data[5].faction = 0;  // two huge planets
  g.enemies[0].resources = -7;
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  EXPECT_EQ(g.player.resources, std::numeric_limits<int>::max() / 2);
  EXPECT_EQ(screens.resources, Scenario::Config::MAX_START_RESOURCES);
  controller->SetPlanet(P(2), false);
  ASSERT_TRUE(controller->StartBattle());
  EXPECT_EQ(config.player.resources, Scenario::Config::MAX_START_RESOURCES);
  EXPECT_EQ(config.enemies[0].resources, 0);
}

TEST_F(DominationTest, NothingStartsWithoutAnAvailablePlanet) {
  Game g = SmallMap();
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  controller->SetPlanet(P(6), true);  // not next to the player
  EXPECT_EQ(screens.difficulty, -1);
  EXPECT_FALSE(screens.available);
  EXPECT_FALSE(controller->StartBattle());
  EXPECT_EQ(g.turn, 0);
  EXPECT_TRUE(flow.loads.empty());

  // Every planet the player's: the congratulation, no planet shown, and no start.
  for (auto& p : g.data) p.faction = 0;
  g.planet = 0;
  DominationController* c = MakeController();
  int left = 0;
  ASSERT_TRUE(c->Init(&g, [&left] { ++left; }, false));
  EXPECT_EQ(c->selectedPlanet(), nullptr);
  EXPECT_EQ(screens.planet, nullptr);
  EXPECT_EQ(screens.congratulations, 1);
  EXPECT_FALSE(c->StartBattle());
  screens.congratulationDone();
  EXPECT_EQ(left, 1);
}

TEST_F(DominationTest, TheTutorialIsOfferedOnceUntilDeclined) {
  record.tutorialCompleted = false;
  Game g = SmallMap();
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  EXPECT_EQ(screens.dominationShown, 0);
  ASSERT_TRUE(screens.answer);
  screens.answer(false);
  EXPECT_TRUE(record.tutorialCompleted);
  EXPECT_EQ(screens.dominationShown, 1);
  EXPECT_EQ(flow.tutorials, 0);
}

TEST_F(DominationTest, ResearchAtExactlyTheAvailablePointsLeavesNothingToSpend) {
  Game g = SmallMap();
  g.data[0].research = 3;  // the home gives 3 points: exactly Tracks or Cannon
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  DominationResearchController& r = *controller->researchController();
  EXPECT_EQ(r.availableResearchPoints(), 3);
  const Technology* tracks = trees[0]->FindTechnology("Tracks");
  const Technology* cannon = trees[0]->FindTechnology("Cannon");
  const Technology* legs = trees[0]->FindTechnology("Legs");
  EXPECT_TRUE(r.IsTechnologyAvailable(tracks));
  EXPECT_FALSE(r.IsTechnologyAvailable(legs));  // its chain's earlier nodes come first
  EXPECT_TRUE(r.IsTechnologyReseached(trees[0]->FindTechnology("Wheels")));  // free
  EXPECT_FALSE(controller->Research(legs));

  ASSERT_TRUE(controller->Research(tracks));
  EXPECT_EQ(g.player.technologies, (std::vector<std::string>{"Tracks"}));
  EXPECT_EQ(r.availableResearchPoints(), 0);
  EXPECT_EQ(screens.research, 0);
  EXPECT_EQ(screens.researchUpdated, 1);
  EXPECT_TRUE(r.IsTechnologyReseached(tracks));
  EXPECT_TRUE(r.IsTechnologyAvailable(trees[0]->FindTechnology("Aircraft")));
  for (const Technology* t : r.availableTechnologies())
    if (t->points > 0) {
      EXPECT_FALSE(r.CheckTechnology(t)) << t->name;
    }
  EXPECT_FALSE(controller->Research(cannon));
  EXPECT_EQ(g.player.technologies.size(), 1u);
}

TEST_F(DominationTest, ResearchNodesAndTechnologiesByPosition) {
  std::vector<std::string> names;
  DominationResearchController r(trees[0], &names, 10);
  EXPECT_EQ(r.GetNodes(0).size(), trees[0]->platforms.size());
  EXPECT_EQ(&r.GetNodes(2), &trees[0]->supports);
  EXPECT_TRUE(r.GetNodes(3).empty());
  EXPECT_EQ(r.GetTechnology(0, 1, 0), trees[0]->platforms[1].technology);
  EXPECT_EQ(r.GetTechnology(0, 1, 1), trees[0]->platforms[1].subtechnologies[0]);
  EXPECT_EQ(r.GetTechnology(0, 1, 2), nullptr);
  EXPECT_EQ(r.GetTechnology(0, 9, 0), nullptr);
}

TEST_F(DominationTest, ARivalBehindThePlayerSavesItsBudget) {
  const TechnologyTree& tree = *trees[0];
  const std::vector<std::string> owned{"Tracks", "Cannon", "Rockets"};  // 10 points
  for (bool playerHasAircraft : {true, false}) {
    SCOPED_TRACE(playerHasAircraft ? "the player owns the next platform's level" : "the player does not");
    DominationRivalController::Corporation corporation(1);
    corporation.technologies = owned;
    DominationRivalController rival(corporation, &tree, &tree);
    corporation.research = 10 + 4;  // Aircraft costs 5, Laser 8: neither fits
    const std::vector<std::string> player = playerHasAircraft ? std::vector<std::string>{"Tracks", "Aircraft"}
                                                              : std::vector<std::string>{"Tracks"};
    rival.UpdateTechnologies(&player);
    if (playerHasAircraft) {
      EXPECT_EQ(corporation.technologies, owned);  // no upgrades either: the points wait
      corporation.research = 10 + 5;
      rival.UpdateTechnologies(&player);
      EXPECT_EQ(corporation.technologies.back(), "Aircraft");
    } else {
      // The main list is left; the upgrades are bought while they fit (2 each, cheapest first).
      ASSERT_EQ(corporation.technologies.size(), owned.size() + 2);
      EXPECT_LE(Spent(tree, corporation.technologies), corporation.research);
    }
  }
  // A rival made for a new campaign spends its budget on the cheapest chain heads first.
  DominationRivalController::Corporation fresh(2);
  DominationRivalController newRival(fresh, &tree, 200, 6);
  EXPECT_EQ(fresh.technologies, (std::vector<std::string>{"Tracks", "Cannon"}));
  EXPECT_EQ(fresh.resources, 200);
}

TEST_F(DominationTest, RivalsTakeTheFreePlanetFarthestFromTheOtherHomesAndNeverAnOwnedOne) {
  Game g = SmallMap();
  DominationRivalController::Corporation& rivalRecord = g.enemies[0];
  DominationRivalController rival(rivalRecord, trees[1], trees[0]);
  // Rival 1 borders 2 only (1 is the player's): it takes 2.
  rival.MakeTurn(g, 500, 0);
  EXPECT_EQ(g.data[1].faction, 1);
  EXPECT_EQ(rivalRecord.resources, 500);
  // Nothing free next to it now.
  EXPECT_EQ(rival.FindNextConquerPlanet(g.data), nullptr);
  rival.MakeTurn(g, 600, 0);
  EXPECT_EQ(Owned(g, 0), 1);
  EXPECT_EQ(Owned(g, 1), 3);
}

TEST_F(DominationTest, TheMapsObjectsFollowTheRecordsAndGoBackToThePool) {
  auto* pool = world.CreateObject("Pool")->AddComponent<SceneResources>();
  Game g = SmallMap();
  g.data[4].location.y = 7;  // planet 5 above the row
  PlanetsMap& map = *controller->planetsMap;
  map.transform().SetPosition({100, 0, 50});
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  ASSERT_EQ(map.planets.size(), 6u);
  // x from the smallest, y the top edge, spanning down by the height.
  EXPECT_EQ(map.rect(), engine::Rect(-20, 7, 50, 7));
  EXPECT_EQ(P(3)->position(), engine::Vector3(130, 0, 50));
  EXPECT_EQ(P(3)->data(), &g.data[2]);  // the campaign's own record, not a copy
  EXPECT_EQ(P(3)->view->type, g.data[2].type);
  EXPECT_EQ(P(3)->marker->color, 1);
  EXPECT_EQ(P(6)->marker->color, -1);
  EXPECT_EQ(map.GetHomePlanet(1), P(3));
  EXPECT_EQ(map.GetHomePlanet(2), nullptr);
  EXPECT_EQ(map.GetPlanets(1), (std::vector<Planet*>{P(3), P(4)}));
  EXPECT_EQ(controller->availablePlayersPlanets(), (std::vector<Planet*>{P(2), P(3), P(5)}));
  // One connector per link, and the three from the player's home pulse in its colour.
  ASSERT_EQ(map.scheme->connectors().size(), 7u);
  for (const PlanetConnector* c : map.scheme->connectors())
    EXPECT_EQ(c->highlighting, c->planetA == P(1) || c->planetB == P(1)) << c->planetA->id() << "-" << c->planetB->id();
  EXPECT_NE(map.scheme->GetConnector(P(4), P(2)), nullptr);
  EXPECT_EQ(map.scheme->GetConnector(P(4), P(5)), nullptr);
  // A tap selects in the player's colour; closing the campaign deselects and leaves.
  int left = 0;
  ASSERT_TRUE(controller->Init(&g, [&left] { ++left; }, false));
  EXPECT_EQ(map.planets.size(), 6u);  // the earlier objects went back to the pool and out again
  EXPECT_EQ(pool->queued("Planet"), 0u);
  controller->OnPlanetTapped(P(5));
  EXPECT_TRUE(P(5)->marker->selected);
  controller->OnPlanetTapped(P(2));
  EXPECT_FALSE(P(5)->marker->selected);
  controller->OnDominationClosed();
  EXPECT_FALSE(P(2)->marker->selected);
  EXPECT_EQ(screens.dominationHidden, 1);
  EXPECT_EQ(left, 1);
  map.Clear();
  EXPECT_TRUE(map.planets.empty());
  EXPECT_TRUE(map.scheme->connectors().empty());
  EXPECT_EQ(pool->queued("Planet"), 6u);
  EXPECT_EQ(pool->queued("PlanetConnector"), 7u);
}

TEST_F(DominationTest, TheNextTurnShortcutTakesThePlanetAndReloads) {
  Game g = SmallMap();
  ASSERT_TRUE(controller->Init(&g, nullptr, false));
  controller->SetPlanet(P(5), false);
  controller->NextTurn();
  EXPECT_EQ(g.data[4].faction, 0);
  EXPECT_EQ(g.turn, 1);
  EXPECT_EQ(config.mode, Scenario::Mode::Domination);
  EXPECT_EQ(flow.restarts, 1);
}

}  // namespace
