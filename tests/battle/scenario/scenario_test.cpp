// A battle set up from its hand-over configuration: bases, teams, enemies and the end.
#include <gtest/gtest.h>

#include <memory>

#include "battle/faction/Faction.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "content/battle/MapTemplates.h"
#include "content/content_paths.h"
#include "engine/core/log.h"
#include "engine/nav/navigation.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MapConfigLoader.h"
#include "map/MapData.h"
#include "map/MineralPoint.h"

using namespace engine;

namespace {

// Keeps a list and not a flag, so that a participant told twice, or told two different results,
// shows up in the comparison.
struct Told {
  std::vector<bool> outcomes;
};

struct RecordingBot : BotController {
  Told told;
  void ScenarioComplete(bool successful) override { told.outcomes.push_back(successful); }
};

// Tells a watching player from a playing one by which Init overload the scenario calls: the one
// that takes just the scenario marks a spectator.
struct RecordingPlayer : PlayerControllerBase {
  Told told;
  bool spectator = false;
  void Init(Scenario* s) override {
    spectator = true;
    PlayerControllerBase::Init(s);
  }
  using PlayerControllerBase::Init;
  // Declaring one Init here hides the base class's other overloads by C++ name lookup; the using
  // declaration above brings them back for callers of this type.
  void ScenarioComplete(bool successful) override { told.outcomes.push_back(successful); }
};

// A minimal pirate side: it owns a bare faction, created under its own object, and reports a
// successful start.
struct FakePirates : PiratesBase {
  Faction* own = nullptr;
  std::vector<Faction*> enemies;
  bool Init(Scenario*) override {
    own = GameObject::Create("Pirates", &transform())->AddComponent<Faction>();
    return true;
  }
  // Records hostility in one direction, from the pirates to the enemy. The pirates test checks
  // both directions.
  void AddEnemy(Faction* enemy) override {
    enemies.push_back(enemy);
    own->AddEnemy(enemy);
  }
  Faction* faction() const override { return own; }
};

// Builds a small battle. The 1500 is what each mineral field holds, while 300 and 200 are the
// starting resources of the player and of each bot, kept different so that a mix-up would show.
Scenario::Config Battle(Scenario::Mode mode, int bots, bool demo = false) {
  Scenario::Config c;
  c.size = 1;
  c.resources = 1500;
  c.mode = mode;
  c.demo = demo;
  c.player = {0, 300, {}};
  for (int i = 0; i < bots; ++i) c.enemies.push_back({0, 200, {}});
  return c;
}

class ScenarioTest : public ::testing::Test {
 protected:
  void Start(const Scenario::Config& config) {
    // A fixed seed makes the random choices of the set-up repeat from run to run.
    Random::InitState(11);
    GameObject* m = world.CreateObject("Map");
    map = m->AddComponent<Map>();
    map->fogController = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
    map->controlPointTemplate = &content::ControlPointTemplate();
    map->mapConfigsManager = *content::LoadMapSets();
    scenario = world.CreateObject("Scenario")->AddComponent<SinglePlayerScenario>();
    scenario->map = map;
    scenario->botPrefab = &botTemplate;
    scenario->playerController = world.CreateObject("Player")->AddComponent<RecordingPlayer>();
    scenario->piratesPrefab = &piratesTemplate;
    // The configuration and the completion listener must be in place before the frame below, since
    // that frame performs the set-up.
    scenario->demoConfig = config;
    scenario->onCompleted.Add([this](Scenario*) { ++completions; });
    world.Frame();  // the set-up runs before the scenario's first frame
  }
  // The cast holds because bots are made from botTemplate, which adds a RecordingBot.
  RecordingBot& Bot(size_t i) { return *static_cast<RecordingBot*>(scenario->bots[i]); }
  RecordingPlayer& Player() { return *static_cast<RecordingPlayer*>(scenario->playerController); }

