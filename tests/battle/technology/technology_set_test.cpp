// The authored technologies: they load, they keep the invariants the battle relies
// on, and a wrong file is refused with the file and the field named.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/technology/TechnologySet.h"
#include "battle/battle_fixture.h"
#include "content/content_paths.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace {

using engine::json::Json;

// Opens the file in binary so the parser gets its bytes unchanged. A file that cannot be opened
// yields an empty string rather than a failure here; the loader then refuses it as empty, so a
// wrong folder shows up in the test that parses the text.
std::string Read(const char* file) {
  std::ifstream in(content::TechnologiesFolder() / file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The braces fill the members of Texts by position, so this order has to follow their declaration:
// technologies, upgrades, trees, factions. All four are strings, so a swap would still compile and
// each text would be parsed as the wrong file.
TechnologyLoader::Texts AuthoredTexts() {
  return {Read("technologies.json"), Read("upgrades.json"), Read("trees.json"), Read("factions.json")};
}

// Takes the test hooks from gtest and the battle helpers, such as MakeFaction, from the shared
// fixture.
class TechnologySetTest : public ::testing::Test, public BattleFixture {};

// Loads the real content through the game's own entry point and pins the layout that other code
// indexes into by number.
TEST_F(TechnologySetTest, AuthoredDataLoadsWithTheBuildingsIndexedByType) {
  std::string error;
  auto set = content::LoadTechnologies(&error);
  ASSERT_NE(set, nullptr) << error;

  // The position of a name is the index its building must carry: Refinery is 0, Turret 6 and
  // LaserLab 10. Adding or moving a building type means changing this list and the counts of 11
  // below.
  const char* types[] = {"Refinery", "Factory", "Depot",   "Armory",    "TracksLab", "CannonLab",
                         "Turret",   "Airport", "MechLab", "RocketLab", "LaserLab"};
  // An ASSERT, because the code below indexes the factions up to 4 and would read past the end of
  // a shorter list.
  ASSERT_EQ(set->factions().size(), 5u);
  // The eleven-building layout holds for factions 0 to 3. The fifth has a list of its own, which
  // starts with a Station, and is checked separately after the loop.
  for (size_t f = 0; f < 4; ++f) {
    const auto& faction = set->factions()[f];
    ASSERT_EQ(faction.buildings.size(), 11u) << faction.name;
    for (int type = 0; type < 11; ++type) {
      EXPECT_EQ(faction.buildings[static_cast<size_t>(type)]->name, types[type]);
      EXPECT_EQ(faction.buildings[static_cast<size_t>(type)]->index, type);
    }
    // The cast yields null unless the object in slot 6 really is a turret technology, so this
    // catches a plain building that merely bears the right name and index.
    EXPECT_NE(dynamic_cast<const TurretTechnology*>(faction.buildings[6]), nullptr);
    // The same limit of nine that the loader enforces when a faction takes a table as its armour
    // line.
    EXPECT_LE(faction.armor->levels.size(), 9u);
    ASSERT_EQ(faction.tree->platforms.size(), 4u);
    ASSERT_EQ(faction.tree->weapons.size(), 4u);
  }
  EXPECT_EQ(set->factions()[4].name, "Pirates");
  // Uses at() so that an empty building list throws, which gtest reports as a failure, instead of
  // reading out of range.
  EXPECT_EQ(set->factions()[4].buildings.at(0)->name, "Station");
  EXPECT_EQ(set->Find<TurretTechnology>("Turret")->kind, WeaponKind::Universal);
  EXPECT_EQ(set->Find<BuildingTechnology>("Wheels"), nullptr);  // a platform, not a building
  EXPECT_EQ(set->Find("Nothing"), nullptr);
}

// Checks relations between the authored parts, such as cheaper, tougher or stronger, more than
// exact figures, so balance can be tuned freely as long as each part keeps its role.
TEST_F(TechnologySetTest, AuthoredPartsHaveTheirRoles) {
  auto set = content::LoadTechnologies();
  ASSERT_NE(set, nullptr);
  const TechnologyTree* tree = set->factions()[0].tree;
  // The static_cast relies on the loader, which refuses a tree whose platform node names something
  // other than a platform. The refusal cases below cover that with "Gatling" in a platform slot.
  auto platform = [&](int i) { return static_cast<const PlatformTechnology*>(tree->platforms[size_t(i)].technology); };
  auto weapon = [&](int i) { return static_cast<const WeaponTechnology*>(tree->weapons[size_t(i)].technology); };

  // The defaults are free and the cheapest; only platform 2 flies; legs are the toughest.
  EXPECT_EQ(platform(0)->points, 0);
  EXPECT_EQ(weapon(0)->points, 0);
  // Compares the default part in slot 0 with each of the other three, but not those three with one
  // another. They must cost more minerals and need points above 0, since 0 points marks a free
  // part.
  for (int i = 1; i < 4; ++i) {
    EXPECT_LT(platform(0)->price, platform(i)->price);
    EXPECT_LT(weapon(0)->price, weapon(i)->price);
    EXPECT_GT(platform(i)->points, 0);
    EXPECT_GT(weapon(i)->points, 0);
  }
  for (int i = 0; i < 3; ++i) EXPECT_LT(platform(i)->health, platform(3)->health);
  EXPECT_EQ(platform(2)->kind, Unit::Kind::Air);
  for (int i : {0, 1, 3}) EXPECT_EQ(platform(i)->kind, Unit::Kind::Ground);
  EXPECT_EQ(weapon(0)->kind, WeaponKind::Universal);
  EXPECT_EQ(weapon(1)->kind, WeaponKind::AntiGround);
  EXPECT_EQ(weapon(2)->kind, WeaponKind::AntiAir);  // the only answer to aircraft besides the gun and turret
  EXPECT_EQ(weapon(3)->kind, WeaponKind::AntiGround);
  // Weapons 1 and 3 share the AntiGround kind, so damage is what has to set them apart.
  EXPECT_GT(weapon(3)->damage, weapon(1)->damage);

  // The first design fits the starting minerals and the supply without depots many times over.
  EXPECT_LE(platform(0)->price + weapon(0)->price, 100);
  EXPECT_EQ(platform(0)->supply, 1);

  // The labs are what the advanced parts need.
  EXPECT_EQ(platform(1)->requirements.back()->name, "TracksLab");
  // back() reads just the last requirement, so a lab must stay last in the part's authored list;
  // buildings before it are not checked here. Platforms and weapons 1 to 3 need at least one
  // requirement, as back() on an empty vector is undefined.
  EXPECT_EQ(platform(2)->requirements.back()->name, "Airport");
  EXPECT_EQ(platform(3)->requirements.back()->name, "MechLab");
  EXPECT_EQ(weapon(1)->requirements.back()->name, "CannonLab");
  EXPECT_EQ(weapon(2)->requirements.back()->name, "RocketLab");
  EXPECT_EQ(weapon(3)->requirements.back()->name, "LaserLab");
}

TEST_F(TechnologySetTest, EachCorporationHasItsOwnUpgradesAndAQuickGameGivesThemAll) {
  auto set = content::LoadTechnologies();
  ASSERT_NE(set, nullptr);
  // One list of technology names per corporation, in tree order. The vectors are compared element
  // by element, so two trees with the same names in a different order would also count as
  // different.
  std::vector<std::vector<std::string>> lists;
  for (size_t f = 0; f < 4; ++f) lists.push_back(set->factions()[f].tree->GetTechnologies());
  // Starting b at a + 1 compares each pair once: 0-1, 0-2, 0-3, 1-2, 1-3 and 2-3.
  for (size_t a = 0; a < 4; ++a)
    for (size_t b = a + 1; b < 4; ++b) EXPECT_NE(lists[a], lists[b]) << a << " and " << b;

  // Everything named: each sub-technology of the tree counts for the faction's parts.
  const auto& ironclad = set->factions()[0];
  Faction* f = MakeFaction("Ironclad");
  // Feeding the tree's complete name list back into it asks for all its nodes and sub-technologies
  // at once, which is the state of a quick game. The parts' figures below are then computed from
  // this list.
  f->availableTechnologies = ironclad.tree->GetAvailableTechnologies(lists[0]);
  const auto* legs = set->Find<PlatformTechnology>("Legs");
  EXPECT_GT(legs->GetPlatformParams(f).health, legs->health);
  const auto* laser = set->Find<WeaponTechnology>("Laser");
  EXPECT_EQ(laser->GetWeaponParams(f).damage, laser->damage);  // Ironclad builds armour, not firepower
  // Labs are not tree nodes that a player names; they get into the list because the parts that
  // need them are available. The search compares pointers, so the set and the tree must share one
  // object per technology.
  for (const char* lab : {"TracksLab", "Airport", "MechLab", "CannonLab", "RocketLab", "LaserLab", "Turret"})
    EXPECT_NE(std::find(f->availableTechnologies.begin(), f->availableTechnologies.end(), set->Find(lab)),
              f->availableTechnologies.end())
        << lab;

  // The upgrade lines come ready for the faction's manager.
  auto lines = ironclad.UpgradeLines();
  // The order is fixed: damage at 0, armour at 1. A line that has not been upgraded yet quotes the
  // price of its first level.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].type, FactionUpgradeManager::Upgrade::Type::Armor);
  EXPECT_EQ(lines[1].data, ironclad.armor);
  EXPECT_EQ(lines[0].price(), ironclad.damage->levels[0].price);
}

/// Edits one file of the authored set.
struct Break {
  const char* file;
  // Changes the parsed document in place, so a case can overwrite, erase or append a field without
  // touching the text itself.
  std::function<void(Json&)> edit;
  // The whole error text, compared for equality. Rewording a message in the loader means changing
  // it here too.
  const char* message;
};

// Each case breaks one thing in otherwise valid data, so the error can come from that edit alone.
// Besides field checks, the cases cover links between files, such as a faction that lacks a
// building its tree needs.
TEST_F(TechnologySetTest, AWrongFileIsRefusedNamingTheFileAndTheField) {
  // Paths in the messages count from zero: tables[1].levels[2] is the third level of the second
  // table. Names are case-sensitive, so "Mechlab" does not find "MechLab", and a requirement must
  // be listed before the part that refers to it. Some errors are reported where they take effect
  // rather than where the edit was made: an upgrade with health -500 is blamed on platforms[0],
  // whose total it drags down to nothing.
  const Break cases[] = {
      {"upgrades.json", [](Json& j) { j["tables"][1]["levels"][2]["time"] = 0; },
       "upgrades.json: tables[1].levels[2].time must be above 0"},
      {"upgrades.json", [](Json& j) { j["tables"][0]["levels"] = Json::array(); },
       "upgrades.json: tables[0].levels must not be empty"},
      {"technologies.json", [](Json& j) { j["buildings"][3]["time"] = -5; },
       "technologies.json: buildings[3].time must be above 0"},
      {"technologies.json", [](Json& j) { j["platforms"][0]["time"] = 0.0; },
       "technologies.json: platforms[0].time must be above 0"},
      {"technologies.json", [](Json& j) { j["platforms"][1]["health"] = 0; },
       "technologies.json: platforms[1].health must be above 0"},
      {"technologies.json", [](Json& j) { j["weapons"][2].erase("damage"); },
       "technologies.json: weapons[2].damage is missing"},
      {"technologies.json", [](Json& j) { j["weapons"][0]["range"] = "far"; },
       "technologies.json: weapons[0].range must be a number"},
      {"technologies.json", [](Json& j) { j["weapons"][1]["kind"] = "AntiSea"; },
       "technologies.json: weapons[1].kind must be one of Universal, AntiGround, AntiAir"},
      {"technologies.json", [](Json& j) { j["platforms"][2]["kind"] = 1; },
       "technologies.json: platforms[2].kind must be a string"},
      {"technologies.json", [](Json& j) { j["platforms"][2]["kind"] = "Sea"; },
       "technologies.json: platforms[2].kind must be one of Ground, Air"},
      {"technologies.json", [](Json& j) { j["platforms"][2]["helth"] = 100; },
       "technologies.json: platforms[2].helth is not a known field"},
      {"technologies.json", [](Json& j) { j["buildings"][0]["price"] = 1000000000000; },
       "technologies.json: buildings[0].price must be at most 2147483647"},
      {"technologies.json", [](Json& j) { j["weapons"][0]["damage"] = 1e30; },
       "technologies.json: weapons[0].damage must be at most 1000000000"},
      {"technologies.json", [](Json& j) { j["weapons"][0]["groundRequirement"] = 3; },
       "technologies.json: weapons[0].groundRequirement must be a string"},
      {"factions.json", [](Json& j) { j["factions"] = Json::array(); },
       "factions.json: factions must hold at least 1 items"},
      {"technologies.json", [](Json& j) { j["upgrades"][0]["health"] = -500; },
       "technologies.json: platforms[0].upgrades take all of the platform's health"},
      {"technologies.json", [](Json& j) { j["platforms"][3]["requirements"][1] = "Mechlab"; },
       "technologies.json: platforms[3].requirements[1] names no technology listed before it: \"Mechlab\""},
      {"technologies.json", [](Json& j) { j["weapons"][3]["airRequirement"] = "Laser"; },
       "technologies.json: weapons[3].airRequirement names no technology listed before it: \"Laser\""},
      {"technologies.json", [](Json& j) { j["weapons"][1]["upgrades"][0] = "Wheels"; },
       "technologies.json: weapons[1].upgrades[0] \"Wheels\" is not an upgrade technology"},
      {"technologies.json", [](Json& j) { j["turrets"][0]["name"] = "Depot"; },
       "technologies.json: turrets[0].name repeats \"Depot\""},
      {"technologies.json", [](Json& j) { j["buildings"][0]["price"] = 1.5; },
       "technologies.json: buildings[0].price must be a whole number"},
      {"technologies.json", [](Json& j) { j["buildings"][0]["price"] = -1; },
       "technologies.json: buildings[0].price must be at least 0"},
      {"technologies.json", [](Json& j) { j = Json::array(); }, "technologies.json: the text must be a JSON object"},
      {"trees.json", [](Json& j) { j["trees"][0]["weapons"][0]["technology"] = "Cannon"; },
       "trees.json: trees[0].weapons[0].technology is \"Cannon\" of index 1, not 0"},
      {"trees.json", [](Json& j) { j["trees"][1]["platforms"][0]["technology"] = "Gatling"; },
       "trees.json: trees[1].platforms[0].technology \"Gatling\" is not a platform technology"},
      {"trees.json", [](Json& j) { j["trees"][0]["platforms"][1]["subtechnologies"] = {"LegsPlating"}; },
       "trees.json: trees[0].platforms[1].subtechnologies[0] \"LegsPlating\" is not an upgrade of \"Tracks\""},
      {"trees.json", [](Json& j) { j["trees"][2]["defaultTechnologies"].push_back("Wheels"); },
       "trees.json: trees[2].platforms[0].technology lists \"Wheels\" a second time in the tree"},
      {"factions.json", [](Json& j) { j["factions"][0]["armor"] = "Nothing"; },
       "factions.json: factions[0].armor names no upgrade table: \"Nothing\""},
      {"factions.json", [](Json& j) { j["factions"][1]["buildings"][6] = "Airport"; },
       "factions.json: factions[1].buildings[6] is \"Airport\" of index 7, not 6"},
      {"factions.json", [](Json& j) { j["factions"][2]["buildings"].erase(10); },
       "factions.json: factions[2].buildings lack \"LaserLab\", which \"Laser\" of its tree needs"},
      {"trees.json", [](Json& j) { j["trees"][3]["supports"][0]["technology"] = "Bunker"; },
       "trees.json: trees[3].supports[0].technology names no technology: \"Bunker\""},
      {"factions.json", [](Json& j) { j["factions"][3]["tree"] = "IronTree"; },
       "factions.json: factions[3].tree names no tree: \"IronTree\""},
  };
  // Read once and copied for each case, so one edit never carries over into the next.
  const TechnologyLoader::Texts authored = AuthoredTexts();
  std::vector<std::string> logged;
  // The sink writes into a local vector by reference, so the previous one must be back in place
  // before this function ends. The loop therefore uses EXPECT, which carries on after a failure,
  // and not ASSERT, which would return with this sink still installed.
  auto previous = engine::Log::SetSink([&](engine::Log::Level, const std::string& line) { logged.push_back(line); });
  for (const Break& c : cases) {
    TechnologyLoader::Texts texts = authored;
    // Picks the text that the case edits. Factions is the fallback, so a misspelt file name in the
    // table would silently edit that text.
    std::string* text = std::string(c.file) == "technologies.json" ? &texts.technologies
                        : std::string(c.file) == "upgrades.json"   ? &texts.upgrades
                        : std::string(c.file) == "trees.json"      ? &texts.trees
                                                                   : &texts.factions;
    // Parsing, editing and dumping keeps the syntax valid, so these cases reach the checks on
    // content. Broken syntax has its own test below.
    Json j = Json::parse(*text);
    c.edit(j);
    *text = j.dump();
    // Fresh for each case, so a message left by an earlier one cannot satisfy the comparison.
    std::string error;
    EXPECT_EQ(TechnologyLoader::Parse(texts, &error), nullptr) << c.message;
    EXPECT_EQ(error, c.message);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(logged.empty()) << logged.front();  // the caller tells it, once
  }
  engine::Log::SetSink(previous);
}

// The limit belongs to the use of a table as armour, not to the table: the error names
// factions.json although the extra levels were added in upgrades.json.
TEST_F(TechnologySetTest, TheArmorLineMayNotPassNineLevels) {
  TechnologyLoader::Texts texts = AuthoredTexts();
  Json j = Json::parse(texts.upgrades);
  // A reference into j, so the changes below show up in the next dump. The authored line has at
  // most nine levels, as the first test checks, so the loop stops at exactly ten, one too many.
  Json& levels = j["tables"][5]["levels"];  // ArmorLine5, Ironclad's
  while (levels.size() < 10) levels.push_back({{"price", 300}, {"time", 90}});
  texts.upgrades = j.dump();
  std::string error;
  EXPECT_EQ(TechnologyLoader::Parse(texts, &error), nullptr);
  EXPECT_EQ(error, "factions.json: factions[0].armor must have at most 9 levels");

  // Nine armour levels are fine, and so is a long damage line.
  levels.erase(9);
  // Table 0 grows to twelve levels and must still be accepted, which shows that the limit of nine
  // is not applied to a damage line.
  Json& damage = j["tables"][0]["levels"];
  while (damage.size() < 12) damage.push_back({{"price", 300}, {"time", 90}});
  // The text is a snapshot of j, so it has to be dumped again after the edits; otherwise the
  // ten-level version would be parsed a second time.
  texts.upgrades = j.dump();
  EXPECT_NE(TechnologyLoader::Parse(texts, &error), nullptr) << error;
}

// Covers the refusals that come before any field is looked at. One error string serves all three
// attempts, and the exact comparisons show that a new message replaces the old one instead of
// being appended.
TEST_F(TechnologySetTest, TextThatIsNotJsonAndAMissingFolderAreRefused) {
  TechnologyLoader::Texts texts = AuthoredTexts();
  // The text breaks off after 11 bytes, inside the array, so the parser reports the end of input
  // at byte 12.
  texts.trees = "{\"trees\": [";
  std::string error;
  EXPECT_EQ(TechnologyLoader::Parse(texts, &error), nullptr);
  // rfind with position 0 tests for a prefix. Just the prefix and the byte position are pinned,
  // because the words between them come from the JSON library.
  EXPECT_EQ(error.rfind("trees.json: is not JSON: ", 0), 0u) << error;
  EXPECT_NE(error.find("byte 12"), std::string::npos) << error;
  texts = AuthoredTexts();
  texts.upgrades.clear();
  EXPECT_EQ(TechnologyLoader::Parse(texts, &error), nullptr);
  EXPECT_EQ(error, "upgrades.json: is empty");
  // The message holds the full path of technologies.json, so that is the file whose absence gets
  // reported when the whole folder is missing.
  EXPECT_EQ(TechnologyLoader::Load("/nonexistent/technologies", &error), nullptr);
  EXPECT_EQ(error, "/nonexistent/technologies/technologies.json: cannot be read (it does not exist or is out of reach)");
}

}  // namespace
