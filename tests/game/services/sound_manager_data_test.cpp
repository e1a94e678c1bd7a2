// The sound service's authored set-up is read strictly: a wrong mixer or
// manager text is refused naming its source and the field, and nothing
// half-read escapes.
#include "game/services/SoundManagerData.h"

#include <gtest/gtest.h>

namespace {

// Feeds JSON texts to the mixer and manager parsers and checks both what they accept and how they
// refuse. The mixer is parsed first, because the manager's group and snapshot names are checked
// against it. One good text of each kind sets the baseline, and the refusal tests run through
// tables of texts that each break one rule. A refusal must give an error that starts with the
// source name and contains the expected fragment.
const char* kMixer = R"({"groups": ["Music", "Effects"], "snapshots": [
  {"name": "A", "gains": [{"group": "Music", "gain": 1}, {"group": "Effects", "gain": 0.5}]},
  {"name": "B", "gains": [{"group": "Effects", "gain": 1}, {"group": "Music", "gain": 0}]}]})";

// Returns a valid manager text, or the same text with the first occurrence of one fragment
// replaced. The fragment must be specific enough for its first match to be the intended one:
// "group": "Music" with its quotes matches the music entry and not soundsGroup or worldGroup.
std::string Manager(const std::string& replace = {}, const std::string& with = {}) {
  std::string text = R"({"audioSources": 4, "soundSnapshots": 2, "menuSnapshotTransitionTime": 2,
    "gameSnapshotTransitionTime": 3,
    "snapshots": {"menu": "A", "game": "B", "gamePause": "A", "battle": "B", "battlePause": "A"},
    "soundsGroup": "Effects", "worldGroup": "Effects", "worldMinDistance": 10, "worldMaxDistance": 100,
    "music": [{"clip": "m", "group": "Music"}],
    "clips": {"Select": "s", "Pointer": "a", "RallyPoint": "a", "GroupSelection": "a", "Attack": "a", "Error": "a",
      "BeaconActivation": "a", "StartResearch": "a", "EnemyDetected": "a", "OrderCompleted": "a",
      "UpgradeCompleted": "a", "Notification": "n"}})";
  if (!replace.empty()) {
    // If the good text changes and a fragment no longer occurs, this reports it, so a case cannot
    // quietly test an unmodified text. It is EXPECT because ASSERT returns without a value, which
    // a function returning a string cannot do.
    auto at = text.find(replace);
    EXPECT_NE(at, std::string::npos) << replace;
    if (at != std::string::npos) text.replace(at, replace.size(), with);
  }
  return text;
}

// The text is an owning string because Manager returns a temporary, which a plain pointer would
// outlive. The last member is a fragment to look for in the error, not the full message.
struct Case {
  const char* what;
  std::string text;
  const char* fault;
};

}  // namespace

TEST(SoundManagerData, AGoodMixerAndManagerRead) {
  std::string error;
  auto mixer = ParseMixer(kMixer, "mixer.json", &error);
  // Must stop the test on failure, since the mixer is dereferenced from here on.
  ASSERT_NE(mixer, nullptr) << error;
  ASSERT_EQ(mixer->groups().size(), 2u);
  // Gains are given by group name, in any order.
  EXPECT_EQ(mixer->FindSnapshot("B")->gains(), (std::vector<float>{0.0f, 1.0f}));
  SoundManagerData data;
  ASSERT_TRUE(ParseSoundManagerData(Manager(), "manager.json", *mixer, data, &error)) << error;
  EXPECT_EQ(data.audioSources, 4);
  // The good text gives "s" to Select and "n" to Notification, with "a" for the ten between.
  // Checking the size and both ends therefore shows that the list starts and finishes with the
  // right sounds.
  std::vector<std::string> clips = data.clips.InOrder();
  ASSERT_EQ(clips.size(), 12u);
  EXPECT_EQ(clips.front(), "s");
  EXPECT_EQ(clips.back(), "n");
}