  World world;
  // Declared after world because it is built from it; members are destroyed in reverse order, so
  // it also goes first.
  Navigation nav{world};
  Template botTemplate{"Bot", [](GameObject& g) { g.AddComponent<RecordingBot>(); }};
  Template piratesTemplate{"Pirates", [](GameObject& g) { g.AddComponent<FakePirates>(); }};
  Map* map = nullptr;
  SinglePlayerScenario* scenario = nullptr;
  int completions = 0;
};

TEST_F(ScenarioTest, DeathmatchStartsEveryoneOnABaseOfTheirOwn) {
  Start(Battle(Scenario::Mode::Deathmatch, 2));
  ASSERT_FALSE(scenario->refused());
  ASSERT_EQ(scenario->factions.size(), 3u);  // the bots first, then the player
  EXPECT_EQ(scenario->factions[2], Player().faction());
  EXPECT_EQ(scenario->factions[0], Bot(0).faction());
  EXPECT_EQ(Bot(1).id(), 1);
  EXPECT_EQ(scenario->teams.size(), 3u);
  EXPECT_EQ(scenario->mode(), Scenario::Mode::Deathmatch);
  std::vector<ControlPoint*> bases;
  for (Faction* f : scenario->factions) {
    ASSERT_NE(f->mainControlPoint(), nullptr);
    EXPECT_EQ(f->mainControlPoint()->faction(), f);
    bases.push_back(f->mainControlPoint());
    // The expected value is f != other, so this checks both that each pair is hostile and that no
    // faction is its own enemy.
    for (Faction* other : scenario->factions) EXPECT_EQ(f->IsEnemy(other), f != other);
  }
  // Sorting puts equal pointers side by side, so unique returns the end unchanged only if no two
  // factions share a base.
  std::sort(bases.begin(), bases.end());
  EXPECT_EQ(std::unique(bases.begin(), bases.end()), bases.end());
  EXPECT_EQ(Player().faction()->resources(), 300);
  EXPECT_TRUE(Player().faction()->ally());
  EXPECT_FALSE(Bot(0).faction()->ally());
  for (ControlPoint* p : map->controlPoints)
    for (MineralPoint* field : p->mineralsPoints()) EXPECT_EQ(field->GetResourcesCount(), 1500);
}

TEST_F(ScenarioTest, TheLastEnemyTeamGivingUpEndsTheBattleOnce) {
  Start(Battle(Scenario::Mode::Deathmatch, 2));
  // One of two enemy teams is gone and the other still stands, so the battle goes on.
  scenario->Surrender(&Bot(0));
  EXPECT_FALSE(scenario->completed());
  scenario->Surrender(&Bot(1));
  EXPECT_TRUE(scenario->completed());
  EXPECT_EQ(Player().told.outcomes, (std::vector<bool>{true}));
  // Exactly one entry: the bot that gave up early is not told again when the battle ends.
  EXPECT_EQ(Bot(0).told.outcomes, (std::vector<bool>{false}));
  EXPECT_EQ(Bot(1).told.outcomes, (std::vector<bool>{false}));
  // Nothing ends twice: no defeat after the victory, no second event.
  scenario->Surrender(scenario->playerController);
  // A forced defeat after the victory must neither change the recorded outcome nor raise
  // onCompleted again.
  scenario->ForcedComplete(false);
  EXPECT_EQ(Player().told.outcomes, (std::vector<bool>{true}));
  EXPECT_EQ(completions, 1);
}

TEST_F(ScenarioTest, ThePlayerGivingUpEndsItAtOnce) {
  Start(Battle(Scenario::Mode::Deathmatch, 2));
  scenario->Surrender(scenario->playerController);
  EXPECT_TRUE(scenario->completed());
  EXPECT_EQ(Player().told.outcomes, (std::vector<bool>{false}));
  // Both bots win although they are enemies of each other and neither has been beaten: the
  // player's surrender alone decides the battle.
  EXPECT_EQ(Bot(0).told.outcomes, (std::vector<bool>{true}));
  EXPECT_EQ(Bot(1).told.outcomes, (std::vector<bool>{true}));
}

TEST_F(ScenarioTest, SurvivalPutsTheBotsOnOneTeam) {
  Start(Battle(Scenario::Mode::Survival, 3));
  // The player is one team and the three bots the other, so the battle lasts until the third bot
  // surrenders.
  ASSERT_EQ(scenario->teams.size(), 2u);
  EXPECT_FALSE(Bot(0).faction()->IsEnemy(Bot(1).faction()));
  EXPECT_TRUE(Bot(0).faction()->IsEnemy(Player().faction()));
  EXPECT_TRUE(Player().faction()->IsEnemy(Bot(2).faction()));
  scenario->Surrender(&Bot(0));
  scenario->Surrender(&Bot(1));
  EXPECT_FALSE(scenario->completed());
  scenario->Surrender(&Bot(2));
  EXPECT_TRUE(scenario->completed());
  EXPECT_EQ(Player().told.outcomes, (std::vector<bool>{true}));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Bot(i).told.outcomes, (std::vector<bool>{false}));
}

