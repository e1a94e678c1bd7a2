// The campaign's authored settings: the shipped file loads, and each fault the
// campaign cannot live with is refused naming the file and the field.
#include <gtest/gtest.h>

#include <functional>

#include "campaign/CampaignSettings.h"
#include "content/campaign/CampaignContent.h"
#include "engine/core/json_strict.h"

namespace {

using engine::json::Json;

// Checks the shipped campaign file and the refusal of damaged versions of it. Shipped reads the
// file and returns it as an editable tree; the fault test takes a fresh tree for each case, spoils
// one thing, turns it back into text and expects CampaignSettings::Parse to refuse it. The first
// test matters to the second: only if the unspoiled file is accepted does a refusal point to the
// spoiled field.
Json Shipped() {
  std::string text, why;
  EXPECT_TRUE(engine::json::ReadTextFile(content::CampaignFile(), CampaignSettings::MAX_FILE_BYTES, text, &why)) << why;
  return *engine::json::Parse(text);
}

TEST(CampaignSettings, TheShippedFileLoadsWithNamesEnoughAndABudgetPerCorporation) {
  CampaignSettings s;
  std::string error;
  ASSERT_TRUE(content::LoadCampaignSettings(s, &error)) << error;
  EXPECT_GE(s.generator.names.size(), 30u);
  // Compares order as well as content, while the names above need only reach a minimum of 30.
  EXPECT_EQ(s.generator.types, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s.domination.factionResourcesConfigs.size(), 4u);
}

// Pairs one edit of the shipped tree with the text the error must contain; the same text labels
// the case in a failure.
struct Case {
  const char* field;
  std::function<void(Json&)> spoil;
};

TEST(CampaignSettings, EachFaultIsRefusedNamingTheField) {
  // Besides values out of range, the cases cover a wrong type (mixRatioRate), a missing field
  // (range), an unknown one (bonus) and a list cut from four entries to three.
  const Case cases[] = {
      {"generator.sizesCurve[1].value", [](Json& j) { j["generator"]["sizesCurve"][1]["value"] = 1.5; }},
      {"generator.resourcesRatio", [](Json& j) { j["generator"]["resourcesRatio"] = 0; }},
      {"generator.types[2]", [](Json& j) { j["generator"]["types"][2] = 3; }},
      {"generator.sizes[0].size", [](Json& j) { j["generator"]["sizes"][0]["size"] = 3; }},
      {"generator.playerPlanetIndex", [](Json& j) { j["generator"]["playerPlanetIndex"] = 18; }},
      {"generator.width x height", [](Json& j) { j["generator"]["width"] = 1, j["generator"]["height"] = 3; }},
      {"generator.names", [](Json& j) { j["generator"]["names"] = Json::array(); }},
      {"generator.mixRatioRate", [](Json& j) { j["generator"]["mixRatioRate"] = "high"; }},
      {"generator.range", [](Json& j) { j["generator"].erase("range"); }},
      {"domination.factionResourcesConfigs", [](Json& j) { j["domination"]["factionResourcesConfigs"].erase(3); }},
      {"domination.enemyResearch", [](Json& j) { j["domination"]["enemyResearch"]["min"] = 50; }},
      {"domination.enemyResources.max", [](Json& j) { j["domination"]["enemyResources"]["max"] = 20000; }},
      {"domination.startResources", [](Json& j) { j["domination"]["startResources"] = 9000; }},
      {"domination.enemyProgressCurve", [](Json& j) { j["domination"]["enemyProgressCurve"] = Json::array(); }},
      {"domination.bonus", [](Json& j) { j["domination"]["bonus"] = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Read anew for each case, so that one case's damage cannot cause the refusal expected of the
    // next.
    Json j = Shipped();
    c.spoil(j);
    CampaignSettings s;
    s.generator.width = 99;  // untouched by a refusal
    std::string error;
    EXPECT_FALSE(CampaignSettings::Parse(j.dump(), "campaign/campaign.json", CampaignSettings::Limits{}, s, &error));
    // A find result of 0 means the message starts with the file name passed to Parse.
    EXPECT_EQ(error.rfind("campaign/campaign.json: ", 0), 0u) << error;
    // The field may stand anywhere in the message, so a longer path that begins with it also
    // passes.
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    EXPECT_EQ(s.generator.width, 99);
  }
}

}  // namespace
