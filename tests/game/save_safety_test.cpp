// Saving that no crash can lose: a game killed at any moment of a save starts
// again with the last save it finished or the one it was writing, and a disk
// that is full, read-only or holds a folder where the file was keeps what is
// stored, with a message that says what happened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/services/GameResources.h"

namespace fs = std::filesystem;
using engine::json::Json;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A scratch folder named for the test, set as XDG_DATA_HOME while the test runs
/// (the player's own data is never reached), and removed afterwards.
class SaveSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ironfield-save-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* was = std::getenv("XDG_DATA_HOME");
    hadXdg = was != nullptr;
    if (was) oldXdg = was;
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    file = engine::PreferenceStore::DefaultFile();
    oldSink = engine::Log::SetSink([this](engine::Log::Level, const std::string& m) { messages.push_back(m); });
  }
  void TearDown() override {
    engine::Log::SetSink(oldSink);
    engine::Prefs::Store().Open({});
    if (hadXdg) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(dir);
  }
  bool Logged(const std::string& part) const {
    for (const std::string& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir, file;
  std::vector<std::string> messages;
  engine::Log::Sink oldSink;
  bool hadXdg = false;
  std::string oldXdg;
};

/// What a start finds on disk: the stored count of games, or -1 when the
/// preference file or the record in it cannot be read in full.
int StoredGames(const fs::path& file) {
  engine::PreferenceStore store;
  if (!store.Open(file) || !store.HasKey(GameResources::DATA_KEY)) return -1;
  std::string problem;
  auto record = GameResourcesData::Load(store.GetString(GameResources::DATA_KEY), &problem);
  if (!record || !problem.empty()) return -1;
  // The preference saved beside it in the same save must agree.
  if (store.GetInt("test.saves", -1) != record->statistics.games) return -1;
  return record->statistics.games;
}

/// The child: a run of the game that reads its progress through the holder,
/// reports what it found, then saves progress and a preference over and over,
/// reporting each save once it has returned. It never ends by itself.
[[noreturn]] void SaveForever(int report) {
  engine::Log::SetSink([](engine::Log::Level, const std::string&) {});
  engine::World world;
  engine::Template templ{GameResources::TEMPLATE_NAME,
                         [](engine::GameObject& root) { root.AddComponent<GameResources>()->limits = {4, 3, 3, 3}; }};
  engine::Resources::Add(&templ);
  engine::Prefs::Store().Open(engine::PreferenceStore::DefaultFile());
  GameResources* holder = GameResources::Instantiate();
  holder->Load();
  int games = holder->data.statistics.games;
  if (::write(report, &games, sizeof games) != sizeof games) ::_exit(3);
  for (;;) {
    ++games;
    holder->data.statistics.games = games;
    holder->data.statistics.wins = games / 2;
    // A few kilobytes of campaign, so a write takes more than one system call's moment.
    holder->data.dominationGames.assign(4, GameResourcesData::DominationGame(games % 4, {0, 1, 2, 3}));
    engine::Prefs::SetInt("test.saves", games);
    if (!holder->Save()) ::_exit(4);
    if (::write(report, &games, sizeof games) != sizeof games) ::_exit(3);
  }
}

TEST_F(SaveSafetyTest, AGameKilledMidSaveStartsWithTheLastSaveOrTheOneBeingWritten) {
  constexpr int KILLS = 200;
  std::mt19937 random(20261227);  // fixed: the same kills every run
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int unreadable = 0, lost = 0, startedWrong = 0, midWrite = 0, completed = 0;
  int expected = 0;  // what the next start must find: what this kill left on disk
  for (int kill = 0; kill < KILLS; ++kill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      SaveForever(fds[1]);
    }
    ::close(fds[1]);
    int found = -1, first = -1;
    ASSERT_EQ(::read(fds[0], &found, sizeof found), static_cast<ssize_t>(sizeof found)) << "the child did not start";
    if (found != expected) ++startedWrong;
    // The kill comes a while after the child's first save, however busy the machine, so
    // every round has a save to lose.
    ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first)) << "the child did not save";
    ++completed;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    int last = first;
    for (int n = 0; ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) {
      last = n;
      ++completed;
    }
    ::close(fds[0]);
    fs::path tmp = file;
    tmp += ".tmp";
    if (fs::exists(tmp)) ++midWrite;
    const int stored = StoredGames(file);
    if (stored < 0 && (last > 0 || fs::exists(file))) ++unreadable;
    else if (stored >= 0 && (stored < last || stored > last + 1)) ++lost;
    expected = std::max(stored, 0);
  }
  std::printf("%d kills, %d saves completed, %d killed while the temporary file stood, %d unreadable, %d lost, "
              "%d starts with another record\n",
              KILLS, completed, midWrite, unreadable, lost, startedWrong);
  EXPECT_EQ(unreadable, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(startedWrong, 0);
  // How many kills landed inside a write depends on the machine's speed, so it is
  // reported, not held to a number.
  // Nothing was ever set aside: every file a kill left could be read.
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
}

/// A run of the game on a data folder prepared by `setUp` (shell commands run as
/// root of a user and mount namespace of their own, so a small or read-only file
/// system can be mounted at $D without touching the machine's).
struct GameRun {
  bool ran = false;  ///< false when the namespaces could not be made here
  int code = -1;
  std::string err;
};

