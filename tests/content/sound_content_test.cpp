// The authored sound data: the shipped mixer and sound manager read strictly,
// every sound file the game names exists in the build tree, and a wrong file is
// refused naming the file and the field.
#include "content/audio/SoundContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/content_paths.h"
#include "engine/core/log.h"
#include "game/SoundManager.h"

namespace fs = std::filesystem;
using namespace content::audio;

namespace {

// Gives each test an empty folder of its own for made-up files. The process id in the name keeps
// test processes running at the same time apart.
class SoundContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ironfield-sound-content-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, closed at the end of its statement, so the file is complete before
  // the path is returned. Writing the same name again replaces the old contents, which the loops
  // over bad files rely on.
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  fs::path dir;
};

// The smallest mixer that Manager() fits: its snapshots A and B and its groups Music and Effects
// are the names used there. Each snapshot gives a gain for both groups, as the loader requires.
const char* kMixer = R"({"groups": ["Music", "Effects"],
  "snapshots": [{"name": "A", "gains": {"Music": 1, "Effects": 0.5}},
                {"name": "B", "gains": {"Music": 0, "Effects": 1}}]})";

// Gives a valid sound manager file with the first occurrence of one piece of text replaced; an
// empty replace leaves it untouched. Text that is not found is recorded as a failure and the file
// stays valid. EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::string Manager(const std::string& replace, const std::string& with) {
  std::string text = R"({"audioSources": 4, "soundSnapshots": 2, "menuSnapshotTransitionTime": 2,
    "gameSnapshotTransitionTime": 3,
    "snapshots": {"menu": "A", "game": "B", "gamePause": "A", "battle": "B", "battlePause": "A"},
    "soundsGroup": "Effects", "worldGroup": "Effects", "worldMinDistance": 10, "worldMaxDistance": 100,
    "music": [{"clip": "m", "group": "Music"}],
    "clips": {"Select": "a", "Pointer": "a", "RallyPoint": "a", "GroupSelection": "a", "Attack": "a", "Error": "a",
      "BeaconActivation": "a", "StartResearch": "a", "EnemyDetected": "a", "OrderCompleted": "a",
      "UpgradeCompleted": "a", "Notification": "a"}})";
  if (!replace.empty()) {
    auto at = text.find(replace);
    EXPECT_NE(at, std::string::npos) << replace;
    if (at != std::string::npos) text.replace(at, replace.size(), with);
  }
  return text;
}

}  // namespace

TEST_F(SoundContentTest, TheShippedDataLoadsAndEverySoundItNamesWasMade) {
  std::string error;
  auto mixer = LoadMixer(content::Directory() / "audio" / "mixer.json", &error);
  ASSERT_NE(mixer, nullptr) << error;
  SoundManagerData data;
  // The mixer is loaded first and passed in, because the manager's file refers to snapshots and
  // groups by name and these are checked against it.
  ASSERT_TRUE(LoadSoundManagerData(content::Directory() / "audio" / "sound_manager.json", *mixer, data, &error)) << error;
  EXPECT_EQ(data.clips.size(), static_cast<size_t>(SoundManager::SOUND_COUNT));
  std::vector<std::string> names = data.clips;
  // Music is added to the interface sounds so that one loop checks the files of both. The data
  // holds bare names; the folder and the .wav ending are added at the check.
  for (const auto& m : data.music) names.push_back(m.clip);
  for (const auto& n : names) EXPECT_TRUE(fs::exists(SoundsDirectory() / (n + ".wav"))) << n;

  // The pause mixes silence the battle's effects and keep the interface.
  for (const std::string& name : {data.gamePause, data.battlePause}) {
    const engine::AudioMixerSnapshot* s = mixer->FindSnapshot(name);
    ASSERT_NE(s, nullptr);
    // A transition of zero length takes effect at once, so the gains can be read straight after it
    // without running the mixer.
    s->TransitionTo(0);
    EXPECT_EQ(mixer->FindGroup("Effects")->gain(), 0.0f) << name;
    EXPECT_EQ(mixer->FindGroup("Interface")->gain(), 1.0f) << name;
  }
  // Every effect's set is there, with its clips.
  for (const char* set : {"cannon", "gatling", "plasma", "laserBeam", "lightningBeam", "rocketFlight", "rocketImpact",
                          "explosionSmall", "explosionLarge", "droneMining", "repairDrone", "crateLanding",
                          "interfaceClick", "screenAppear"}) {
    const auto& clips = ClipSet(set);
    EXPECT_FALSE(clips.empty()) << set;
    // An entry may be null even when the set itself is not empty, since a clip whose file is
    // missing loads as null.
    for (const auto& c : clips) EXPECT_NE(c, nullptr) << set;
  }
  EXPECT_EQ(ClipSet("cannon").size(), 3u);
}

