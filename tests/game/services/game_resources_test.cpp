// The progress holder with the preference store on disk: nothing stored is
// lost, whatever the stored text holds and whether or not the disk takes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/application.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/services/GameResources.h"

using namespace engine;
using engine::json::Json;
namespace fs = std::filesystem;

namespace {

// Runs the progress holder against a real preference file in a temporary folder. A test usually
// seeds the file with Store, opens it with StartRun, builds a holder, calls Load and then Save or
// an application event, in that order, because a run sees only what was on disk when the store was
// opened. Results are checked through OnDisk, which parses the file afresh instead of asking the
// open store, and through Logged, which searches the captured messages. The preference store, log
// sink and registered template live outside the fixture, so SetUp and TearDown must install and
// undo them as a pair.
class GameResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name give each test its own folder, so parallel runs do not
    // share a file. An id can come round again, hence the removal of leftovers below.
    dir = fs::temp_directory_path() / ("ironfield-progress-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    file = dir / "prefs.json";
    // The sink captures this fixture, so TearDown has to put the old one back before the fixture
    // is destroyed.
    old = Log::SetSink([this](Log::Level, const std::string& m) { messages.push_back(m); });
    initial.data.quickGame.points = 3;  // the template's first-launch record
    initial.data.customGame.size = 1;
    Resources::Add(&templ);
  }
  void TearDown() override {
    // The registered pointer refers to a member of this fixture and must not outlive it. One test
    // has already removed the template by this point, so removing an absent name has to be
    // harmless.
    Resources::Remove(GameResources::TEMPLATE_NAME);
    // Done before the folder is deleted, so that the store is no longer tied to a file inside it.
    Prefs::Store().Open({});  // back to an empty store in memory
    Log::SetSink(old);
    fs::remove_all(dir);
  }

  /// A run of the game: the store opened from the file.
  void StartRun() { ASSERT_TRUE(Prefs::Store().Open(file)); }
  // Puts the text in the file as a JSON string, so even a broken record sits inside a well-formed
  // preference file. The file is rewritten whole: keys from an earlier run are gone afterwards.
  // The temporary stream closes at the end of its statement, so the text is complete before
  // StartRun reads it.
  void Store(const std::string& text) {
    fs::create_directories(dir);
    Json j = Json::object();
    j[GameResources::DATA_KEY] = text;
    std::ofstream(file, std::ios::binary) << j.dump();
  }
  /// What a fresh run would find on disk.
  Json OnDisk() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // A missing file simply leaves the text empty. When the parse yields no value, a default Json
    // is returned in place of dereferencing nothing.
    auto j = json::Parse(s.str());
    return j ? *j : Json();
  }
  // Matches a fragment in messages of whatever level, counted from SetUp or from the last time the
  // list was cleared.
  bool Logged(const std::string& part) const {
    for (const std::string& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }

  struct Seed {
    GameResourcesData data;
  } initial;
  // The callback reads the seed record when it is called, so it sees the values SetUp assigns
  // after this member is constructed. Under these limits selectedFaction 1 and 2 load unchanged,
  // while 7 is mended to 0.
  Template templ{GameResources::TEMPLATE_NAME, [this](GameObject& root) {
                   auto* holder = root.AddComponent<GameResources>();
                   holder->data = initial.data;
                   holder->limits = {4, 3, 3, 3};
                 }};
  fs::path dir, file;
  std::vector<std::string> messages;
  Log::Sink old;
  World world;
};

// With nothing stored, Load returns false and leaves the template's record in place. Running
// frames writes nothing; the pause is what creates the file.
TEST_F(GameResourcesTest, FirstLaunchStartsFromTheTemplateAndWritesNothingUntilPaused) {
  StartRun();
  GameResources* holder = GameResources::Instantiate();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->gameObject().name(), "GameResources");
  EXPECT_EQ(GameResources::Find(), holder);
  EXPECT_FALSE(holder->hasSavedData());
  EXPECT_FALSE(holder->Load());
  EXPECT_EQ(holder->data.Save(), initial.data.Save());
  world.RunFrames(3);
  EXPECT_FALSE(fs::exists(file));

  Application::SetPaused(true);
  EXPECT_EQ(OnDisk()[GameResources::DATA_KEY], initial.data.Save());
  // The paused state belongs to the application, not to this fixture, so it is put back for the
  // tests that follow.
  Application::SetPaused(false);
}

