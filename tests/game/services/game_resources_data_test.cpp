// The saved progress record: its operations at their ends, its stored form byte
// for byte, and the mending of a loaded record whose indices are out of range.
#include <gtest/gtest.h>

#include "game/services/GameResourcesData.h"

namespace {

using Data = GameResourcesData;

// Points are held to 0..16 and progress() is their share of 16, so 8 points give 0.5. A win at 16
// and a defeat at 0 change nothing, while 15 still rises to 16 and 8 falls to 7.
TEST(GameResourcesData, QuickGamePointsStayBetweenTheirEnds) {
  Data::QuickGame q;
  q.points = 16;
  q.Vicroty();
  EXPECT_EQ(q.points, 16);
  EXPECT_FLOAT_EQ(q.progress(), 1.0f);
  q.points = 15;
  q.Vicroty();
  EXPECT_EQ(q.points, 16);
  q.points = 0;
  q.Lose();
  EXPECT_EQ(q.points, 0);
  q.points = 8;
  EXPECT_FLOAT_EQ(q.progress(), 0.5f);
  q.Lose();
  EXPECT_EQ(q.points, 7);
}

// The argument of Update tells whether the battle was won. Every call adds a game, a win adds to
// both wins and winsInRow, and a defeat resets winsInRow alone.
TEST(GameResourcesData, StatisticsCountEveryBattleAndTheWinningRun) {
  Data::Statistics s;
  s.Update(true);
  s.Update(true);
  EXPECT_EQ(s.games, 2);
  EXPECT_EQ(s.wins, 2);
  EXPECT_EQ(s.winsInRow, 2);
  s.Update(false);
  EXPECT_EQ(s.games, 3);
  EXPECT_EQ(s.wins, 2);  // a defeat keeps the wins
  EXPECT_EQ(s.winsInRow, 0);
}

// Builds a campaign for player faction 1 whose planets have ids from 1 upwards, the first owned of
// them held by the player. The others keep the default owner, -1. Campaign(4, 1) gives planets 1
// to 4 with planet 1 taken.
Data::DominationGame Campaign(int planets, int owned) {
  Data::DominationGame g(1, {0, 2, 3});
  for (int i = 0; i < planets; ++i) {
    Planet::Data p(i + 1, {static_cast<float>(i), 0, 0});
    if (i < owned) p.faction = 1;
    g.data.push_back(p);
  }
  return g;
}

TEST(GameResourcesData, CampaignProgressClearAndCapture) {
  // An empty map counts as no progress, with no division by zero planets.
  EXPECT_FLOAT_EQ(Campaign(0, 0).progress(), 0.0f);
  EXPECT_FLOAT_EQ(Campaign(20, 5).progress(), 0.25f);

  Data::DominationGame g = Campaign(4, 1);
  ASSERT_EQ(g.enemies.size(), 3u);
  EXPECT_EQ(g.enemies[2].faction, 3);
  // planet holds an id, not an index: id 3 is the third entry, at index 2.
  g.planet = 3;
  g.PlanetCaptured();
  EXPECT_EQ(g.GetPlanetData(3)->faction, 1);
  g.planet = 99;  // no such planet: nothing changes
  g.PlanetCaptured();
  // Planets 1 and 3 of the four are now the player's, so 2 / 4 = 0.5. The failed capture of 99
  // added nothing.
  EXPECT_FLOAT_EQ(g.progress(), 0.5f);
  EXPECT_EQ(g.GetPlanetData(99), nullptr);

  g.NextTurn();
  g.NextTurn();
  EXPECT_EQ(g.turn, 2);
  g.player.technologies = {"Tracks"};
  g.player.research = 7;
  g.enemies[0].technologies = {"Cannon"};
  g.enemies[0].resources = 300;
  // Clear empties the map and each side's technologies, research and resources, but keeps who
  // takes part: the player's faction and the three rivals stay.
  g.Clear();
  EXPECT_EQ(g.planet, 0);
  EXPECT_EQ(g.turn, 0);
  EXPECT_TRUE(g.data.empty());
  EXPECT_EQ(g.player.faction, 1);
  EXPECT_TRUE(g.player.technologies.empty());
  EXPECT_EQ(g.player.research, 0);
  ASSERT_EQ(g.enemies.size(), 3u);
  EXPECT_EQ(g.enemies[0].faction, 0);
  EXPECT_TRUE(g.enemies[0].technologies.empty());
  EXPECT_EQ(g.enemies[0].resources, 0);
}

// The campaign is picked by selectedFaction as an index into dominationGames. With two campaigns 0
// and 1 are good, while 2, -1 and any index into an empty list give null, so callers must check.
// The pointer leads into the vector and is invalid once that reallocates.
TEST(GameResourcesData, TheSelectedCampaignExistsOnlyForAnIndexBelowTheCount) {
  Data d;
  EXPECT_EQ(d.dominationGame(), nullptr);
  d.dominationGames.resize(2);
  d.selectedFaction = 1;
  EXPECT_EQ(d.dominationGame(), &d.dominationGames[1]);
  d.selectedFaction = 2;
  EXPECT_EQ(d.dominationGame(), nullptr);
  d.selectedFaction = -1;
  EXPECT_EQ(d.dominationGame(), nullptr);
}

// The stored form is the field order of the record, compact, floats at their shortest.
constexpr const char* STORED =
    R"({"selectedFaction":1,"tutorialCompleted":true,"appRateCompleted":false,)"
    R"("quickGame":{"setting":2,"points":6},)"
    R"("customGame":{"corporation":1,"mode":2,"difficulty":1,"setting":0,"size":2},)"
    R"("dominationGames":[{"planet":2,"turn":1,)"
    R"("player":{"faction":1,"technologies":["Tracks","Cannon"],"resources":40,"research":3},)"
    R"("enemies":[{"faction":0,"technologies":[],"resources":100,"research":5}],)"
    R"("data":[{"id":1,"type":0,"size":2,"name":"Kepler","faction":1,"research":5,"resources":200,"home":true,)"
    R"("location":{"x":1.5,"y":-2.25,"z":0.0},"connections":[2]},)"
    R"({"id":2,"type":1,"size":0,"name":"Вега","faction":-1,"research":10,"resources":50,"home":false,)"
    R"("location":{"x":0.1,"y":3.0,"z":0.0},"connections":[1]}]}],)"
    R"("statistics":{"games":3,"wins":2,"winsInRow":1}})";

// Must agree with STORED value for value, so a change to one needs the same change to the other.
// The braced lists fill members in their declared order: {2, 6} is setting 2 and points 6, and {1,
// 2, 1, 0, 2} runs from corporation to size.
Data HandBuilt() {
  Data d;
  d.selectedFaction = 1;
  d.tutorialCompleted = true;
  d.quickGame = {2, 6};
  d.customGame = {1, 2, 1, 0, 2};
  Data::DominationGame g(1, {0});
  g.planet = 2;
  g.turn = 1;
  g.player.technologies = {"Tracks", "Cannon"};
  g.player.resources = 40;
  g.player.research = 3;
  g.enemies[0].resources = 100;
  g.enemies[0].research = 5;
  Planet::Data a(1, {1.5f, -2.25f, 0});
  a.type = 0, a.size = 2, a.name = "Kepler", a.faction = 1, a.research = 5, a.resources = 200, a.home = true;
  a.connections = {2};
  // 0.1f has no exact binary form. Widened to double it would print as 0.10000000149..., so this
  // planet shows that floats are written at their shortest, as 0.1.
  Planet::Data b(2, {0.1f, 3.0f, 0});
  // size and faction are left at their defaults, which STORED shows as 0 and -1.
  b.type = 1, b.name = "Вега", b.research = 10, b.resources = 50;
  b.connections = {1};
  g.data = {a, b};
  d.dominationGames.push_back(g);
  d.statistics = {3, 2, 1};
  return d;
}

TEST(GameResourcesData, StoredFormIsTheFieldOrderByteForByteAndReadsBackTheSame) {
  EXPECT_EQ(HandBuilt().Save(), STORED);
  std::string problem;
  auto read = Data::Load(STORED, &problem);
  ASSERT_TRUE(read);
  EXPECT_EQ(problem, "");
  // Saving the loaded record again compares every stored field, so a member that is written but
  // not read back would show here.
  EXPECT_EQ(read->Save(), STORED);
}

TEST(GameResourcesData, MissingMembersKeepTheirDefaults) {
  std::string problem;
  // Members are missing at each depth: whole sections, the setting inside quickGame, and
  // everything but the id of a planet. This lets a record saved before a member existed still
  // load.
  auto read = Data::Load(R"({"selectedFaction":2,"quickGame":{"points":4},"dominationGames":[{"data":[{"id":3}]}]})",
                         &problem);
  ASSERT_TRUE(read);
  EXPECT_EQ(problem, "");  // nothing left out is a fault
  EXPECT_EQ(read->selectedFaction, 2);
  EXPECT_EQ(read->quickGame.points, 4);
  EXPECT_EQ(read->quickGame.setting, 0);
  EXPECT_EQ(read->statistics.games, 0);
  EXPECT_EQ(read->statistics.wins, 0);
  EXPECT_EQ(read->statistics.winsInRow, 0);
  EXPECT_EQ(read->customGame.size, 0);
  ASSERT_EQ(read->dominationGames.size(), 1u);
  EXPECT_EQ(read->dominationGames[0].data[0].id, 3);
  EXPECT_TRUE(read->dominationGames[0].data[0].connections.empty());
}

TEST(GameResourcesData, TextsThatAreNotTheRecordAreToldApart) {
  std::string problem;
  // Load returns nothing for broken JSON, for JSON that is not an object and for empty text. A
  // wrong type inside an object is milder: that member keeps its default and problem names it, so
  // one bad field does not cost the player the whole record.
  EXPECT_FALSE(Data::Load(R"({"selectedFaction":1,)", &problem));
  EXPECT_EQ(problem, "the text is not JSON");
  EXPECT_FALSE(Data::Load("[1,2]", &problem));
  EXPECT_FALSE(Data::Load("", &problem));
  // Readable, but a member has the wrong type: the rest is read and the fault named.
  auto read = Data::Load(R"({"selectedFaction":"two","tutorialCompleted":true,"extra":1})", &problem);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->tutorialCompleted);
  EXPECT_EQ(read->selectedFaction, 0);
  EXPECT_NE(problem.find("selectedFaction"), std::string::npos) << problem;
}

