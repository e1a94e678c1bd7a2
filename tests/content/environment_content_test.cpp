/*
 * Checks how environment settings are read and which templates are to be had for them. The shipped
 * file must load, and a small file kept here as text must parse with null or left-out parts
 * absent. The faulty files are that same text with one fragment swapped, so a change to its
 * wording or spacing has to be matched in the cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/content_paths.h"
#include "content/environment/EnvironmentContent.h"

namespace env = content::environment;

namespace {

// Valid as it stands: A shows a part set to null, and B has nothing but its name.
const char* kFile = R"({
  "crab": {"speed": 1, "activeRange": 4, "activeDistance": {"min": 1, "max": 2}, "sleepTime": {"min": 2, "max": 5},
           "dustSize": 0.4, "dustOffset": [0, 0.1, 0]},
  "settings": [
    {"name": "A", "creatures": {"area": 1, "minDistance": 4, "maxDistance": 6}, "geysers": null,
     "storms": {"area": 2, "minDistance": 20, "maxDistance": 30, "speed": 1, "activeRange": {"min": 1, "max": 4},
                "dust": [0.5, 0.5, 0.5, 0.5]}, "water": [0.01, 0.02]},
    {"name": "B"}
  ]
})";

// Only the first match is replaced, so a fragment must be long enough to single out the field
// meant.
std::string With(const std::string& from, const std::string& to) {
  std::string text = kFile;
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(EnvironmentContentTest, TheShippedFileReadsAndASettingCarriesOnlyWhatItNames) {
  ASSERT_TRUE(env::Authored()) << env::AuthoredError();
  EXPECT_EQ(env::Authored()->settings.size(), 3u);
  std::string error;
  auto file = env::Parse(kFile, "environment.json", &error);
  ASSERT_TRUE(file) << error;
  EXPECT_TRUE(file->settings[0].creatures && file->settings[0].storms && file->settings[0].water);
  EXPECT_FALSE(file->settings[0].geysers) << "null carries none";
  EXPECT_FALSE(file->settings[1].creatures || file->settings[1].geysers || file->settings[1].storms ||
               file->settings[1].water)
      << "left out carries none";
  // The shipped settings' templates: none beyond the list, none for a negative setting.
  EXPECT_EQ(env::GeyserTemplate(-1), nullptr);
  // With three shipped settings the indices run from 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(env::StormTemplate(3), nullptr);
}

// A range whose ends are swapped is blamed on its minimum. An unknown key such as crabs is refused
// even when null, though null is accepted for a known part.
TEST(EnvironmentContentTest, AFaultyFileIsRefusedNamingTheField) {
  struct Case {
    std::string text;
    std::string says;
  } cases[] = {
      {With("\"area\": 1", "\"area\": -1"), "settings[0].creatures.area"},
      {With("\"speed\": 1, \"activeRange\": 4", "\"speed\": 0, \"activeRange\": 4"), "crab.speed"},
      {With("\"minDistance\": 4, \"maxDistance\": 6", "\"minDistance\": 6, \"maxDistance\": 4"),
       "settings[0].creatures.minDistance"},
      {With("\"activeRange\": {\"min\": 1, \"max\": 4}", "\"activeRange\": {\"min\": 5, \"max\": 4}"),
       "settings[0].storms.activeRange.min"},
      {With("\"sleepTime\": {\"min\": 2, \"max\": 5}", "\"sleepTime\": {\"min\": 2, \"max\": 1}"), "crab.sleepTime.min"},
      {With("\"name\": \"B\"", "\"name\": \"B\", \"crabs\": null"), "crabs"},
      {With("\"water\": [0.01, 0.02]", "\"water\": [0.01]"), "settings[0].water"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(env::Parse(c.text, "environment.json", &error)) << c.says;
    EXPECT_NE(error.find("environment.json: "), std::string::npos) << error;
    // Only the file name and the field's path are fixed here; the rest of the message may be
    // reworded freely.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