TEST_F(GameResourcesTest, TheHolderOutlivesSceneLoadsAndTheRecordIsReadOnce) {
  world.RegisterScene("Main", [](World&) {});
  world.RegisterScene("Map", [](World&) {});
  world.LoadSceneNow("Main");
  GameResources* holder = GameResources::Instantiate();
  // This value is never saved, so rebuilding the holder from the template or reading the record
  // again during the scene loads would lose the 5.
  holder->data.statistics.games = 5;
  world.LoadSceneNow("Map");
  world.LoadSceneNow("Main");
  EXPECT_EQ(GameResources::Find(), holder);
  EXPECT_EQ(holder->data.statistics.games, 5);
}

TEST_F(GameResourcesTest, ARecordWrittenInOneRunIsReadInTheNext) {
  StartRun();
  {
    GameResources* holder = GameResources::Instantiate();
    holder->Load();
    holder->data.selectedFaction = 2;
    holder->data.quickGame.Vicroty();
    // There is no explicit Save in this run: the quit notification alone has to write the record.
    Application::NotifyQuitting();
    // The first holder is removed and a frame run before the second run starts, so the values
    // checked there come from the file. The template's 3 points plus one win give the 5 expected
    // below.
    holder->Remove();
    world.RunFrames(1);
  }
  StartRun();
  GameResources* next = GameResources::Instantiate();
  EXPECT_TRUE(next->Load());
  EXPECT_EQ(next->data.selectedFaction, 2);
  EXPECT_EQ(next->data.quickGame.points, 5);
  EXPECT_EQ(next->data.customGame.size, 1);
}

TEST_F(GameResourcesTest, ARecordedResultIsOnDiskWithNoPauseOrQuit) {
  StartRun();
  GameResources* holder = GameResources::Instantiate();
  holder->Load();
  // What the player's controller does at the end of a won quick game.
  holder->data.quickGame.Vicroty();
  holder->data.statistics.Update(true);
  ASSERT_TRUE(holder->Save());

  StartRun();  // as if the game had been killed right after
  // Parses the reopened store's text directly, without building a second holder, so no template
  // value can stand in for a stored one.
  auto stored = GameResourcesData::Load(Prefs::GetString(GameResources::DATA_KEY));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->quickGame.points, 5);
  EXPECT_EQ(stored->statistics.games, 1);
  EXPECT_EQ(stored->statistics.winsInRow, 1);
}

TEST_F(GameResourcesTest, AnUnreadableTextIsSetAsideReportedAndStillThereAfterTheNextSave) {
  // Cut off where the value of points should be. Although selectedFaction is complete, the record
  // must equal the template's afterwards, with nothing taken from the part that could be read.
  const std::string broken = R"({"selectedFaction":2,"quickGame":{"points":)";
  Store(broken);
  StartRun();
  GameResources* holder = GameResources::Instantiate();
  EXPECT_FALSE(holder->Load());
  EXPECT_EQ(holder->data.Save(), initial.data.Save());
  EXPECT_TRUE(Logged(GameResources::UNREADABLE_KEY));
  // Set aside on disk before anything else is written.
  EXPECT_EQ(OnDisk()[GameResources::UNREADABLE_KEY], broken);

  holder->data.tutorialCompleted = true;
  ASSERT_TRUE(holder->Save());
  Json disk = OnDisk();
  EXPECT_EQ(disk[GameResources::UNREADABLE_KEY], broken);
  EXPECT_EQ(disk[GameResources::DATA_KEY], holder->data.Save());

  // A second unreadable text, runs later, does not replace the first.
  Store("not json either");
  StartRun();
  // Store has just rewritten the file with the data key alone, so the first set-aside text is put
  // back by hand. With that key occupied, the new text has to go under the same name with ".2"
  // added.
  Prefs::SetString(GameResources::UNREADABLE_KEY, broken);
  GameResources* again = GameResources::Instantiate();
  EXPECT_FALSE(again->Load());
  EXPECT_EQ(Prefs::GetString(GameResources::UNREADABLE_KEY), broken);
  EXPECT_EQ(Prefs::GetString(std::string(GameResources::UNREADABLE_KEY) + ".2"), "not json either");
}

