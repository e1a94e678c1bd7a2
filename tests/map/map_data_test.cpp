// The map record: its accessors, its stored form and the refusal of broken records.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "map/MapData.h"

namespace {
// The exact text Save must give for the record TwoByTwo builds, with no spaces and the members in
// this order. The last tile and zone entries belong to cell (1, 1).
const char* kTwoByTwo =
    R"({"size":2,"tiles":[3,3,3,1],"zones":[1,1,1,0],"mainAreas":[{"zone":1,"center":{"x":0,"y":0},)"
    R"("minerals":[{"x":1,"y":0}],"lifts":[]}],"expandAreas":[],"spots":[]})";

// Builds the record kTwoByTwo describes, so the two have to be changed together. Cell (1, 1) is
// given no zone and keeps the 0 of a new record.
MapData TwoByTwo() {
  MapData d(2);
  d.SetTile(0, 0, Map::HIGH_GROUND);
  d.SetTile(1, 0, Map::HIGH_GROUND);
  d.SetTile(0, 1, Map::HIGH_GROUND);
  d.SetTile(1, 1, Map::SAND);
  d.SetZone(0, 0, 1);
  d.SetZone(1, 0, 1);
  d.SetZone(0, 1, 1);
  Map::Area a;
  a.zone = 1;
  a.center = {0, 0};
  a.minerals.push_back({1, 0});
  d.mainAreas.push_back(a);
  return d;
}

// Silences the messages of records that are refused on purpose and puts the previous sink back at
// the end of the scope.
struct QuietLog {
  engine::Log::Sink previous = engine::Log::SetSink([](engine::Log::Level, const std::string&) {});
  ~QuietLog() { engine::Log::SetSink(previous); }
};
}  // namespace

TEST(MapData, NewRecordIsAllWaterInZoneZero) {
  MapData d(3);
  EXPECT_EQ(d.tiles, std::vector<int>(9, Map::WATER));
  EXPECT_EQ(d.zones, std::vector<int>(9, 0));
  EXPECT_TRUE(d.mainAreas.empty() && d.expandAreas.empty() && d.spots.empty());
}

// Comparing the text fixes member names, order and spacing, so a change to the stored form shows
// up here even if it still reads back.
TEST(MapData, StoredFormMatchesByteForByteAndReadsBack) {
  MapData d = TwoByTwo();
  EXPECT_EQ(d.Save(), kTwoByTwo);
  auto back = MapData::Load(kTwoByTwo);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Save(), kTwoByTwo);
  EXPECT_EQ(back->GetTile(1, 1), Map::SAND);
  // The two coordinates differ, so swapping x and y while loading would be caught.
  EXPECT_EQ(back->mainAreas[0].minerals[0], Map::Point(1, 0));
}

// The third argument is how far the tested square reaches from its middle cell: 1 around (3, 3)
// covers 2 to 4 on both axes and so takes in the sand at (4, 4).
TEST(MapData, NeighbourhoodTests) {
  MapData d(5);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) {
      d.SetTile(x, y, Map::LOW_GROUND);
      d.SetZone(x, y, 2);
    }
  d.SetTile(4, 4, Map::SAND);
  EXPECT_TRUE(d.CheckTilesAround(2, 2, 1, {Map::LOW_GROUND}));
  EXPECT_FALSE(d.CheckTilesAround(3, 3, 1, {Map::LOW_GROUND}));  // touches the sand
  EXPECT_TRUE(d.ContainsTilesAround(3, 3, 1, {Map::LOW_GROUND, Map::SAND}));
  // Every cell inside the map matches, but the square also needs column -1, and that alone makes
  // the answer false.
  EXPECT_FALSE(d.ContainsTileAround(0, 2, 1, Map::LOW_GROUND));  // leaves the map
  // Reach 2 around (2, 2) covers 0 to 4, exactly the whole map, so touching the edge is still
  // allowed.
  EXPECT_TRUE(d.CheckZonesAround(2, 2, 2, 2));
  EXPECT_FALSE(d.CheckZonesAround(2, 2, 2, 3));
  EXPECT_TRUE(d.CheckTile(4, 4, {Map::WATER, Map::SAND}));
  // Valid coordinates run from 0 to size - 1.
  EXPECT_FALSE(d.Contains(5, 0));
  EXPECT_FALSE(d.Contains(0, -1));
}