// The loaders are first given files they have to accept, then files with one thing wrong each. The
// valid mixer loaded here serves all the manager cases, so only the manager's text differs between
// them.
TEST_F(SoundContentTest, AWrongMixerOrManagerFileIsRefusedNamingTheFileAndTheField) {
  std::string error;
  auto mixer = LoadMixer(Write("mixer.json", kMixer), &error);
  ASSERT_NE(mixer, nullptr) << error;
  SoundManagerData data;
  ASSERT_TRUE(LoadSoundManagerData(Write("ok.json", Manager("", "")), *mixer, data, &error)) << error;
  EXPECT_EQ(data.audioSources, 4);

  struct Case {
    const char* what;
    std::string text;
    const char* field;
  };
  // The last text is not JSON at all, so no field can be named and the words "not JSON" are looked
  // for instead.
  const Case mixers[] = {
      {"gain above 1", R"({"groups": ["M"], "snapshots": [{"name": "A", "gains": {"M": 1.5}}]})", "snapshots[0].gains.M"},
      {"group left out", R"({"groups": ["M", "E"], "snapshots": [{"name": "A", "gains": {"M": 1}}]})", "snapshots[0].gains.E"},
      {"unknown group", R"({"groups": ["M"], "snapshots": [{"name": "A", "gains": {"M": 1, "X": 0}}]})", "snapshots[0].gains.X"},
      {"group twice", R"({"groups": ["M", "M"], "snapshots": []})", "groups[1]"},
      {"unknown field", R"({"groups": ["M"], "snapshots": [], "volume": 1})", "volume"},
      {"not JSON", "{", "not JSON"},
  };
  for (const Case& c : mixers) {
    // The string is shared between the cases; without clearing it, a message left by the case
    // before could satisfy the checks.
    error.clear();
    EXPECT_EQ(LoadMixer(Write("bad_mixer.json", c.text), &error), nullptr) << c.what;
    EXPECT_NE(error.find("bad_mixer.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
  }

  // Renaming Notification to Notice both adds an unknown sound and leaves a known one out; the
  // unknown one has to be named. The far radius of 5 is a valid number in itself and is refused
  // only because the near one is 10. A clip name may not lead out of the sounds folder.
  const Case managers[] = {
      {"empty plain ring", Manager(R"("audioSources": 4)", R"("audioSources": 0)"), "audioSources"},
      {"empty world ring", Manager(R"("soundSnapshots": 2)", R"("soundSnapshots": 0)"), "soundSnapshots"},
      {"a sound without a clip", Manager(R"("Notification": "a")", R"("Notice": "a")"), "clips.Notice"},
      {"a sound left out", Manager(R"(, "Notification": "a")", ""), "clips.Notification"},
      {"unknown snapshot", Manager(R"("menu": "A")", R"("menu": "Z")"), "snapshots.menu"},
      {"unknown group", Manager(R"("group": "Music")", R"("group": "Voices")"), "music[0].group"},
      {"a clip outside the sounds folder", Manager(R"("Select": "a")", R"("Select": "../../etc/passwd")"), "clips.Select"},
      {"far radius below the near one", Manager(R"("worldMaxDistance": 100)", R"("worldMaxDistance": 5)"), "worldMaxDistance"},
      {"a time of the wrong type", Manager(R"("gameSnapshotTransitionTime": 3)", R"("gameSnapshotTransitionTime": "3")"),
       "gameSnapshotTransitionTime"},
  };
  for (const Case& c : managers) {
    error.clear();
    // Made anew for each case so that the last check means something: in the case with the wrongly
    // typed time the file says 4 audio sources, yet the struct has to keep its 0. The loader may
    // fill its output only once the whole file has passed.
    SoundManagerData d;
    EXPECT_FALSE(LoadSoundManagerData(Write("bad_manager.json", c.text), *mixer, d, &error)) << c.what;
    EXPECT_NE(error.find("bad_manager.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(d.audioSources, 0) << "nothing half-read escapes";
  }
}

TEST_F(SoundContentTest, AMissingSoundFileIsReportedOnceAndStaysSilent) {
  std::vector<std::string> warnings;
  // Collects the log in a local vector by reference, so the old sink has to be put back before the
  // test ends.
  auto old = engine::Log::SetSink([&](engine::Log::Level, const std::string& m) { warnings.push_back(m); });
  EXPECT_EQ(Clip("no_such_sound"), nullptr);
  // The second request has to give null again without another warning, so a sound asked for often
  // does not flood the log.
  EXPECT_EQ(Clip("no_such_sound"), nullptr);
  // Restored before the assertion below, which can leave the test early.
  engine::Log::SetSink(old);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no_such_sound.wav"), std::string::npos) << warnings[0];
}
