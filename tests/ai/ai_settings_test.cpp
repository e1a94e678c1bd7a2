// The bots' authored data: the level and module files load, and a file with a
// value the bots cannot play is refused with a message naming file and field;
// the effectiveness tables fit the authored technologies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "ai/AIAnalyser.h"
#include "ai/AISettings.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/TechnologySet.h"
#include "battle/technology/WeaponTechnology.h"
#include "content/ai/OpponentTemplate.h"
#include "content/battle/FactionTemplates.h"
#include "content/content_paths.h"
#include "engine/core/json.h"

using namespace engine;

namespace {

// A valid pair of levels that the refusal cases start from. Each minimum is at or below its
// maximum, so changing one member breaks one rule at a time.
const char* GOOD_LEVELS = R"({"levels":[
  {"name":"Easy","aps":{"min":1,"max":2},"incomeTax":{"min":0.2,"max":0.3},"accuracy":{"min":-0.3,"max":-0.1},"openingLevel":0},
  {"name":"Hard","aps":{"min":3,"max":5},"incomeTax":{"min":0,"max":0},"accuracy":{"min":0.1,"max":0.2},"openingLevel":2}]})";

TEST(AISettings, TheAuthoredFilesLoad) {
  std::string error;
  auto settings = AISettings::Load(content::Directory() / "ai", &error);
  // Has to be an assertion that stops the test, because the lines below dereference the result.
  ASSERT_TRUE(settings) << error;
  ASSERT_EQ(settings->levels.size(), 3u);  // Easy, Normal, Hard
  for (const AIController::Level& l : settings->levels) EXPECT_GE(l.aps.min, 1);
  EXPECT_GT(settings->modules.analyser.analyseRange, 0);
  EXPECT_EQ(content::DifficultyLevels(), 3);
  ASSERT_NE(content::OpponentTemplate(), nullptr);
}

TEST(AISettings, LevelsThatCannotBePlayedAreRefusedNamingTheField) {
  struct Case {
    const char* pointer;  // JSON pointer of the member changed
    json::Json value;
    const char* message;
  };
  // Values are chosen to trip only the rule named. For example, aps.max = 2 at level 1 is a legal
  // number by itself but lies below that level's min of 3, and incomeTax.min = 0.35 is within
  // range but above the max of 0.3.
  const Case cases[] = {
      {"/levels/0/aps/min", 0, "levels[0].aps.min must be at least 1"},
      {"/levels/1/aps/max", 2, "levels[1].aps.max must be at least aps.min"},
      {"/levels/0/aps/min", 1.5, "levels[0].aps.min must be a whole number"},
      {"/levels/0/incomeTax/max", 1, "levels[0].incomeTax.max must be from 0 to below 1"},
      {"/levels/1/incomeTax/min", -0.05, "levels[1].incomeTax.min must be from 0 to below 1"},
      {"/levels/0/incomeTax/min", 0.35, "levels[0].incomeTax.max must be at least incomeTax.min"},
      {"/levels/0/accuracy/min", -1.5, "levels[0].accuracy.min must be from -1 to 1"},
      {"/levels/1/accuracy/max", 0.05, "levels[1].accuracy.max must be at least accuracy.min"},
      {"/levels/1/openingLevel", 3, "levels[1].openingLevel must be from 0 to 2"},
      {"/levels/0/speed", 2, "levels[0].speed is not a known field"},
      {"/levels/1/aps", "fast", "levels[1].aps must be a JSON object"},
      {"/levels", json::Json::array(), "levels must hold at least 1 items"},
  };
  for (const Case& c : cases) {
    // Parsed anew for each case, so that one case's change does not carry over into the next.
    json::Json j = *json::Parse(GOOD_LEVELS);
    // Indexing by pointer also creates a member that is not there yet, which is how the unknown
    // field "speed" gets in.
    j[json::Json::json_pointer(c.pointer)] = c.value;
    std::string error;
    EXPECT_FALSE(AISettings::ParseLevels(j.dump(), "content/ai/levels.json", &error)) << c.pointer;
    EXPECT_EQ(error, std::string("content/ai/levels.json: ") + c.message);
  }
  json::Json missing = *json::Parse(GOOD_LEVELS);
  missing["levels"][0].erase("accuracy");
  std::string error;
  EXPECT_FALSE(AISettings::ParseLevels(missing.dump(), "levels.json", &error));
  EXPECT_EQ(error, "levels.json: levels[0].accuracy is missing");
  // Text that is cut off is no JSON at all. Only the file name at the start of the message is
  // pinned, since the rest is the parser's wording.
  EXPECT_FALSE(AISettings::ParseLevels("{\"levels\": [", "levels.json", &error));
  EXPECT_EQ(error.rfind("levels.json: ", 0), 0u) << error;
  // The unchanged text must load; otherwise the refusals above could stem from a flaw in the base
  // text instead of the changed member.
  EXPECT_TRUE(AISettings::ParseLevels(GOOD_LEVELS, "levels.json", &error)) << error;
}

// The valid base for the module cases. The squad sizes have a min below their max, so that a
// single change such as assaultSquadSize.max = 5 falls under the min of 6.
const char* GOOD_MODULES = R"({"analyser":{"delay":0.5,"analyseRange":12},
  "commander":{"scoutSquadSize":{"min":2,"max":4},"assaultSquadSize":{"min":6,"max":12},
               "rallyPointRange":10,"rallyPointArea":5,"state":0,"intensity":0.5},
  "squad":{"defaultVision":10,"defenceVision":14,"targetRange":4}})";