GameRun RunGameOn(const fs::path& dir, const std::string& setUp, bool ownMount) {
  GameRun run;
  const fs::path script = dir / "run.sh";
  std::ofstream(script) << "set -e\n"
                        << setUp << "\n"
                        << "set +e\n"
                        << "XDG_DATA_HOME=\"$D\" \"$GAME\" --headless --frames 2 >\"$OUT/out.txt\" 2>\"$OUT/err.txt\"\n"
                        << "echo $? >\"$OUT/rc\"\n";
  const std::string env = "D='" + (dir / "data").string() + "' OUT='" + dir.string() + "' GAME='" +
                          IRONFIELD_GAME_BINARY + "' ";
  if (ownMount && std::system("unshare --map-root-user --mount true >/dev/null 2>&1") != 0) return run;
  const std::string command =
      env + (ownMount ? "unshare --map-root-user --mount sh " : "sh ") + "'" + script.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 || !fs::exists(dir / "rc")) return run;
  run.ran = true;
  run.code = std::stoi(Slurp(dir / "rc"));
  run.err = Slurp(dir / "err.txt");
  return run;
}

/// A preference file as an earlier version of the game could have left it: the
/// progress written with spaces, so the next save writes it anew.
std::string GoodPreferences() {
  Json j = Json::object();
  j[GameResources::DATA_KEY] = R"({"selectedFaction": 1, "statistics": {"games": 7, "wins": 5, "winsInRow": 2}})";
  j["localizator.language"] = 1;
  return j.dump(1);
}

struct DiskCase {
  const char* name;
  const char* setUp;   ///< after the good file is in place at $D/ironfield/prefs.json
  const char* reason;  ///< what the log must say
};

class DiskFaultTest : public SaveSafetyTest, public ::testing::WithParamInterface<DiskCase> {};

TEST_P(DiskFaultTest, TheGameStartsKeepsTheStoredFileAndSaysWhy) {
  const DiskCase& c = GetParam();
  const fs::path good = dir / "good.json";
  std::ofstream(good, std::ios::binary) << GoodPreferences();
  fs::create_directories(dir / "data");
  const std::string setUp = std::string("mount -t tmpfs -o size=256k tmpfs \"$D\"\n") +
                            "mkdir -p \"$D/ironfield\"\ncp '" + good.string() + "' \"$D/ironfield/prefs.json\"\n" +
                            c.setUp + "\n";
  GameRun run = RunGameOn(dir, setUp + "trap 'cp \"$D/ironfield/prefs.json\" \"$OUT/after.json\"; "
                                       "ls -a \"$D/ironfield\" >\"$OUT/left.txt\"' EXIT",
                          true);
  if (!run.ran) GTEST_SKIP() << "no user and mount namespace can be made here to mount a small file system";
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("Ironfield ran headless"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Progress could not be saved"), std::string::npos) << run.err;
  // The file is the one stored before, byte for byte, and no temporary is left beside it.
  EXPECT_EQ(Slurp(dir / "after.json"), Slurp(good));
  EXPECT_EQ(Slurp(dir / "left.txt").find(".tmp"), std::string::npos) << Slurp(dir / "left.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Disks, DiskFaultTest,
    ::testing::Values(DiskCase{"Full", "dd if=/dev/zero of=\"$D/filler\" bs=1k 2>/dev/null || true",
                               "No space left on device"},
                      DiskCase{"ReadOnly", "mount -o remount,ro \"$D\"", "Read-only file system"}),
    [](const ::testing::TestParamInfo<DiskCase>& p) { return std::string(p.param.name); });

TEST_F(SaveSafetyTest, APreferenceFileReplacedByAFolderIsLeftAloneAndTheGameRunsOnDefaults) {
  fs::create_directories(dir / "data" / "ironfield" / "prefs.json");
  std::ofstream(dir / "data" / "ironfield" / "prefs.json" / "notes.txt") << "someone's own file";
  GameRun run = RunGameOn(dir, "", false);
  ASSERT_TRUE(run.ran);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("is a folder, not a file"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Ironfield ran headless"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_directory(dir / "data" / "ironfield" / "prefs.json"));
  EXPECT_EQ(Slurp(dir / "data" / "ironfield" / "prefs.json" / "notes.txt"), "someone's own file");
}

TEST_F(SaveSafetyTest, AFileReplacedByAFolderMidRunFailsTheSaveLeavesNoTemporaryAndTheNextSaveWrites) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << GoodPreferences();
  engine::World world;
  engine::Template templ{GameResources::TEMPLATE_NAME,
                         [](engine::GameObject& root) { root.AddComponent<GameResources>()->limits = {4, 3, 3, 3}; }};
  engine::Resources::Add(&templ);
  ASSERT_TRUE(engine::Prefs::Store().Open(file));
  GameResources* holder = GameResources::Instantiate();
  ASSERT_TRUE(holder->Load());
  EXPECT_EQ(holder->data.statistics.games, 7);

  fs::remove(file);
  fs::create_directories(file / "inside");
  holder->data.statistics.Update(true);
  EXPECT_FALSE(holder->Save());
  EXPECT_TRUE(Logged("could not be saved as " + file.string() + ": ")) << ::testing::PrintToString(messages);
  EXPECT_TRUE(Logged("Progress could not be saved"));
  fs::path tmp = file;
  tmp += ".tmp";
  EXPECT_FALSE(fs::exists(tmp));
  EXPECT_TRUE(fs::is_directory(file / "inside"));

  // Once the folder is gone the next save writes the progress of this run.
  fs::remove_all(file);
  EXPECT_TRUE(holder->Save());
  engine::PreferenceStore again;
  ASSERT_TRUE(again.Open(file));
  auto record = GameResourcesData::Load(again.GetString(GameResources::DATA_KEY));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->statistics.games, 8);
  EXPECT_EQ(record->statistics.wins, 6);
  engine::Resources::Remove(GameResources::TEMPLATE_NAME);
}

}  // namespace
