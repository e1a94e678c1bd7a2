// The persistent services as the game makes them from content/game: the files
// read strictly, every name the content lists has both its texts, a language
// for one run, and the battle taking the progress holder's set-up.
#include <gtest/gtest.h>

#include <set>

#include "battle/faction/Faction.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "battle/technology/TechnologySet.h"
#include "content/content_paths.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "game/BattleScene.h"
#include "game/Scenes.h"
#include "game/ServiceTemplates.h"
#include "player/ProductionScreens.h"
#include "game/services/GameResources.h"

using namespace engine;

namespace {

// A failed read is recorded as a test failure but does not stop the caller, which then gets
// whatever is in text and goes on to parse it. The reason is printed through why.
std::string Read(const std::filesystem::path& file) {
  std::string text, why;
  EXPECT_TRUE(json::ReadTextFile(file, 1u << 20, text, &why)) << why;
  return text;
}

// Services, preferences, the log sink and the battle's configuration source are process-wide, so
// each test starts from a known state and puts it back. Tests that register templates or install
// the hand-over need this fixture, or their state would reach the next test.
class ServiceTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Opened the same way before and after each test, because one test writes LANGUAGE_KEY and
    // another expects it to be absent.
    Prefs::Store().Open({});
    // The sink captures this, so it must not outlive the fixture. SetSink hands back the previous
    // sink, which TearDown restores.
    old = Log::SetSink([this](Log::Level, const std::string& m) { messages.push_back(m); });
  }
  void TearDown() override {
    Log::SetSink(old);
    Resources::Remove(GameResources::TEMPLATE_NAME);
    Resources::Remove(Localizator::TEMPLATE_NAME);
    // A static member: left set, it would still be in force for the next test.
    SinglePlayerScenario::gameConfigSource = nullptr;
    Prefs::Store().Open({});
  }
  std::vector<std::string> messages;
  Log::Sink old;
};

TEST_F(ServiceTemplatesTest, TheShippedFilesLoadWithoutAWord) {
  ServiceTemplates::Register(content::GameFolder());
  // GoogleTest evaluates the streamed part only when the check fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(messages.empty()) << messages.front();
  World world;
  GameResources* holder = GameResources::Instantiate();
  ASSERT_NE(holder, nullptr);
  // Comparing the saved texts compares every stored field at once, with no equality operator
  // needed on the record.
  EXPECT_EQ(holder->data.Save(), GameResourcesData{}.Save());  // zeros and false throughout
  EXPECT_EQ(holder->limits.factions, 4);
  EXPECT_EQ(holder->limits.sizes, 3);
  EXPECT_EQ(Localizator::GetTextByTag("Victory"), "Victory");
  // Find() is dereferenced unchecked and this test makes no Localizator by hand, so one must exist
  // by now. The lookup above comes first for that reason.
  EXPECT_EQ(Localizator::Find()->languages.size(), 2u);
}