TEST(AISettings, ModuleSettingsAreChecked) {
  struct Case {
    const char* pointer;
    json::Json value;
    const char* message;  // empty: accepted
  };
  // The limits differ at zero: a delay of 0 is accepted, while ranges and visions must be above 0.
  // A whole unknown section is refused like an unknown field.
  const Case cases[] = {
      {"/analyser/delay", 0, ""},
      {"/analyser/delay", -1, "m.json: analyser.delay must be at least 0"},
      {"/analyser/analyseRange", 0, "m.json: analyser.analyseRange must be above 0"},
      {"/pilot", json::Json::object(), "m.json: pilot is not a known field"},
      {"/commander/scoutSquadSize/min", 0, "m.json: commander.scoutSquadSize.min must be at least 1"},
      {"/commander/assaultSquadSize/max", 5, "m.json: commander.assaultSquadSize.max must be at least assaultSquadSize.min"},
      {"/commander/rallyPointArea", 0, "m.json: commander.rallyPointArea must be at least 1"},
      {"/commander/state", 2, "m.json: commander.state must be from 0 to 1"},
      {"/commander/intensity", 1.5, "m.json: commander.intensity must be from 0 to 1"},
      {"/squad/defaultVision", 0, "m.json: squad.defaultVision must be above 0"},
      {"/squad/defenceVision", -2, "m.json: squad.defenceVision must be above 0"},
      {"/squad/targetRange", 0, "m.json: squad.targetRange must be above 0"},
  };
  for (const Case& c : cases) {
    json::Json j = *json::Parse(GOOD_MODULES);
    j[json::Json::json_pointer(c.pointer)] = c.value;
    std::string error;
    auto modules = AISettings::ParseModules(j.dump(), "m.json", &error);
    // An empty message marks an accepted case, so the one table serves both outcomes. The next
    // check then also demands that success leaves the error empty.
    EXPECT_EQ(modules.has_value(), *c.message == '\0') << c.pointer;
    EXPECT_EQ(error, c.message);
  }
  json::Json missing = *json::Parse(GOOD_MODULES);
  missing["analyser"].erase("analyseRange");
  std::string error;
  EXPECT_FALSE(AISettings::ParseModules(missing.dump(), "m.json", &error));
  EXPECT_EQ(error, "m.json: analyser.analyseRange is missing");
}

TEST(AISettings, AFolderWithABadFileIsRefusedNamingThatFile) {
  // The process id keeps test runs at the same time from sharing a folder.
  auto folder = std::filesystem::temp_directory_path() / ("ironfield-ai-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the file is completely written
  // before Load reads it.
  std::ofstream(folder / "levels.json") << GOOD_LEVELS;
  std::string error;
  // The files are added one at a time, so each failed load can only be about the one still absent,
  // and the error must name it.
  EXPECT_FALSE(AISettings::Load(folder, &error));  // no modules.json
  EXPECT_NE(error.find("modules.json"), std::string::npos) << error;
  std::ofstream(folder / "modules.json") << GOOD_MODULES;
  EXPECT_FALSE(AISettings::Load(folder, &error));  // no openings.json
  EXPECT_NE(error.find("openings.json"), std::string::npos) << error;
  std::ofstream(folder / "openings.json") << R"({"corporations":[{"corporation":"Ironclad","openings":[
    {"name":"o","level":0,"phases":[{"economic":1,"technology":0,"military":0,"commander":"Passive","condition":"Params","param":0}]}]}]})";
  EXPECT_TRUE(AISettings::Load(folder, &error)) << error;
  // Overwrites the good levels with an aps.min of 0 while the other two files stay valid, so the
  // refusal can only come from this one.
  std::ofstream(folder / "levels.json") << R"({"levels":[{"name":"x","aps":{"min":0,"max":1},"incomeTax":{"min":0,"max":0},"accuracy":{"min":0,"max":0},"openingLevel":0}]})";
  EXPECT_FALSE(AISettings::Load(folder, &error));
  // Load puts the full path in front of the message, where the parse functions use whatever name
  // they are given.
  EXPECT_EQ(error, (folder / "levels.json").string() + ": levels[0].aps.min must be at least 1");
  std::filesystem::remove_all(folder);
}

TEST(AISettings, TheTablesFitTheAuthoredTechnologies) {
  // The tables take platform 2 for the only aircraft and weapon 2 for the only anti-air weapon.
  const TechnologySet* set = content::Technologies();
  ASSERT_NE(set, nullptr);
  int platforms = 0, weapons = 0;
  for (const auto& t : set->technologies()) {
    if (auto* p = dynamic_cast<const PlatformTechnology*>(t.get())) {
      ++platforms;
      // The index selects a table entry, so one at or past the component count would read outside
      // the table.
      EXPECT_LT(p->index, AIData::MECH_COMPONENTS_COUNT) << p->name;
      // Comparing the two conditions checks both directions: platform 2 must be an aircraft, and
      // no other platform may be one.
      EXPECT_EQ(p->kind == Unit::Kind::Air, p->index == 2) << p->name;
    } else if (auto* w = dynamic_cast<const WeaponTechnology*>(t.get())) {
      ++weapons;
      EXPECT_LT(w->index, AIData::MECH_COMPONENTS_COUNT) << w->name;
      EXPECT_EQ(w->kind == WeaponKind::AntiAir, w->index == 2) << w->name;
    }
  }
  // Without at least one of each kind, the loop above would pass having checked nothing.
  EXPECT_GT(platforms, 0);
  EXPECT_GT(weapons, 0);
  // Anti-air rockets are the weapon that pays best against aircraft.
  for (size_t w : {0u, 1u, 3u})
    EXPECT_LT(AIAnalyser::weaponsEffectivityTable[w][2], AIAnalyser::weaponsEffectivityTable[2][2]);
  EXPECT_EQ(AIAnalyser::buildingsEffectivityTable[2], 0);  // rockets cannot hit buildings
}

}  // namespace