TEST(GameResourcesData, ANumberBeyondAFloatIsNamedKeptAtItsDefaultAndTheNextSaveReadsInFull) {
  std::string problem;
  // The largest float is about 3.4e38, so 7.7e47 and -1e39 both fit a double but not a float. Each
  // falls back to 0 by itself: z in the same location and the statistics after it are still read.
  auto read = Data::Load(
      R"({"dominationGames":[{"data":[{"id":4,"location":{"x":7.7e47,"y":-1e39,"z":2}}]}],"statistics":{"games":3}})",
      &problem);
  ASSERT_TRUE(read);
  EXPECT_NE(problem.find("location.x"), std::string::npos) << problem;
  const Planet::Data& planet = read->dominationGames[0].data[0];
  EXPECT_EQ(planet.id, 4);
  EXPECT_EQ(planet.location.x, 0.0f);
  EXPECT_EQ(planet.location.y, 0.0f);
  EXPECT_EQ(planet.location.z, 2.0f);
  EXPECT_EQ(read->statistics.games, 3);
  // What the game writes next holds no infinity and reads back with nothing to report.
  auto again = Data::Load(read->Save(), &problem);
  ASSERT_TRUE(again);
  // problem still held the message from the first load, so an empty text also shows that Load
  // clears it.
  EXPECT_EQ(problem, "");
  EXPECT_EQ(again->Save(), read->Save());
}