TEST(SoundManagerData, AWrongMixerIsRefusedNamingTheSourceAndTheField) {
  // Positions in the expected paths count from 0, so the repeated gain is reported at
  // snapshots[0].gains[1], the second entry. The text that is not JSON has no field to name, so
  // only its source is expected.
  const Case cases[] = {
      {"gain above 1", R"({"groups": ["M"], "snapshots": [{"name": "A", "gains": [{"group": "M", "gain": 1.5}]}]})",
       "snapshots[0].gains[0].gain must be from 0 to 1"},
      {"a group left out", R"({"groups": ["M", "E"], "snapshots": [{"name": "A", "gains": [{"group": "M", "gain": 1}]}]})",
       "snapshots[0].gains gives E no gain"},
      {"a group given twice",
       R"({"groups": ["M"], "snapshots": [{"name": "A", "gains": [{"group": "M", "gain": 1}, {"group": "M", "gain": 0}]}]})",
       "snapshots[0].gains[1].group gives M a second gain"},
      {"an unknown group", R"({"groups": ["M"], "snapshots": [{"name": "A", "gains": [{"group": "X", "gain": 0}]}]})",
       "snapshots[0].gains[0].group is not a group"},
      {"a group named twice", R"({"groups": ["M", "M"], "snapshots": []})", "groups[1] names a group twice"},
      {"no groups", R"({"groups": [], "snapshots": []})", "groups must hold at least 1"},
      {"an unknown field", R"({"groups": ["M"], "snapshots": [], "volume": 1})", "volume is not a known field"},
      {"not JSON", "{", "mixer.json"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ParseMixer(c.text, "mixer.json", &error), nullptr) << c.what;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The error string is new in each pass, so no earlier message can satisfy it.
    EXPECT_EQ(error.rfind("mixer.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
  }
}

TEST(SoundManagerData, AWrongManagerIsRefusedNamingTheSourceAndTheField) {
  // A null error pointer is accepted here, as this mixer is only a prerequisite and its message is
  // not examined.
  auto mixer = ParseMixer(kMixer, "mixer.json", nullptr);
  ASSERT_NE(mixer, nullptr);
  // Renaming Notification to "Notice" and leaving it out must give the same error, so the missing
  // sound is reported rather than the unfamiliar name. "Z" and "Voices" are well-formed names that
  // fail only because the mixer has no such snapshot or group. The radius case puts 5 against a
  // near distance of 10.
  const Case cases[] = {
      {"an empty plain ring", Manager(R"("audioSources": 4)", R"("audioSources": 0)"), "audioSources must be from 1"},
      {"an empty world ring", Manager(R"("soundSnapshots": 2)", R"("soundSnapshots": 0)"), "soundSnapshots must be from 1"},
      {"a sound the manager lacks", Manager(R"("Notification": "n")", R"("Notice": "n")"), "clips.Notification is missing"},
      {"a sound left out", Manager(R"(, "Notification": "n")", ""), "clips.Notification is missing"},
      {"an unknown snapshot", Manager(R"("menu": "A")", R"("menu": "Z")"), "snapshots.menu is not a snapshot"},
      {"an unknown group", Manager(R"("group": "Music")", R"("group": "Voices")"), "music[0].group is not a group"},
      {"a clip outside the sounds folder", Manager(R"("Select": "s")", R"("Select": "../../etc/passwd")"),
       "clips.Select may hold only"},
      {"an empty clip name", Manager(R"("clip": "m")", R"("clip": "")"), "music[0].clip may hold only"},
      {"a far radius below the near one", Manager(R"("worldMaxDistance": 100)", R"("worldMaxDistance": 5)"),
       "worldMaxDistance must not be below"},
      {"a time of the wrong type", Manager(R"("gameSnapshotTransitionTime": 3)", R"("gameSnapshotTransitionTime": "3")"),
       "gameSnapshotTransitionTime must be a number"},
  };
  for (const Case& c : cases) {
    std::string error;
    // A new struct for each case, so its fields still hold their defaults when parsing begins.
    SoundManagerData d;
    EXPECT_FALSE(ParseSoundManagerData(c.text, "manager.json", *mixer, d, &error)) << c.what;
    EXPECT_EQ(error.rfind("manager.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    // Apart from the empty plain ring case, these texts give audioSources as 4. Finding 0 shows
    // that a value read before the refusal was not copied out to the caller.
    EXPECT_EQ(d.audioSources, 0) << "nothing half-read escapes: " << c.what;
  }
}