TEST(MapData, BrokenRecordsAreRefusedWithAReason) {
  QuietLog quiet;
  // Some records hold more than one fault, which ties down what gets reported. Size 100000 comes
  // with empty tiles, yet the size is named, not the entry count. The last record has both a
  // repeated zone 1 and a zone 2 that no area holds, and the repetition must be named. Zone 0
  // needs no area, as kTwoByTwo shows by loading.
  struct Case {
    const char* text;
    // A fragment of the message: enough to tell which check refused the record, leaving the rest
    // of the wording free.
    const char* reason;
  } cases[] = {
      {"{not json", "map record: is not JSON"},
      {"", "map record: is empty"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[0,0,0,0],"mainAreas":[],"expandAreas":[],"spots":[],"spot":[]})",
       "spot is not a known field"},
      {"[1,2]", "map record: the text must be a JSON object"},
      {R"({"tiles":[],"zones":[]})", "map record: size is missing"},
      {R"({"size":0,"tiles":[],"zones":[],"mainAreas":[],"expandAreas":[],"spots":[]})", "size must be from 1 to 1024"},
      {R"({"size":100000,"tiles":[],"zones":[],"mainAreas":[],"expandAreas":[],"spots":[]})", "size must be from 1 to 1024"},
      {R"({"size":2,"tiles":[1,1,1],"zones":[0,0,0,0],"mainAreas":[],"expandAreas":[],"spots":[]})",
       "tiles holds 3 entries, not size * size = 4"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[0,0,0,0,0],"mainAreas":[],"expandAreas":[],"spots":[]})",
       "zones holds 5 entries"},
      {R"({"size":2,"tiles":[1,1,"a",1],"zones":[0,0,0,0],"mainAreas":[],"expandAreas":[],"spots":[]})",
       "tiles[2] must be an integer"},
      {R"({"size":2,"tiles":[1,1,9,1],"zones":[0,0,0,0],"mainAreas":[],"expandAreas":[],"spots":[]})",
       "tiles[2] must be from 0 to 6"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[0,0,0,0],"expandAreas":[],"spots":[]})", "mainAreas is missing"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[0,0,0,0],"mainAreas":[],"expandAreas":[],"spots":[{"x":2,"y":0}]})",
       "spot [2x0] lies outside"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[0,0,0,0],"mainAreas":[{"zone":1,"center":{"x":0,"y":-1},)"
       R"("minerals":[],"lifts":[]}],"expandAreas":[],"spots":[]})",
       "centre [0x-1] outside"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[1,0,0,0],"mainAreas":[{"zone":1,"center":{"x":0,"y":0},)"
       R"("minerals":[{"x":0,"y":7}],"lifts":[]}],"expandAreas":[],"spots":[]})",
       "mineral cell [0x7] outside"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[1,0,0,0],"mainAreas":[{"zone":1,"center":{"x":0,"y":0},)"
       R"("minerals":[],"lifts":[{"x":0}]}],"expandAreas":[],"spots":[]})",
       "mainAreas[0].lifts[0].y is missing"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[1,0,0,2],"mainAreas":[{"zone":1,"center":{"x":0,"y":0},)"
       R"("minerals":[],"lifts":[]}],"expandAreas":[],"spots":[]})",
       "zone 2, which no area holds"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[1,0,0,-1],"mainAreas":[{"zone":1,"center":{"x":0,"y":0},)"
       R"("minerals":[],"lifts":[]}],"expandAreas":[],"spots":[]})",
       "zone -1"},
      {R"({"size":2,"tiles":[1,1,1,1],"zones":[1,0,0,2],"mainAreas":[{"zone":1,"center":{"x":0,"y":0},)"
       R"("minerals":[],"lifts":[]}],"expandAreas":[{"zone":1,"center":{"x":1,"y":1},"minerals":[],"lifts":[]}],)"
       R"("spots":[]})",
       "repeats the zone 1"},
  };
  for (const auto& c : cases) {
    // A new string for each record, so a reason left by an earlier one cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(MapData::Load(c.text, &error).has_value()) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n  said: " << error;
  }
}