TEST_F(GameResourcesTest, AReadableTextWithAFaultyMemberKeepsTheRestAndACopyOfTheWhole) {
  // One member has the wrong type and one is unknown. Load still succeeds with faction 1 and 9
  // games, tutorialCompleted stays false, and the copy keeps the original text, including
  // "future".
  const std::string odd = R"({"selectedFaction":1,"tutorialCompleted":"yes","statistics":{"games":9},"future":[1]})";
  Store(odd);
  StartRun();
  GameResources* holder = GameResources::Instantiate();
  EXPECT_TRUE(holder->Load());
  EXPECT_EQ(holder->data.selectedFaction, 1);
  EXPECT_EQ(holder->data.statistics.games, 9);
  EXPECT_FALSE(holder->data.tutorialCompleted);
  EXPECT_EQ(Prefs::GetString(GameResources::UNREADABLE_KEY), odd);
  EXPECT_TRUE(Logged("tutorialCompleted"));
}

TEST_F(GameResourcesTest, OutOfRangeIndicesAreMendedOnLoadAndLogged) {
  GameResourcesData stored;
  stored.selectedFaction = 7;
  stored.statistics.wins = 4;
  // This text parses without trouble; only the index 7 is outside the limits. Mending changes the
  // record, so the original is kept under the unreadable key here too.
  Store(stored.Save());
  StartRun();
  GameResources* holder = GameResources::Instantiate();
  EXPECT_TRUE(holder->Load());
  EXPECT_EQ(holder->data.selectedFaction, 0);
  EXPECT_EQ(holder->data.statistics.wins, 4);
  EXPECT_TRUE(Logged("selectedFaction was 7"));
  EXPECT_EQ(Prefs::GetString(GameResources::UNREADABLE_KEY), stored.Save());  // the record as it was
}

TEST_F(GameResourcesTest, AFailedWriteIsLoggedNotPassedOffAsSavedAndWrittenAgainLater) {
  // A nested folder can be swapped for a plain file mid-run while the fixture's own folder stays.
  // The path must be changed before StartRun opens it.
  fs::create_directories(dir / "data");
  file = dir / "data" / "prefs.json";
  StartRun();
  GameResources* holder = GameResources::Instantiate();
  holder->Load();
  holder->data.statistics.Update(true);
  // Mid-run the data folder's place is taken by a file: nothing can be written under it.
  fs::remove_all(dir / "data");
  std::ofstream(dir / "data") << "x";
  // Drops earlier messages, so the one found below must come from the failing Save.
  messages.clear();
  EXPECT_FALSE(holder->Save());
  EXPECT_TRUE(Logged("Progress could not be saved"));

  // The disk comes back: the next save writes the record.
  fs::remove(dir / "data");
  fs::create_directories(dir / "data");
  // Update is not called again, so the single win on disk shows that the failed attempt left the
  // record in memory intact.
  EXPECT_TRUE(holder->Save());
  auto stored = GameResourcesData::Load(OnDisk()[GameResources::DATA_KEY].get<std::string>());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->statistics.wins, 1);
}

TEST_F(GameResourcesTest, AHolderThatNeverReadTheStoredRecordDoesNotWriteOverIt) {
  GameResourcesData stored;
  stored.statistics.games = 30;
  Store(stored.Save());
  StartRun();
  GameResources* holder = GameResources::Instantiate();
  // Load has not been called, so the holder contains template values rather than the stored 30
  // games. Both ways of writing, Save and the pause below, must leave the file alone.
  EXPECT_FALSE(holder->Save());
  Application::SetPaused(true);
  Application::SetPaused(false);
  EXPECT_EQ(OnDisk()[GameResources::DATA_KEY], stored.Save());
}

TEST_F(GameResourcesTest, WithoutATemplateTheHolderStartsFromTheBuiltInRecord) {
  Resources::Remove(GameResources::TEMPLATE_NAME);
  GameResources* holder = GameResources::Instantiate();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->data.Save(), GameResourcesData{}.Save());
  EXPECT_TRUE(Logged("No template"));
}

}  // namespace
