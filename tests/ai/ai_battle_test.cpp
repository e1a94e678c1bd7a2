// The bots on generated battlefields: key points in ground path order, enemies
// seen near the bot's own points, what points are worth, giving the battle up
// or moving home when the main point falls, and whole headless battles.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/AICommander.h"
#include "ai/AIOpening.h"
#include "ai_battle_fixture.h"
#include "battle/units/Mech.h"
#include "engine/core/json.h"
#include "foundation/Utils.h"
#include "game/HeadlessBattle.h"
#include "map/MapData.h"
#include "map/MineralPoint.h"

using namespace engine;

namespace {

// The area argument for every GetNavMeshDistance call here. With it, a point behind a full column
// of water is infinitely far away, which the cut-off test asserts.
constexpr int GROUND = 16;

/// Leaves that share of the minerals in every crystal of the point's fields (before any mining).
void LeaveShare(ControlPoint& point, float share) {
  // Works on what each crystal holds now, so a second call takes its share of the remainder. The
  // cast drops fractions: a crystal of 75 at share 0.5 keeps 37 and gives up 38. An exact
  // mineralsRate afterwards therefore needs amounts that divide evenly.
  for (MineralPoint* field : point.mineralsPoints())
    for (size_t i = 0; i < field->crystals.size(); ++i) {
      int r = field->crystals[i].resources;
      field->Extract(static_cast<int>(i), r - static_cast<int>(static_cast<float>(r) * share));
    }
}

// The parameter is the map size, passed to AIBattle as its first argument.
class KeyPointOrder : public ::testing::TestWithParam<int> {};

TEST_P(KeyPointOrder, NearestByGroundPathWithTheMainPointFirst) {
  AIBattle b(GetParam(), 2, 17);
  ASSERT_EQ(b.scenario->bots.size(), 2u);
  const auto& mapOrder = b.map()->controlPoints;
  // Both bots are checked on one map, because each must sort the same points around its own main
  // point.
  for (size_t i = 0; i < 2; ++i) {
    AIAnalyser& a = *b.bot(i)->analyser;
    ControlPoint* main = b.faction(i)->mainControlPoint();
    ASSERT_EQ(a.keyPointsCount(), static_cast<int>(mapOrder.size()));
    ASSERT_EQ(a.controlPoints.front(), main);
    float last = 0;
    size_t lastIndex = 0;
    // Starts at 1 because slot 0 is the main point itself, checked above; last = 0 then accepts
    // any first distance.
    for (int k = 1; k < a.keyPointsCount(); ++k) {
      ControlPoint* p = a.controlPoints[size_t(k)];
      float d = b.map()->GetNavMeshDistance(p->position(), main->position(), GROUND);
      EXPECT_GE(d, last) << "key point " << k;
      size_t index = size_t(std::find(mapOrder.begin(), mapOrder.end(), p) - mapOrder.begin());
      // Exact float equality is meant: only true ties must fall back to the map's order, so an
      // unstable sort in the analyser would fail here.
      if (d == last) {
        EXPECT_GT(index, lastIndex) << "equal distances keep the map's order";
      }
      last = d;
      lastIndex = index;
      EXPECT_EQ(a.GetKeyPoint(k)->controlPoint, p);
      EXPECT_EQ(a.GetKeyPoint(p)->mineralsPoint(), !p->mineralsPoints().empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MapSizes, KeyPointOrder, ::testing::Values(0, 1, 2));

TEST(AIAnalyserOnAMap, APointNoGroundPathReachesSortsLast) {
  // Three areas in a row; water cuts the third off from the other two.
  World world;
  Navigation nav(world);
  MapData record(24);
  for (int x = 0; x < 24; ++x)
    for (int y = 0; y < 24; ++y) {
      // Column 16 is water over the full height, so no path leads round it. It gets zone 0,
      // leaving zone 1 at x 0-7, zone 2 at 8-15 and zone 3 at 17-23.
      record.SetTile(x, y, x == 16 ? Map::WATER : Map::LOW_GROUND);
      record.SetZone(x, y, x < 8 ? 1 : (x < 16 ? 2 : (x > 16 ? 3 : 0)));
    }
  auto area = [](int zone, int x) {
    Map::Area a;
    a.zone = zone;
    a.center = {x, 12};
    return a;
  };
  record.mainAreas = {area(1, 4)};
  // The points come out in the order of the areas, main areas first, so controlPoints[0], [1] and
  // [2] stand in zones 1, 2 and 3. The checks below rely on these indices.
  record.expandAreas = {area(2, 12), area(3, 20)};
  Template pointTemplate{"ControlPoint", [](GameObject& g) { g.AddComponent<ControlPoint>(); }};
  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  map->controlPointTemplate = &pointTemplate;
  map->Init(record, 0);
  ASSERT_EQ(map->controlPoints.size(), 3u);
  // Without this the test would prove nothing: the third point has to be unreachable, not merely
  // far away.
  ASSERT_TRUE(std::isinf(map->GetNavMeshDistance(map->controlPoints[2]->position(), map->controlPoints[0]->position(), GROUND)));

  auto* scenario = world.CreateObject("Scenario")->AddComponent<Scenario>();
  scenario->map = map;
  GameObject* o = world.CreateObject("Bot");
  Faction* faction = o->AddComponent<Faction>();
  auto* controller = o->AddComponent<AIController>();
  // The analyser is the only module attached by hand, so the controller's Init has to cope without
  // the others here.
  controller->analyser = o->AddComponent<AIAnalyser>();
  // The bot starts on the middle point: it comes first, the cut-off one last.
  faction->Init(map->controlPoints[1], 0, false);
  // Runs after the faction's Init, which sets the main point that the order is measured from.
  controller->Init(scenario, faction, {});
  const auto& order = controller->analyser->controlPoints;
  // The sort keys are 0 for the middle point, a finite path for the first and infinity for the
  // third.
  EXPECT_EQ(order, (std::vector<ControlPoint*>{map->controlPoints[1], map->controlPoints[0], map->controlPoints[2]}));
}

TEST(AIAnalyserOnAMap, AnEnemyNearAnOwnPointIsListedAtTheNextScanAndLeavesThePointAt12) {
  AIBattle b(0, 2, 5);
  AIAnalyser& a = *b.bot(0)->analyser;
  AIData::KeyPoint& home = *a.GetKeyPoint(b.faction(0)->mainControlPoint());
  int detected = 0;
  a.onEnemyDetected.Add([&](AIAnalyser*, Unit*) { ++detected; });
  // Taken before the enemy exists, so the detections counted below come from this test's own
  // mechs.
  AIBattle::ScanNow(a);  // a scan of the battlefield as it stands

  Vector3 near = home.position() + Vector3(11.9f, 0, 0);
  Mech* enemy = b.faction(1)->constructor->ConstructMech(0, 0, near);
  ASSERT_NE(enemy, nullptr);
  // Set again after construction, so the range check does not depend on where the constructor puts
  // the mech.
  enemy->SetPosition(near);
  ASSERT_TRUE(Utils::IsRangeLow(enemy->position(), home.position(), a.analyseRange));
  // Not before the scan, whose delay counts the analyser's own turns.
  EXPECT_GT(AIBattle::ScanNow(a), 0);
  EXPECT_TRUE(home.ContainsEnemy(enemy));
  ASSERT_EQ(a.enemies, std::vector<Unit*>{enemy});
  EXPECT_EQ(detected, 1);
  AIBattle::ScanNow(a);
  EXPECT_EQ(detected, 1);  // known enemies are told once

  enemy->SetPosition(home.position() + Vector3(12, 0, 0));
  // The border belongs to the outside: 11.9 is still in range, 12 no longer is.
  ASSERT_TRUE(Utils::IsRangeHigh(enemy->position(), home.position(), a.analyseRange));
  AIBattle::ScanNow(a);
  EXPECT_FALSE(home.ContainsEnemy(enemy));
  // Leaving a point's range only clears that point's list; the analyser goes on knowing the enemy
  // until it is destroyed.
  EXPECT_EQ(a.enemies, std::vector<Unit*>{enemy});

  // Back in range, then destroyed: every list lets it go; a mech made next (perhaps from the same pooled
  // object) is a new enemy.
  enemy->SetPosition(near);
  AIBattle::ScanNow(a);
  ASSERT_TRUE(home.ContainsEnemy(enemy));
  // No scan follows before the checks, so the lists must be cleaned by the destruction itself.
  enemy->Destroy();
  EXPECT_TRUE(a.enemies.empty());
  EXPECT_FALSE(home.ContainsEnemy(enemy));
  Mech* again = b.faction(1)->constructor->ConstructMech(0, 0, near);
  again->SetPosition(near);
  AIBattle::ScanNow(a);
  EXPECT_EQ(a.enemies, std::vector<Unit*>{again});
  EXPECT_EQ(home.enemies, std::vector<Unit*>{again});
  // One call for each of the two mechs. The first one's return into range added none, since it had
  // stayed in the analyser's list.
  EXPECT_EQ(detected, 2);
}

TEST(AIAnalyserOnAMap, OwnMechsAndBuildingsAreListedUntilDestroyed) {
  AIBattle b(0, 2, 9);
  AIAnalyser& a = *b.bot(0)->analyser;
  ASSERT_EQ(a.mechs.size(), 1u);  // the default mech
  AIData::KeyPoint& home = *a.GetKeyPoint(b.faction(0)->mainControlPoint());
  ASSERT_EQ(home.buildings.size(), 1u);  // the default refinery
  EXPECT_EQ(home.refineriesCount(), 1);
  ASSERT_TRUE(b.Build(b.faction(0), *home.controlPoint, Building::Type::Factory));
  EXPECT_EQ(home.factoriesCount(), 1);
  // The factory was built last, so it is at the back of the list, and the default refinery is the
  // building that remains.
  home.buildings.back()->Destroy();
  EXPECT_EQ(home.factoriesCount(), 0);
  EXPECT_EQ(home.buildings.size(), 1u);
  a.mechs.front()->Destroy();
  EXPECT_TRUE(a.mechs.empty());
}

TEST(AIAnalyserOnAMap, WhatAPointIsWorth) {
  AIBattle b(0, 2, 11);
  AIAnalyser& a = *b.bot(0)->analyser;
  AIData::KeyPoint& home = *a.GetKeyPoint(b.faction(0)->mainControlPoint());
  ASSERT_TRUE(home.mineralsPoint());
  ASSERT_TRUE(b.Build(b.faction(0), *home.controlPoint, Building::Type::Depot));
  LeaveShare(*home.controlPoint, 0.5f);
  // Compared exactly because the expected value below is computed from this rate.
  ASSERT_EQ(home.controlPoint->mineralsRate(), 0.5f);
  EXPECT_FLOAT_EQ(a.GetKeyPointValue(home), 3.5f);  // 0.5, a refinery 1 + 2 x 0.5, a depot 1

  ControlPoint* neutral = b.FreePointWithMinerals();
  ASSERT_NE(neutral, nullptr);
  // Set before anything is built there, so this rate is the point's whole value at first: 0.25.
  LeaveShare(*neutral, 0.25f);
  AIData::KeyPoint& k = *a.GetKeyPoint(neutral);
  EXPECT_FLOAT_EQ(a.GetKeyPointValue(k), 0.25f);
  // Enemy buildings there make it worth taking; the bot's own count only on its own points.
  ASSERT_TRUE(b.Build(b.faction(1), *neutral, Building::Type::Refinery));
  // The enemy refinery adds 1 + 2 x 0.25 = 1.5, which brings the point to 1.75.
  EXPECT_FLOAT_EQ(a.GetKeyPointValue(k), 0.25f + 1 + 2 * 0.25f);
  ASSERT_TRUE(b.Build(b.faction(0), *neutral, Building::Type::Factory));
  // Still 1.75: the bot's own factory adds nothing, because the point is not the bot's.
  EXPECT_FLOAT_EQ(a.GetKeyPointValue(k), 0.25f + 1 + 2 * 0.25f);
}

TEST(AIControllerInABattle, ADuelBotThatLosesItsOnlyBuiltUpPointGivesUpAndTheBattleEndsOnce) {
  AIBattle b(0, 2, 3);
  int completions = 0;
  b.scenario->onCompleted.Add([&](Scenario*) { ++completions; });
  b.Frames(30);
  AIController& loser = *b.bot(0);
  ControlPoint* main = b.faction(0)->mainControlPoint();
  // Everything up to the end of the battle happens inside this call, as no frame runs before the
  // checks.
  main->SetFaction(nullptr);
  EXPECT_TRUE(loser.surrendered());
  EXPECT_EQ(loser.commander->state, AICommander::State::Surrender);
  EXPECT_FALSE(loser.analyser->initiated);
  // Giving up releases the analyser but leaves the opening initiated.
  EXPECT_TRUE(loser.opening->initiated);
  EXPECT_TRUE(b.scenario->completed());
  EXPECT_EQ(completions, 1);
  // Both bots were told, so both stopped.
  EXPECT_FALSE(loser.enabled());
  EXPECT_FALSE(b.bot(1)->enabled());
  // More frames after the end would show a completion that is announced again.
  b.Frames(60);
  EXPECT_EQ(completions, 1);
}

TEST(AIControllerInABattle, ABotThatGaveUpPlaysOnWhileOthersFight) {
  // Three bots, so that two are still fighting after one gives up; with two the battle would end
  // at once.
  AIBattle b(1, 3, 4);
  AIController& loser = *b.bot(0);
  b.faction(0)->mainControlPoint()->SetFaction(nullptr);
  ASSERT_TRUE(loser.surrendered());
  EXPECT_FALSE(b.scenario->completed());
  EXPECT_TRUE(loser.enabled());
  // The index counts turns taken, so it grows only if the controller is still being run.
  int turns = loser.moduleIndex();
  b.Frames(30);
  EXPECT_GT(loser.moduleIndex(), turns);  // the commander keeps its turn for the last assault
}

TEST(AIControllerInABattle, LosingTheMainPointWithAnotherBuiltUpPointMovesHomeThere) {
  AIBattle b(0, 2, 8);
  AIController& bot = *b.bot(0);
  Faction* f = b.faction(0);
  ControlPoint* main = f->mainControlPoint();
  ControlPoint* outpost = b.FreePointWithMinerals();
  ASSERT_NE(outpost, nullptr);
  outpost->SetFaction(f);
  // The outpost is owned and built up before the main point falls, because the move home is
  // decided within SetFaction and not in a later frame.
  ASSERT_TRUE(b.Build(f, *outpost, Building::Type::Depot));
  main->SetFaction(nullptr);
  EXPECT_FALSE(bot.surrendered());
  EXPECT_EQ(f->mainControlPoint(), outpost);
  // The key points are sorted again around the new main point, so it has to come first.
  EXPECT_EQ(bot.analyser->controlPoints.front(), outpost);
  EXPECT_FALSE(b.scenario->completed());
  b.Frames(60);
  EXPECT_FALSE(b.scenario->completed());
  EXPECT_TRUE(bot.enabled());
}

// --- whole headless battles --------------------------------------------------

TEST(AIHeadlessBattle, FourBotsOfTheirOwnDifficultiesPlayTheSameBattleTwice) {
  // The single difficulty differs from some of the entries in the list, so the bots' results show
  // that the list wins.
  const char* file = R"({"size":2,"demo":true,"difficulty":1,"difficulties":[2,0,1,1],"resources":1500,
    "enemies":[{"faction":0,"resources":300},{"faction":1,"resources":300},{"faction":2,"resources":300},
               {"faction":3,"resources":300}]})";
  HeadlessBattle battle;
  std::string error;
  ASSERT_TRUE(ParseBattleConfig(file, battle.config, &error, "four.json", BattleConfigLimits::FromContent(),
                                &battle.difficulties))
      << error;
  battle.seed = 6;
  battle.maxMinutes = 1;
  BattleSummary first = battle.Run();
  ASSERT_FALSE(first.refused);
  ASSERT_EQ(first.bots.size(), 4u);
  const int expected[] = {2, 0, 1, 1};
  std::vector<int> zones;
  for (size_t i = 0; i < 4; ++i) {
    const auto& bot = first.bots[i];
    EXPECT_EQ(bot.difficulty, expected[i]);
    // Bots and factions share an index because a demo has no human player among the factions.
    EXPECT_EQ(bot.faction, first.factions[i].name);
    // Each plays an opening of its own corporation's book.
    EXPECT_EQ(bot.tactic.rfind(bot.faction, 0), 0u) << bot.tactic;
    EXPECT_FALSE(bot.surrendered);
    EXPECT_GE(first.factions[i].statistics.structures, 1) << "the default refinery";
    EXPECT_GE(first.factions[i].statistics.units, 1) << "the default mech";
    zones.push_back(bot.startZone);
  }
  // std::unique finds only neighbouring duplicates, so zones such as 3, 1, 3 must be sorted first.
  // It returns the end only when no two bots share a zone.
  std::sort(zones.begin(), zones.end());
  EXPECT_EQ(std::unique(zones.begin(), zones.end()), zones.end()) << "every bot has a base of its own";
  // Run is called again on the same object, so nothing from the first battle may carry over into
  // the second.
  BattleSummary second = battle.Run();
  // Wall time differs from run to run; every other field of the summary must match.
  first.wallTime = second.wallTime = 0;
  EXPECT_EQ(json::ToJson(first), json::ToJson(second));
}

TEST(AIHeadlessBattle, BattleFilesGiveDifficultiesTheLevelsHave) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  };
  // The lower bound is reported with a message of its own, so -1 and 3 give different texts. The
  // list must also match the number of enemies.
  const Case cases[] = {
      {R"({"demo":true,"difficulties":[2,0],"enemies":[{},{}]})", ""},
      {R"({"demo":true,"difficulties":[3,0],"enemies":[{},{}]})", "b.json: difficulties[0] must be from 0 to 2"},
      {R"({"demo":true,"difficulties":[1],"enemies":[{},{}]})",
       "b.json: difficulties must hold one entry per enemies entry (2)"},
      {R"({"demo":true,"difficulties":[-1,0],"enemies":[{},{}]})", "b.json: difficulties[0] must be at least 0"},
      {R"({"demo":true,"difficulty":3,"enemies":[{}]})", "b.json: difficulty must be from 0 to 2"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so that a rejected file leaves nothing behind for the next one.
    Scenario::Config config;
    std::vector<int> difficulties;
    std::string error;
    bool ok = ParseBattleConfig(c.text, config, &error, "b.json", BattleConfigLimits::FromContent(), &difficulties);
    EXPECT_EQ(ok, *c.error == '\0') << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(AIHeadlessBattle, WithoutPlayableBotsTheBattleIsRefused) {
  HeadlessBattle battle;
  battle.config.demo = true;
  // The two enemies are listed as usual, so the refusal has to come from the missing bot prefab
  // set up below.
  battle.config.enemies = {{0, 300, {}}, {1, 300, {}}};
  battle.maxMinutes = 1;
  battle.prepare = [](World&) {
    SinglePlayerScenario* s = FindBattleScenario();
    // Puts the scenario in the state of a level file that failed to load: no prefab, and an error
    // that says why.
    s->botPrefab = nullptr;
    s->botsError = "content/ai/levels.json: levels[0].aps.min must be at least 1";
  };
  EXPECT_TRUE(battle.Run().refused);
}

}  // namespace
