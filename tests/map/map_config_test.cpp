// The authored map sets: the shipped file loads, and broken files name their fault.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content_paths.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "map/MapConfigLoader.h"

namespace {
// Drops log messages while it is in scope, since the tests below provoke errors on purpose. The
// destructor restores the earlier sink even when an ASSERT leaves the test early.
struct QuietLog {
  engine::Log::Sink previous = engine::Log::SetSink([](engine::Log::Level, const std::string&) {});
  ~QuietLog() { engine::Log::SetSink(previous); }
};

// Wraps one configuration in the smallest full document, one set with one entry, so a fault is
// reported under configs[0].
std::string OneSet(const MapConfig& c) {
  engine::json::Json j = {{"mapSets", {{{"name", "t"}, {"configs", {engine::json::ToValue(c)}}}}}};
  return j.dump();
}
}  // namespace

// Besides the participant counts, the sets must come in order of size.
TEST(MapConfigLoader, ShippedSetsSeatEveryParticipantCountInEverySize) {
  std::string error;
  auto manager = content::LoadMapSets(&error);
  ASSERT_TRUE(manager.has_value()) << error;
  ASSERT_EQ(manager->mapSets.size(), 3u);
  int previousSize = 0;
  for (const auto& set : manager->mapSets) {
    std::set<int> counts;
    for (const auto& c : set.configs) {
      // The bound is the size of the previous set's first configuration and moves on only after
      // the whole set, so configurations within one set may share a size.
      counts.insert(c.bases.count);
      EXPECT_GT(c.mapSize, previousSize) << set.name;
    }
    previousSize = set.configs.front().mapSize;
    for (int n = 2; n <= 4; ++n) EXPECT_TRUE(counts.count(n)) << set.name << " lacks " << n << " bases";
  }
}

TEST(MapConfigLoader, BrokenConfigurationsNameTheFileAndField) {
  QuietLog quiet;
  // Each edit breaks one rule of a default MapConfig, and ranges are missed by just one:
  // water.maxRange goes to minRange - 1, minerals.maxRange to mapBorder + 1.
  struct Case {
    void (*edit)(MapConfig&);
    const char* field;
  } cases[] = {
      {[](MapConfig& c) { c.bases.count = 0; }, "configs[0].bases.count must be at least 1"},
      {[](MapConfig& c) { c.bases.area = 0; }, "bases.area"},
      {[](MapConfig& c) { c.water.bridgeLength = 0; }, "water.bridgeLength"},
      {[](MapConfig& c) { c.water.maxRange = c.water.minRange - 1; }, "water.maxRange must be at least water.minRange"},
      {[](MapConfig& c) { c.minerals.maxRange = c.mapBorder + 1; }, "minerals.maxRange must be at most mapBorder"},
      {[](MapConfig& c) { c.minerals.rate = 2.0f; }, "minerals.rate"},
      {[](MapConfig& c) { c.mapBorder = c.mapSize; }, "mapBorder"},
      {[](MapConfig& c) { c.mapSize = 0; }, "mapSize"},
      {[](MapConfig& c) { c.spots.range = 0; }, "spots.range"},
      {[](MapConfig& c) { c.obstacles.smoothing = 5; }, "obstacles.smoothing"},
  };
  for (const auto& c : cases) {
    MapConfig config;
    c.edit(config);
    std::string error;
    EXPECT_FALSE(MapConfigLoader::Parse(OneSet(config), "maps.json", &error).has_value()) << c.field;
    // Searching backwards from position 0 can only match at the start, so the message has to begin
    // with the file name.
    EXPECT_EQ(error.rfind("maps.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST(MapConfigLoader, MissingOrMistypedMembersAreRefused) {
  QuietLog quiet;
  // Starts from a complete default value; each copy below then spoils a single member, so that
  // member alone explains the refusal.
  auto j = engine::json::ToValue(MapConfig{});
  auto noBridge = j;
  noBridge["water"].erase("bridgeLength");
  auto textCount = j;
  textCount["bases"]["count"] = "four";
  auto floatSize = j;
  // A number, but not a whole one: it must be refused, not cut down to 64.
  floatSize["mapSize"] = 64.5;
  // The reasons are fragments to be found in the message. The mapSet entry next to a good mapSets
  // shows that a misspelt name is refused, not ignored.
  struct Case {
    std::string text;
    const char* reason;
  } cases[] = {
      {"{", "not JSON"},
      {R"({"mapSets":[]})", "f.json: mapSets must hold at least 1"},
      {R"({"mapSets":[{"name":"x","configs":[]}]})", "f.json: mapSets[0].configs must hold at least 1"},
      {R"({"mapSets":[{"name":"x","configs":[)" + j.dump() + "]}],\"mapSet\":[]}", "f.json: mapSet is not a known field"},
      {engine::json::Json{{"mapSets", {{{"configs", {noBridge}}}}}}.dump(), "water.bridgeLength is missing"},
      {engine::json::Json{{"mapSets", {{{"configs", {textCount}}}}}}.dump(), "bases.count must be an integer"},
      {engine::json::Json{{"mapSets", {{{"configs", {floatSize}}}}}}.dump(), "mapSize must be a whole number"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(MapConfigLoader::Parse(c.text, "f.json", &error).has_value()) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  // A file that cannot be opened gives an empty result and a reason, the same way as bad content
  // does.
  EXPECT_FALSE(MapConfigLoader::Load("/nonexistent/maps.json", &error).has_value());
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}