// --- mending a loaded record ---

const Data::Limits LIMITS{/*factions*/ 4, /*sizes*/ 3, /*settings*/ 3, /*difficulties*/ 3};

// One fault and its expected outcome. spoil damages a copy of Sound(), and mended looks only at
// the field concerned, since the test checks the rest for all cases alike.
struct Case {
  const char* name;
  void (*spoil)(Data&);
  bool (*mended)(const Data&);
};

// The remedy depends on the field. Plain indices take the initial record's value, here 0, but the
// custom corporation follows selectedFaction. Points and planet size go to the nearest end: 40
// becomes 16 and size 5 becomes 2. An unknown rival is removed, so {0, 8, 3} becomes {0, 3}, while
// an unknown planet owner becomes -1, nobody. Links to no planet, to itself or listed twice are
// dropped. A turn is held between 0 and the number of free planets, with 1 still allowed when none
// is free.
const Case CASES[] = {
    {"selectedFaction too high", [](Data& d) { d.selectedFaction = 4; }, [](const Data& d) { return d.selectedFaction == 0; }},
    {"selectedFaction negative", [](Data& d) { d.selectedFaction = -1; }, [](const Data& d) { return d.selectedFaction == 0; }},
    {"custom corporation", [](Data& d) { d.customGame.corporation = 9; }, [](const Data& d) { return d.customGame.corporation == d.selectedFaction; }},
    {"custom mode", [](Data& d) { d.customGame.mode = 3; }, [](const Data& d) { return d.customGame.mode == 0; }},
    {"custom difficulty", [](Data& d) { d.customGame.difficulty = -2; }, [](const Data& d) { return d.customGame.difficulty == 0; }},
    {"custom setting", [](Data& d) { d.customGame.setting = 3; }, [](const Data& d) { return d.customGame.setting == 0; }},
    {"custom size", [](Data& d) { d.customGame.size = 7; }, [](const Data& d) { return d.customGame.size == 0; }},
    {"quick points high", [](Data& d) { d.quickGame.points = 40; }, [](const Data& d) { return d.quickGame.points == 16; }},
    {"quick points negative", [](Data& d) { d.quickGame.points = -3; }, [](const Data& d) { return d.quickGame.points == 0; }},
    {"campaign player faction", [](Data& d) { d.dominationGames[0].player.faction = 12; },
     [](const Data& d) { return d.dominationGames[0].player.faction == 0; }},
    {"rival faction", [](Data& d) { d.dominationGames[1].enemies[1].faction = 8; },
     [](const Data& d) { return d.dominationGames[1].enemies.size() == 2 && d.dominationGames[1].enemies[1].faction == 3; }},
    {"planet type", [](Data& d) { d.dominationGames[1].data[0].type = -1; },
     [](const Data& d) { return d.dominationGames[1].data[0].type == 0; }},
    {"planet size", [](Data& d) { d.dominationGames[1].data[1].size = 5; },
     [](const Data& d) { return d.dominationGames[1].data[1].size == 2; }},
    {"planet owner", [](Data& d) { d.dominationGames[1].data[2].faction = 6; },
     [](const Data& d) { return d.dominationGames[1].data[2].faction == -1; }},
    {"link to no planet", [](Data& d) { d.dominationGames[1].data[0].connections.push_back(77); },
     [](const Data& d) { return d.dominationGames[1].data[0].connections == std::vector<int>{2}; }},
    {"link to itself", [](Data& d) { d.dominationGames[1].data[0].connections.push_back(1); },
     [](const Data& d) { return d.dominationGames[1].data[0].connections == std::vector<int>{2}; }},
    {"link listed twice", [](Data& d) { d.dominationGames[1].data[1].connections.push_back(3); },
     [](const Data& d) { return d.dominationGames[1].data[1].connections == std::vector<int>{1, 3}; }},
    {"link on one side only", [](Data& d) { d.dominationGames[1].data[0].connections.push_back(3); },
     [](const Data& d) {
       // Links go both ways, so a one-sided link is completed, not dropped. Planet 1 names 3, and
       // 3 gets 1 added after its own 2.
       return d.dominationGames[1].data[0].connections == std::vector<int>{2, 3} &&
              d.dominationGames[1].data[2].connections == std::vector<int>{2, 1};
     }},
    {"planet id of another planet", [](Data& d) { d.dominationGames[1].data[2].id = 2; },
     [](const Data& d) {
       // The ids were 1, 2, 2 and the later of the two equal ones becomes 3. Planet 2 keeps its
       // link to 3, which works only if ids are mended before links are checked; otherwise 3 would
       // name no planet and be dropped.
       const auto& map = d.dominationGames[1].data;
       return map[2].id == 3 && map[1].connections == std::vector<int>{1, 3} && map[2].connections == std::vector<int>{2};
     }},
    {"turn beyond the free planets", [](Data& d) { d.dominationGames[1].turn = 1000000; },
     [](const Data& d) { return d.dominationGames[1].turn == 1; }},
    {"turn beyond one on a full map", [](Data& d) { d.dominationGames[1].data[2].faction = 3, d.dominationGames[1].turn = 5; },
     [](const Data& d) { return d.dominationGames[1].turn == 1; }},
    {"turn negative", [](Data& d) { d.dominationGames[1].turn = -4; }, [](const Data& d) { return d.dominationGames[1].turn == 0; }},
};