TEST_F(ServiceTemplatesTest, EveryNameTheContentListsHasBothTexts) {
  LocalizatorData table;
  std::string error;
  std::vector<std::string> duplicates;
  ASSERT_TRUE(ServiceTemplates::ParseTexts(Read(content::GameFolder() / "texts.json"), "texts.json", table, &error,
                                           &duplicates))
      << error;
  EXPECT_TRUE(duplicates.empty()) << duplicates.front();
  // The labels fix the order of each field's values: index 0 is English, index 1 Russian. The
  // checks on values below rely on it.
  ASSERT_EQ(table.labels, (std::vector<std::string>{"Eng :", "Rus :"}));

  std::map<std::string, std::vector<std::string>> texts;
  // Flattens the categories into one map by tag. A repeated tag would overwrite the earlier texts
  // here, which is why duplicates is checked first.
  for (const auto& c : table.categories)
    for (const auto& f : c.fields) texts[f.tag] = f.values;

  std::vector<std::string> tags = {"Victory", "Defeat",   "Tutorial",     "TutorialText", "RateGame",
                                   "RateGameText", "Quit", "QuitText", "Congratulation"};
  // The production screens' messages.
  for (const char* tag : {BuildingsScreen::QUEUE_IS_FULL, ConstructorScreen::NOT_ENOUGH_MINERALS,
                          ConstructorScreen::NOT_ENOUGH_SUPPLIES, ConstructorScreen::UNITS_CAPACITY_REACHED,
                          ConstructorScreen::QUEUE_IS_FULL, UpgradesScreen::REQUIRED_ARMORY, UpgradesScreen::DONE,
                          UpgradesScreen::CANCEL})
    tags.emplace_back(tag);
  auto technologies = content::LoadTechnologies(&error);
  ASSERT_TRUE(technologies) << error;
  // There are five factions although selectedFaction accepts only 0..3, and each of the five needs
  // its texts.
  ASSERT_EQ(technologies->factions().size(), 5u);
  // Each faction needs two tags, its name and the name with "Description" added: Helix gives Helix
  // and HelixDescription.
  for (const auto& f : technologies->factions()) {
    tags.push_back(f.name);
    tags.push_back(f.name + "Description");
  }
  // Guards against a list that loads nearly empty, with which the loop below would pass while
  // checking little.
  ASSERT_GT(technologies->technologies().size(), 30u);
  for (const auto& t : technologies->technologies()) {
    tags.push_back(t->name);
    tags.push_back(t->description());
  }
  for (const std::string& tag : tags) {
    SCOPED_TRACE(tag);
    auto it = texts.find(tag);
    // Must be fatal, as the next lines dereference the iterator. The first missing tag therefore
    // ends the test, and the trace names it.
    ASSERT_NE(it, texts.end());
    ASSERT_EQ(it->second.size(), 2u);
    EXPECT_FALSE(it->second[0].empty());
    EXPECT_FALSE(it->second[1].empty());
    // The Russian text is Russian: it has Cyrillic letters (UTF-8 lead bytes 0xD0, 0xD1).
    EXPECT_NE(it->second[1].find_first_of("\xD0\xD1"), std::string::npos) << it->second[1];
  }
}

TEST_F(ServiceTemplatesTest, AWrongTemplateFileIsRefusedNamingTheField) {
  const std::string good = Read(content::GameFolder() / "game_resources.json");
  auto j = *json::Parse(good);
  // The lambdas in the table capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* what;
    void (*spoil)(json::Json&);
    const char* message;
  };
  // Each case spoils one thing in an otherwise good file, so the message can only be about that.
  // Messages start with the source name passed to the parser, then give the dotted path. The
  // default limits are 4 factions and 3 sizes, so 4 and 3 are the first values past the ends 0..3
  // and 0..2.
  const Case cases[] = {
      {"no statistics", [](json::Json& t) { t["data"].erase("statistics"); }, "file: data.statistics is missing"},
      {"no player", [](json::Json& t) { t["gameConfig"].erase("player"); }, "file: gameConfig.player is missing"},
      {"no hand-over", [](json::Json& t) { t.erase("gameConfig"); }, "file: gameConfig is missing"},
      {"unknown field", [](json::Json& t) { t["data"]["quickGame"]["rank"] = 1; },
       "file: data.quickGame.rank is not a known field"},
      {"wrong type", [](json::Json& t) { t["data"]["tutorialCompleted"] = 0; },
       "file: data.tutorialCompleted must be true or false"},
      {"no such corporation", [](json::Json& t) { t["data"]["selectedFaction"] = 4; },
       "file: data.selectedFaction was 4, outside 0..3"},
      {"no such size", [](json::Json& t) { t["gameConfig"]["size"] = 3; }, "file: gameConfig: size must be from 0 to 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that one case's damage does not reach the next.
    json::Json spoilt = j;
    c.spoil(spoilt);
    ServiceTemplates::GameResourcesSeed seed;
    // A marker value: a refused file must leave the caller's seed as it was, not half filled.
    seed.data.statistics.games = 77;
    std::string error;
    EXPECT_FALSE(ServiceTemplates::ParseGameResources(spoilt.dump(), "file", BattleConfigLimits{}, seed, &error));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(seed.data.statistics.games, 77);  // untouched
  }
}