TEST_F(ScenarioTest, DemoSurvivalPitsOneBotAgainstTheOthers) {
  Start(Battle(Scenario::Mode::Survival, 3, /*demo=*/true));
  EXPECT_TRUE(Player().spectator);
  // Three bots give three factions: the spectating player gets none. The teams split them one
  // against two.
  EXPECT_EQ(scenario->factions.size(), 3u);
  ASSERT_EQ(scenario->teams.size(), 2u);
  EXPECT_EQ(scenario->teams[0].controllers.size(), 1u);
  EXPECT_EQ(scenario->teams[1].controllers.size(), 2u);
  EXPECT_TRUE(Bot(0).faction()->ally());  // a watched battle shows every side
}

TEST_F(ScenarioTest, DemoSurvivalWithOneBotHasNoEnemies) {
  Start(Battle(Scenario::Mode::Survival, 1, true));
  // The lone bot fills the first side, and no empty opposing team is created for the second.
  ASSERT_EQ(scenario->teams.size(), 1u);
  EXPECT_TRUE(Bot(0).faction()->enemies().empty());
}

TEST_F(ScenarioTest, PiratesAreEveryonesEnemyAndComeLast) {
  Scenario::Config c = Battle(Scenario::Mode::Deathmatch, 1);
  c.pirates = true;
  Start(c);
  ASSERT_NE(scenario->pirates(), nullptr);
  // One bot, the player and the pirates, in that order, so the loop below covers the two ordinary
  // factions and leaves out the pirates.
  ASSERT_EQ(scenario->factions.size(), 3u);
  Faction* pirates = scenario->factions.back();
  EXPECT_EQ(pirates, scenario->pirates()->faction());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(scenario->factions[i]->IsEnemy(pirates));
    EXPECT_TRUE(pirates->IsEnemy(scenario->factions[i]));
  }
}

TEST_F(ScenarioTest, StartingResourcesAreNotClamped) {
  Scenario::Config c = Battle(Scenario::Mode::Ranking, 1);
  c.player.resources = 12000;
  Start(c);
  EXPECT_EQ(Player().faction()->resources(), 12000);
}

TEST_F(ScenarioTest, MoreParticipantsThanBasesIsRefused) {
  std::vector<std::string> errors;
  // The sink refers to the local errors list, so the old one is put back right after Start, before
  // an ASSERT can leave the function.
  auto old = Log::SetSink([&](Log::Level level, const std::string& m) {
    if (level == Log::Level::Error) errors.push_back(m);
  });
  // Six bots and the player make seven participants, more than the map has starting bases.
  Start(Battle(Scenario::Mode::Deathmatch, 6));
  Log::SetSink(old);
  EXPECT_TRUE(scenario->refused());
  EXPECT_TRUE(scenario->factions.empty());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("starting bases"), std::string::npos);
}

TEST_F(ScenarioTest, AMapThatCannotBeMadeRefusesTheBattle) {
  // Set up by hand because Start loads the map sets, and this case needs the map to have none.
  Random::InitState(11);
  GameObject* m = world.CreateObject("Map");
  map = m->AddComponent<Map>();
  map->controlPointTemplate = &content::ControlPointTemplate();  // no map sets at all
  scenario = world.CreateObject("Scenario")->AddComponent<SinglePlayerScenario>();
  scenario->map = map;
  scenario->botPrefab = &botTemplate;
  scenario->playerController = world.CreateObject("Player")->AddComponent<RecordingPlayer>();
  scenario->demoConfig = Battle(Scenario::Mode::Deathmatch, 2);
  world.Frame();
  EXPECT_TRUE(scenario->factions.empty());
  // An empty faction list alone does not tell a caller why there is no battle; the refusal has to
  // be readable from the scenario itself.
  EXPECT_TRUE(scenario->refused()) << "no battle was set up, yet the scenario does not say it refused";
}

}  // namespace