/// Two campaigns, the second with a map of three planets in a row (1-2-3), planet 3 free.
Data Sound() {
  Data d;
  // Most indices here are within LIMITS but not 0, so a reset to 0 can be told from a value left
  // alone.
  d.selectedFaction = 1;
  d.customGame = {1, 1, 2, 1, 2};
  d.quickGame = {1, 10};
  d.statistics = {12, 7, 2};
  // The campaign at index 1 belongs to faction 1, which matches selectedFaction. Its rivals {0, 2,
  // 3} are what the rival case relies on.
  d.dominationGames = {Data::DominationGame(0, {1, 2, 3}), Data::DominationGame(1, {0, 2, 3})};
  auto& map = d.dominationGames[1].data;
  // Ids run from 1 while indices run from 0, so the cases reach planet 3 as data[2].
  for (int id = 1; id <= 3; ++id) map.emplace_back(id, engine::Vector3{static_cast<float>(id), 0, 0});
  // Every link is listed at both ends. A link given on one side only would make Repair report a
  // change on a sound record.
  map[0].type = 1, map[0].faction = 1, map[0].home = true, map[0].connections = {2};
  map[1].type = 2, map[1].size = 1, map[1].faction = 2, map[1].connections = {1, 3};
  // No owner is set, so this is the one free planet. The turn cases depend on it: one free planet
  // allows a turn of at most 1.
  map[2].type = 0, map[2].size = 2, map[2].connections = {2};
  d.dominationGames[1].player.technologies = {"Tracks"};
  return d;
}

