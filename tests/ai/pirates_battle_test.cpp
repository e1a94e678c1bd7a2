// Pirates in whole battles on generated maps of every size: they join, keep
// their stations to free unseen spots, hold no ground, raid the scripted
// corporations' economy and come back for a station under attack, while the
// battle runs to its end with every invariant held.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ai/pirates_fixture.h"
#include "battle/units/Drone.h"
#include "battle/units/MechController.h"
#include "battle/units/Refinery.h"
#include "engine/core/json.h"
#include "foundation/Utils.h"
#include "map/FogOfWarController.h"
#include "map/MapData.h"
#include "support/battle_invariants.h"
#include "support/scripted_corporation.h"

using namespace engine;

namespace {

/// What the pirates must keep to, checked as the battle goes.
struct PiratesWatch {
  // Stays null until the first frame on which the scenario has pirates, so after the run it also
  // tells whether they joined.
  PiratesCommander* commander = nullptr;
  int stationsPlaced = 0;
  bool raided = false;
  std::vector<std::string> broken;

  // Checks run every frame, so one lasting breach would add a line per frame; ten are enough to
  // explain a failure.
  void Fail(const std::string& what) {
    if (broken.size() < 10) broken.push_back(what);
  }
  // Runs once a frame. Until the pirates exist it does nothing; on the first frame they do, it
  // subscribes to their new buildings, and from then on it looks at their holdings and targets.
  void Check() {
    SinglePlayerScenario* s = FindBattleScenario();
    if (!s || !s->pirates()) return;
    if (!commander) {
      commander = dynamic_cast<PiratesCommander*>(s->pirates());
      // After the commander's own handler, so the new station is already listed.
      commander->faction()->onBuildingAdded.Add([this](Building* b) { OnStation(b); });
    }
    Faction* pirates = commander->faction();
    // Ownership is read from both ends, the faction's list and each point's own record, so a
    // disagreement between them is caught as well.
    if (!pirates->controlPoints().empty()) Fail("the pirates hold a control point");
    for (ControlPoint* p : s->map->controlPoints)
      if (p->faction() == pirates) Fail("a control point is the pirates'");
    for (Unit* u : pirates->units()) {
      auto* m = dynamic_cast<Mech*>(u);
      // Units that are not mechs, and mechs without a controller, count as having no target; a
      // cast of null gives null, so the next line needs no check.
      Unit* t = m && m->controller ? m->controller->target() : nullptr;
      if (dynamic_cast<RefineryDrone*>(t) || dynamic_cast<Refinery*>(t)) raided = true;
    }
  }
  // Called as each station is added, because the rule about sight holds for that moment only: a
  // station may well be discovered later.
  void OnStation(Building* b) {
    ++stationsPlaced;
    Map* map = FindBattleScenario()->map;
    const Map::Point cell = map->WorldToMapPoint(b->position());
    const auto& spots = map->data().spots;
    if (std::find(spots.begin(), spots.end(), cell) == spots.end()) Fail("a station off the free spots at " + cell.ToString());
    if (map->fogController->GetVisibility(b->position())) Fail("a station raised in sight at " + cell.ToString());
    int here = 0;
    // Compares map cells, not exact positions. The new station is in the list itself, so one match
    // means that it stands alone on its spot.
    for (Station* other : commander->stations) here += map->WorldToMapPoint(other->position()) == cell;
    if (here != 1) Fail("two stations on " + cell.ToString());
  }
};

// The parameter is the map size.
class PiratesBattle : public ::testing::TestWithParam<int> {};

// Runs one seeded duel with pirates per map size and judges it twice: frame by frame through the
// two watchers, and at the end from the summary.
TEST_P(PiratesBattle, PiratesJoinRaidAndKeepToTheirSpotsWhileTheDuelRunsToItsEnd) {
  HeadlessBattle battle = scripted::Duel(22, GetParam(), 2, true);
  scripted::Invariants invariants;
  PiratesWatch watch;
  // Both watchers are captured by reference and keep what they find between frames, so they have
  // to live until Run returns.
  battle.everyFrame = [&](World& w) {
    invariants.Check(w);
    watch.Check();
  };
  BattleSummary summary = battle.Run();
  // The message after << is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(invariants.broken.empty()) << invariants.broken.front();
  EXPECT_TRUE(watch.broken.empty()) << watch.broken.front();
  ASSERT_NE(watch.commander, nullptr) << "the map has spots, so the pirates join";
  EXPECT_GT(watch.stationsPlaced, 0);
  EXPECT_TRUE(watch.raided) << "a pirate went for a drone or a refinery";
  ASSERT_TRUE(summary.completed) << json::ToJson(summary);
  // Two corporations and the pirates, who are listed last.
  ASSERT_EQ(summary.factions.size(), 3u);
  const BattleSummary::FactionResult& last = summary.factions.back();
  EXPECT_EQ(last.name, "Pirates");
  EXPECT_EQ(last.outcome, "none") << "the pirates belong to no team";
  // Stations and mechs make up everything the pirates have alive.
  EXPECT_EQ(last.liveUnits, last.buildings + last.mechs);
  int winners = 0;
  // Every faction is counted, and as the pirates' outcome is "none" the single victory has to be a
  // corporation's.
  for (const auto& f : summary.factions) winners += f.outcome == "victory";
  EXPECT_EQ(winners, 1) << json::ToJson(summary);
}

INSTANTIATE_TEST_SUITE_P(EveryMapSize, PiratesBattle, ::testing::Values(0, 1, 2));

TEST(PiratesBattleRepeat, OneSeedGivesTheSameBattleWithPirates) {
  BattleSummary a = scripted::Duel(7, 0, 2, true).Run();
  BattleSummary b = scripted::Duel(7, 0, 2, true).Run();
  // The time the run took on the machine differs between runs; everything else in the summary must
  // match to the last character.
  a.wallTime = b.wallTime = 0;
  EXPECT_EQ(json::ToJson(a), json::ToJson(b));
}

// Two bots and the pirates play for three minutes, long enough for at least one station and one
// mech; the battle need not be decided.
TEST(PiratesBattleRepeat, TheSummaryListsThePiratesLastWithTheirStationsAndMechs) {
  HeadlessBattle battle;
  std::string error;
  ASSERT_TRUE(ParseBattleConfig(R"({"size":0,"resources":1500,"pirates":true,"demo":true,
    "enemies":[{"faction":0,"resources":300},{"faction":1,"resources":300}]})", battle.config, &error)) << error;
  // A seed whose bots leave the pirates an unseen spot early: busy bots can see every free spot for minutes.
  battle.seed = 5;
  battle.maxMinutes = 3;
  BattleSummary summary = battle.Run();
  ASSERT_EQ(summary.factions.size(), 3u);
  const BattleSummary::FactionResult& pirates = summary.factions.back();
  EXPECT_EQ(pirates.name, "Pirates");
  EXPECT_GE(pirates.buildings, 1) << json::ToJson(summary);
  EXPECT_GE(pirates.mechs, 1) << json::ToJson(summary);

  // The same battle object is run again with only this flag changed, so the missing third faction
  // is due to the flag alone.
  battle.config.pirates = false;
  EXPECT_EQ(battle.Run().factions.size(), 2u) << "no pirates unless asked for";
}

TEST(PiratesBattleRepeat, ABattleThatAsksForPiratesThatCannotBeMadeIsRefused) {
  for (bool pirates : {true, false}) {
    HeadlessBattle battle = scripted::Duel(3, 0, 2, pirates);
    std::string refusal;
    // Taken as a copy before the hook is replaced; calling battle.prepare from inside the new hook
    // would call itself without end.
    auto prepare = battle.prepare;
    battle.prepare = [&](World& w) {
      // The duel's own preparation comes first, so that the values set next are not overwritten by
      // it.
      prepare(w);
      // No template together with an error text is the state of a scenario whose pirates could not
      // be made.
      FindBattleScenario()->piratesPrefab = nullptr;
      FindBattleScenario()->piratesError = "ai/pirates.json: maxSupply must be from 1 to 200";
    };
    battle.maxMinutes = 0.5;
    // Run returns only a summary, so the text of the refusal is copied out while the battle is
    // still there.
    battle.everyFrame = [&](World&) { refusal = FindBattleScenario()->refusal(); };
    BattleSummary summary = battle.Run();
    EXPECT_EQ(summary.refused, pirates) << "only a battle that asks for them";
    if (pirates) {
      EXPECT_NE(refusal.find("ai/pirates.json: maxSupply must be from 1 to 200"), std::string::npos) << refusal;
    }
  }
}

// Sends two pirates to raid a corporation's base, threatens their station meanwhile, then ends the
// raid and waits for them to turn back and fight.
TEST(PiratesDefence, PiratesComeBackForAStationUnderAttack) {
  PiratesFixture f(PiratesFixture::Demo(1));
  ASSERT_NE(f.commander, nullptr);
  Faction* corporation = f.scenario->factions[0];
  // Something to raid far from the station, so the pirates are away when it is attacked.
  ControlPoint* home = corporation->mainControlPoint();
  Building* depot = f.Raise(corporation, Building::Type::Depot, home->zone());
  ASSERT_NE(depot, nullptr);
  // With the economy stopped no further pirates are bought, so the two spawned here are the ones
  // that must answer.
  f.economy().Release();
  // Picks the spot with the greatest distance to the base. Starting from index 0 is enough, as
  // each later spot replaces it only when farther away.
  size_t farthest = 0;
  for (size_t i = 0; i < f.commander->spots.size(); ++i)
    if (Vector3::Distance(f.commander->spots[i], home->position()) >
        Vector3::Distance(f.commander->spots[farthest], home->position()))
      farthest = i;
  Station* station = f.RaiseStation(farthest);
  Mech* first = f.SpawnPirate(station->GetSpawnPoint());
  Mech* second = f.SpawnPirate(station->GetSpawnPoint());
  std::shared_ptr<PiratesCommander::Area> raid = f.hunting().GetZoneArea(home->zone());
  // Waits up to 60 rounds of 20 steps for the first pirate to reach the raid area, and stops as
  // soon as it is inside.
  for (int s = 0; s < 60 && Utils::IsRangeHigh(first->position(), raid->position(), raid->range()); ++s)
    f.Steps(20);
  ASSERT_EQ(f.hunting().GetMechArea(first), raid) << "off raiding";
  ASSERT_TRUE(Utils::IsRangeLow(first->position(), raid->position(), raid->range()));

  Mech* raider = PiratesFixture::SpawnMech(corporation, station->position() + Vector3(4, 0, 0));
  raider->Attack(station);
  // A pirate keeps to a raid that still has targets; once it is spent the
  // threatened station comes before any other area.
  depot->Hit(Damage(nullptr, depot->health * 10));
  std::shared_ptr<PiratesCommander::Area> threatened = f.defence().GetArea(station);
  bool sentBack = false, answered = false;
  int step = 0;
  // Goes one step at a time so that a short-lived target is not overlooked. Both flags stay set
  // once raised, and they may come from different pirates at different moments; after 1200 steps
  // the wait is given up.
  for (; step < 20 * 60 && !(sentBack && answered); ++step) {
    f.Steps(1);
    for (Mech* m : {first, second}) {
      // A fallen pirate has no say any more; the other can still meet both conditions.
      if (!m->alive()) continue;
      sentBack = sentBack || f.hunting().GetMechArea(m) == threatened;
      answered = answered || m->controller->target() == raider;
    }
  }
  EXPECT_TRUE(sentBack) << "a pirate's area became the station's";
  EXPECT_TRUE(answered) << "a pirate fought the raider off";
}

}  // namespace
