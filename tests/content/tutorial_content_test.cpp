// The tutorial's authored file: the shipped one is taken with its map and its
// five stages, and a broken one is refused naming the file and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "content/battle/TutorialContent.h"
#include "content/content_paths.h"
#include "engine/core/json.h"

namespace {

using content::TutorialSettings;

// Reads the whole file each time it is called. If it cannot be opened, the result is an empty
// string, which then fails in the parser.
std::string Shipped() {
  std::ifstream in(content::GameFolder() / "tutorial.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The building names a stage may refer to, handed to Parse by the caller. The shipped "Factory"
// has to be among them, and "Laser" must not be, or its case below would be accepted.
const std::vector<std::string> kBuildings{"Refinery", "Factory", "Depot"};

TEST(TutorialContentTest, TheShippedTutorialIsTakenWithItsMapAndStagesInOrder) {
  std::string error;
  const TutorialSettings* settings = content::Tutorial(&error);
  ASSERT_NE(settings, nullptr) << error;
  EXPECT_EQ(settings->map.Validate(), "");
  EXPECT_GE(settings->map.bases.count, 2) << "the player's base and a free point of the same kind";
  // Kinds are gathered into one list so that both the order and the number of stages are compared
  // in a single check.
  std::vector<std::string> kinds;
  for (const auto& s : settings->stages) kinds.push_back(s.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"building", "mech", "selection", "capture", "destroy"}));
  EXPECT_EQ(settings->stages[0].technology, "Factory");
  EXPECT_EQ(settings->stages[1].mechsCount, 3);
  // Four components; the case with a colour of three below is refused.
  EXPECT_EQ(settings->stages[4].color.size(), 4u);
}

TEST(TutorialContentTest, ABrokenTutorialIsRefusedNamingTheFileAndTheField) {
  // A case changes the parsed file in place, and message is the start of the expected error. Some
  // messages stop after the field, which leaves the rest of the wording free.
  struct Case {
    const char* what;
    std::function<void(engine::json::Json&)> change;
    std::string message;
  };
  // Stages are picked by index, so the cases depend on the shipped order: 0 building, 1 mech, 2
  // selection, 3 capture, 4 destroy. Moving a stage in the file means changing the indices here as
  // well.
  const Case cases[] = {
      {"no map", [](engine::json::Json& j) { j.erase("map"); }, "tutorial.json: map is missing"},
      {"a map the generator cannot use", [](engine::json::Json& j) { j["map"]["bases"]["count"] = 0; },
       "tutorial.json: map.bases.count"},
      {"an unknown kind", [](engine::json::Json& j) { j["stages"][2]["kind"] = "dance"; },
       "tutorial.json: stages[2].kind must be \"building\", \"mech\", \"selection\", \"capture\" or \"destroy\""},
      {"a building that is none", [](engine::json::Json& j) { j["stages"][0]["technology"] = "Laser"; },
       "tutorial.json: stages[0].technology \"Laser\" is not a building"},
      {"a stage without its text", [](engine::json::Json& j) { j["stages"][3].erase("description"); },
       "tutorial.json: stages[3].description is missing"},
      {"no mechs to build", [](engine::json::Json& j) { j["stages"][1]["mechsCount"] = 0; },
       "tutorial.json: stages[1].mechsCount"},
      {"a colour of three", [](engine::json::Json& j) { j["stages"][4]["color"] = {1, 0, 0}; },
       "tutorial.json: stages[4].color"},
      {"an unknown field", [](engine::json::Json& j) { j["pointer"]["glow"] = 1; }, "tutorial.json: pointer.glow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Parsed again for each case, so that a change does not carry over into the next one.
    engine::json::Json j = engine::json::Json::parse(Shipped());
    c.change(j);
    TutorialSettings read;
    std::string error;
    EXPECT_FALSE(TutorialSettings::Parse(j.dump(), read, "tutorial.json", kBuildings, &error));
    // True only when the error begins with the message; the same words further on would not count.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
  TutorialSettings read;
  std::string error;
  // The unchanged file passes with the same building list, so the refusals above come from the
  // changes and not from the list or the file.
  EXPECT_TRUE(TutorialSettings::Parse(Shipped(), read, "tutorial.json", kBuildings, &error)) << error;
}

}  // namespace