TEST(GameResourcesData, ASoundRecordIsLeftAsItIs) {
  Data d = Sound();
  // Repair returns a line for what it mends, so an empty list means nothing was changed. The saved
  // text then confirms it, should a change go unreported.
  EXPECT_TRUE(d.Repair(LIMITS, Data{}).empty());
  EXPECT_EQ(d.Save(), Sound().Save());
}

TEST(GameResourcesData, EachFieldOutOfRangeIsMendedAndTheRestKept) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    // A new record for each case, so that faults do not add up.
    Data d = Sound();
    c.spoil(d);
    // The second argument supplies the fallback values. A default record makes them 0, which is
    // what the cases expect.
    std::vector<std::string> lines = d.Repair(LIMITS, Data{});
    EXPECT_FALSE(lines.empty());
    EXPECT_TRUE(c.mended(d));
    // Mended once, the record is sound.
    EXPECT_TRUE(d.Repair(LIMITS, Data{}).empty());
    // Everything the fault did not touch is still there.
    EXPECT_EQ(d.statistics.games, 12);
    // None of the cases spoils the values checked from here on, so they must survive every repair.
    // The planet count in particular shows that a damaged planet is mended in place and not
    // removed.
    EXPECT_EQ(d.quickGame.setting, 1);
    EXPECT_EQ(d.dominationGames.size(), 2u);
    EXPECT_EQ(d.dominationGames[1].data.size(), 3u);
    EXPECT_EQ(d.dominationGames[1].player.technologies, std::vector<std::string>{"Tracks"});
    EXPECT_EQ(d.dominationGames[1].data[0].home, true);
  }
}

TEST(GameResourcesData, AFieldThatCannotBeMendedTakesTheInitialValueAndTheLineNamesIt) {
  // The fallbacks are deliberately not 0, so that taking them from initial can be told from
  // resetting to a built-in default.
  Data initial;
  initial.selectedFaction = 2;
  initial.customGame.size = 1;
  Data d = Sound();
  d.selectedFaction = 40;
  d.customGame.size = 3;
  std::vector<std::string> lines = d.Repair(LIMITS, initial);
  EXPECT_EQ(d.selectedFaction, 2);
  EXPECT_EQ(d.customGame.size, 1);
  // One line for each mended field, in the record's field order. A line gives the old value, the
  // accepted range, whose end is the limit less one (4 factions give 0..3), and the value now in
  // place.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "selectedFaction was 40, outside 0..3; now 2.");
  EXPECT_EQ(lines[1], "customGame.size was 3, outside 0..2; now 1.");
}

TEST(GameResourcesData, UnknownLimitsCheckNothing) {
  Data d = Sound();
  d.selectedFaction = 9;
  d.dominationGames[1].data[0].faction = 9;
  d.dominationGames[1].data[0].type = 9;
  // Default limits switch the range checks off; they do not make every index out of range. A
  // caller that does not know the counts therefore cannot wipe good values, and 9 stays in each
  // field.
  EXPECT_TRUE(d.Repair(Data::Limits{}, Data{}).empty());
  EXPECT_EQ(d.selectedFaction, 9);
}

}  // namespace