TEST_F(ServiceTemplatesTest, ARepeatedTagIsReportedWithBothPlacesAndTheFirstKept) {
  const char* text = R"({"labels":["Eng :","Rus :"],"categories":[
    {"name":"A","fields":[{"tag":"Victory","values":["Victory","Победа"]}]},
    {"name":"B","foldout":true,"fields":[{"tag":"Victory","values":["Win","Выигрыш"]}]}]})";
  LocalizatorData table;
  std::string error;
  std::vector<std::string> duplicates;
  // A repeated tag does not fail the parse. It is reported through duplicates, and error stays for
  // faults that refuse the file.
  ASSERT_TRUE(ServiceTemplates::ParseTexts(text, "texts.json", table, &error, &duplicates)) << error;
  ASSERT_EQ(duplicates.size(), 1u);
  EXPECT_EQ(duplicates[0],
            "texts.json: categories[1].fields[0].tag \"Victory\" is already the tag of categories[0].fields[0]; the "
            "first one's texts are used.");
  World world;
  // The component points at the local table, which is declared before world and so is destroyed
  // after it.
  auto* l = world.CreateObject("Localizator")->AddComponent<Localizator>();
  l->data = &table;
  l->languages = {{"English", 0}, {"Русский", 1}};
  Prefs::SetInt(Localizator::LANGUAGE_KEY, 1);
  // The answer settles two things: the stored key 1 picks the second value, and category A wins,
  // since B would have given "Выигрыш".
  EXPECT_EQ(Localizator::GetTextByTag("Victory"), "Победа");

  EXPECT_FALSE(ServiceTemplates::ParseTexts(R"({"labels":["Eng :"],"categories":[{"name":"A","fields":[{"tag":1,"values":[]}]}]})",
                                            "texts.json", table, &error));
  EXPECT_EQ(error, "texts.json: categories[0].fields[0].tag must be a string");
}

TEST_F(ServiceTemplatesTest, ALanguageForOneRunStoresNothing) {
  ServiceTemplates::Register(content::GameFolder());
  World world;
  std::string error;
  // Two languages give the indices 0 and 1, so 2 is the first one refused. The next lookup shows
  // that a refusal leaves English in use.
  EXPECT_FALSE(ServiceTemplates::UseLanguageForThisRun(2, &error));
  EXPECT_EQ(error, "--language takes one of: 0 English, 1 Русский");
  EXPECT_EQ(Localizator::GetTextByTag("Defeat"), "Defeat");
  ASSERT_TRUE(ServiceTemplates::UseLanguageForThisRun(1, &error));
  EXPECT_EQ(Localizator::GetTextByTag("Defeat"), "Поражение");
  EXPECT_TRUE(Localizator::GetTextByTag("HelixDescription").starts_with("Прежде всего"));
  // The choice changes the running Localizator without reaching the preferences, so the player's
  // stored language is not replaced.
  EXPECT_FALSE(Prefs::HasKey(Localizator::LANGUAGE_KEY));
}

class HandOverTest : public ServiceTemplatesTest {
 protected:
  // The scenes and the hand-over are set up before "Map" loads, and the scenario is looked up
  // after one frame. A test that wants a holder must create it before calling Run. The function
  // returns void because ASSERT_NE requires it.
  void Run() {
    RegisterScenes(world);
    InstallBattleHandOver();
    world.LoadSceneNow("Map");
    world.Frame();
    scenario = FindBattleScenario();
    ASSERT_NE(scenario, nullptr);
  }
  std::vector<std::pair<int, int>> Factions() const {
    std::vector<std::pair<int, int>> out;
    for (Faction* f : scenario->factions) out.emplace_back(f->id, f->resources());
    return out;
  }
  // nav and physics are built from world, so it has to be declared before them. It is then also
  // destroyed last.
  World world;
  Navigation nav{world};
  PhysicsScene physics{world};
  SinglePlayerScenario* scenario = nullptr;
};

TEST_F(HandOverTest, TheHoldersSetUpIsTheBattle) {
  auto* holder = world.CreateObject("GameResources")->AddComponent<GameResources>();
  holder->gameConfig.size = 0;
  holder->gameConfig.resources = 1000;
  // The amounts 444 and 333 differ from each other and from the general 1000, so the result shows
  // that each side's own amount is used.
  holder->gameConfig.player = {2, 444, {}};
  holder->gameConfig.enemies = {{3, 333, {}}};
  Run();
  EXPECT_FALSE(scenario->refused());
  // The enemies come first and the player last, so the player's faction is at index 1.
  EXPECT_EQ(Factions(), (std::vector<std::pair<int, int>>{{3, 333}, {2, 444}}));
  EXPECT_EQ(scenario->playerController->faction(), scenario->factions[1]);
  EXPECT_EQ(GameResources::Find(), holder);  // it came through the scene load
}

TEST_F(HandOverTest, WithoutAHolderTheDemonstrationRuns) {
  Run();
  EXPECT_EQ(Factions(), (std::vector<std::pair<int, int>>{{0, 300}, {1, 300}}));
  // With no holder both factions start with 300 and the player controls neither.
  EXPECT_EQ(scenario->playerController->faction(), nullptr);
}

}  // namespace
