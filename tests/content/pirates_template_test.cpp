// The pirates' settings file and the template made from it.
#include <gtest/gtest.h>

#include <string>

#include "ai/PiratesCommander.h"
#include "ai/PiratesDefenceModule.h"
#include "ai/PiratesEconomicModule.h"
#include "ai/PiratesHuntingModule.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/technology/BuildingTechnology.h"
#include "content/ai/PiratesTemplate.h"
#include "content/battle/FactionTemplates.h"
#include "content/content_paths.h"
#include "engine/core/world.h"

using namespace engine;
using Order = PiratesEconomicModule::BuildOrder;

namespace {

// The base text of the parser tests. With() edits it by searching for a quoted name, a colon and
// one space, so that spacing and the unnested layout have to stay as they are.
const char* GOOD = R"({"minerals": 60, "basedSupply": 1, "maxSupply": 4, "defaultIncome": 1,
  "buildOrders": ["Station", "Pirate"], "onlyAlliesMode": true, "defenceRange": 6.5})";

// Gives GOOD with the value of one field replaced by raw JSON text: With("maxSupply", "0") turns
// "maxSupply": 4 into "maxSupply": 0. The field has to be in GOOD, because the result of the
// search is used unchecked. The opening quote in the key keeps a name from matching the tail of a
// longer one.
std::string With(const std::string& field, const std::string& value) {
  std::string text = GOOD;
  const std::string key = "\"" + field + "\": ";
  size_t at = text.find(key) + key.size();
  // A value ends at the next comma or closing brace. The list of build orders has a comma of its
  // own, so its search starts at the closing bracket; otherwise only "Station" would be cut out
  // and the rest of the list left behind.
  size_t end = text.find_first_of(",}", field == "buildOrders" ? text.find(']', at) : at);
  return text.replace(at, end - at, value);
}

TEST(PiratesSettings, TheShippedFileReads) {
  std::string error;
  auto s = content::LoadPiratesSettings(content::Directory() / "ai" / "pirates.json", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_GE(s->basedSupply, 1);
  EXPECT_GE(s->maxSupply, 1);
  ASSERT_FALSE(s->orders.empty());
  EXPECT_EQ(s->orders.front(), Order::Station) << "the pirates raise a station before anything else";
}

TEST(PiratesSettings, EveryFieldReadsAsWritten) {
  std::string error;
  // The second argument is only a label here, since the text comes from memory; it is what the
  // messages in the refusal test begin with.
  auto s = content::ParsePiratesSettings(GOOD, "ai/pirates.json", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->minerals, 60);
  EXPECT_EQ(s->basedSupply, 1);
  EXPECT_EQ(s->maxSupply, 4);
  EXPECT_EQ(s->defaultIncome, 1);
  EXPECT_EQ(s->orders, (std::vector<Order>{Order::Station, Order::Pirate}));
  EXPECT_TRUE(s->onlyAlliesMode);
  // 6.5 has an exact binary form, so plain equality holds for the float.
  EXPECT_EQ(s->defenceRange, 6.5f);
}

TEST(PiratesSettings, ABadFileIsRefusedNamingTheFileAndTheField) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Each message is compared whole, so a change of wording in the parser has to be made here too.
  // The text holding only minerals lacks several fields, yet one message is expected, for
  // basedSupply. The unknown field "supply" is smuggled in through the value of minerals.
  const Case cases[] = {
      {With("maxSupply", "0"), "ai/pirates.json: maxSupply must be from 1 to 200"},
      {With("basedSupply", "0"), "ai/pirates.json: basedSupply must be from 1 to 200"},
      {With("minerals", "-1"), "ai/pirates.json: minerals must be from 0 to 9999"},
      {With("defaultIncome", "1.5"), "ai/pirates.json: defaultIncome must be a whole number"},
      {With("defenceRange", "0"), "ai/pirates.json: defenceRange must be above 0"},
      {With("defenceRange", "-2"), "ai/pirates.json: defenceRange must be above 0"},
      {With("buildOrders", "[\"Station\", \"Raid\"]"), "ai/pirates.json: buildOrders[1] must be \"Station\" or \"Pirate\""},
      {With("buildOrders", "[\"Station\", 1]"), "ai/pirates.json: buildOrders[1] must be a string"},
      {With("onlyAlliesMode", "1"), "ai/pirates.json: onlyAlliesMode must be true or false"},
      {R"({"minerals": 60})", "ai/pirates.json: basedSupply is missing"},
      {With("minerals", "60, \"supply\": 3"), "ai/pirates.json: supply is not a known field"},
      {"[]", "ai/pirates.json: the text must be a JSON object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(content::ParsePiratesSettings(c.text, "ai/pirates.json", &error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
  std::string error;
  EXPECT_FALSE(content::LoadPiratesSettings("/nonexistent/pirates.json", &error));
  // rfind with position 0 tests for a prefix: the message has to start with the path, and the
  // reason after it is left open.
  EXPECT_EQ(error.rfind("/nonexistent/pirates.json: ", 0), 0u) << error;
}

TEST(PiratesTemplate, ACommanderWithItsModulesAndAFactionReadyAsBuilt) {
  auto s = content::ParsePiratesSettings(GOOD, "test");
  ASSERT_TRUE(s);
  ASSERT_NE(content::PiratesFactionTemplate(), nullptr);
  const Template t = content::MakePiratesTemplate(*s, content::PiratesFactionTemplate());
  // Not named again below: the world is set up before the commander, whose Instantiate is not
  // handed one.
  World world;
  PiratesCommander* commander = PiratesCommander::Instantiate(t, nullptr);
  ASSERT_NE(commander, nullptr);
  EXPECT_EQ(commander->gameObject().name(), t.name);
  // Stops the test on a null module, because the lines below read through the pointers.
  ASSERT_TRUE(commander->economicModule && commander->huntingModule && commander->defenceModule);
  EXPECT_TRUE(commander->onlyAlliesMode);
  EXPECT_EQ(commander->economicModule->defaultIncome, 1);
  EXPECT_EQ(commander->economicModule->buildOrders, s->orders);
  EXPECT_EQ(commander->defenceModule->defenceRange, 6.5f);

  Faction* f = commander->faction();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->gameObject().name(), "Pirates");
  // The 60 is the minerals value of GOOD, now held by the faction as its resources; the two supply
  // limits below are carried over the same way.
  EXPECT_EQ(f->resources(), 60);
  EXPECT_EQ(f->basedSupply, 1);
  EXPECT_EQ(f->maxSupply, 4);
  EXPECT_FALSE(f->invader) << "the pirates take no control point";
  EXPECT_FALSE(f->ally());
  ASSERT_NE(f->constructor, nullptr);
  // The economic module refers to the station by index, so the index has to lead to the building
  // of that name in the faction's constructor. Reordering the buildings without changing the
  // constant would break this.
  ASSERT_NE(f->constructor->GetBuildingTechnology(PiratesEconomicModule::STATION_INDEX), nullptr);
  EXPECT_EQ(f->constructor->GetBuildingTechnology(PiratesEconomicModule::STATION_INDEX)->name, "Station");
  EXPECT_TRUE(f->constructor->HasDesign(PiratesEconomicModule::PLATFORM_INDEX, PiratesEconomicModule::WEAPON_INDEX));
  EXPECT_GT(f->constructor->GetMechInfo(0, 0).price, 0);
}

}  // namespace
