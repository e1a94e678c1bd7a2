// The game run as a player or a script runs it, with broken content folders,
// battle files, preference files and command lines: each is refused with its
// exit code and one message that says what and where, and nothing hangs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/content_paths.h"
#include "engine/core/json.h"

// The game binary is spawned as a child process with a private data folder, and its exit code,
// standard output and standard error are collected in an Outcome. Each test prepares its bad input
// with BrokenContent, WriteFile or a FIFO, starts the game through Run and compares the Outcome
// with what a script would rely on. The codes keep causes apart: 3 for refused content, 2 for bad
// battle files and command lines, 128 plus the signal number for a stopped battle. Run needs this
// variable to pass on the environment.
extern char** environ;

namespace fs = std::filesystem;
using engine::json::Json;

namespace {

// A code of -1 means that the process never started. A run ended by SIGTERM, signal 15, gives 143.
struct Outcome {
  int code = -1;       // exit code, or 128 + signal
  bool hung = false;   // killed after the time allowed
  std::string out, err;
};

// A file that cannot be opened yields an empty string, so Run can poll the error file at any
// moment, even before anything is written to it.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Matches do not overlap: "aa" is found twice in "aaaa", because the search resumes behind the
// last match. The part must not be empty, or the search would never advance.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class OutsideInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the folders of test processes running side by side
    // apart.
    dir = fs::temp_directory_path() / ("ironfield-outside-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would otherwise mix its files into this
    // test.
    fs::remove_all(dir);
    fs::create_directories(dir / "xdg");
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the game with these arguments and extra environment; a run past
  /// `seconds` is killed (and reported as hung); `stopAfter` > 0 sends SIGTERM then.
  /// Runs the game; with stopAfter, SIGTERM goes that many seconds after start, or, with
  /// stopOnText, that many seconds after the game has written that text to its standard error.
  Outcome Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, double seconds = 60,
              double stopAfter = 0, const std::string& stopOnText = {}) {
    std::vector<std::string> argv{IRONFIELD_GAME_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // The data folder is moved into the test's own directory, so a run neither reads nor
    // overwrites the preferences of whoever starts the tests.
    std::vector<std::string> envs{"XDG_DATA_HOME=" + (dir / "xdg").string(), "SDL_VIDEODRIVER=offscreen"};
    // These two variables are dropped from the inherited environment: the first is set above, and
    // a content folder should come only from the test's own list, which is appended last.
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string(*e).rfind("IRONFIELD_CONTENT=", 0) != 0)
        envs.push_back(*e);
    envs.insert(envs.end(), env.begin(), env.end());
    // posix_spawn takes arrays of pointers that end in a null pointer. They point into argv and
    // envs, so neither of those may change from here until the process has started.
    std::vector<char*> av, ev;
    for (auto& a : argv) av.push_back(a.data());
    av.push_back(nullptr);
    for (auto& e : envs) ev.push_back(e.data());
    ev.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string outFile = (dir / "out.txt").string(), errFile = (dir / "err.txt").string();
    // Files take the child's output instead of pipes: a pipe that nobody empties could fill up and
    // block the game, and the error file can be read while the game is still running.
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    Outcome o;
    // posix_spawn returns the error number directly, so anything but zero means that no child
    // exists. The outcome then keeps its code of -1.
    if (posix_spawn(&pid, av[0], &files, nullptr, av.data(), ev.data()) != 0) {
      posix_spawn_file_actions_destroy(&files);
      ADD_FAILURE() << "cannot start " << av[0];
      return o;
    }
    posix_spawn_file_actions_destroy(&files);
    const auto start = std::chrono::steady_clock::now();
    bool stopped = false;
    double textSeenAt = -1;
    int status = 0;
    for (;;) {
      // With WNOHANG the call returns 0 while the child runs and its pid once it has ended, which
      // leaves the loop free to watch the clock and the error file.
      if (::waitpid(pid, &status, WNOHANG) == pid) break;
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // Only the first sighting counts; once the time is noted, the file is not read again in this
      // loop.
      if (textSeenAt < 0 && !stopOnText.empty() && Slurp(errFile).find(stopOnText) != std::string::npos)
        textSeenAt = elapsed;
      // Without a text the delay counts from the start, with one from its sighting: a text seen at
      // 0.30 s with a delay of 0.02 s brings the signal at 0.32 s. The flag keeps it to a single
      // signal.
      if (!stopped && ((stopAfter > 0 && stopOnText.empty() && elapsed >= stopAfter) ||
                       (textSeenAt >= 0 && elapsed >= textSeenAt + stopAfter))) {
        ::kill(pid, SIGTERM);
        stopped = true;
      }
      // SIGKILL cannot be caught, so the blocking wait that follows collects the child and leaves
      // no zombie process. The code then becomes 137 unless the game had ended just before.
      if (elapsed > seconds) {
        o.hung = true;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      // While a text is awaited the poll is ten times finer, so that the signal follows the text
      // closely. A short battle could otherwise be over before it arrives.
      std::this_thread::sleep_for(std::chrono::milliseconds(stopOnText.empty() || stopped ? 10 : 1));
    }
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The output is read only after the child has been collected, when it can write no more.
    o.out = Slurp(outFile);
    o.err = Slurp(errFile);
    return o;
  }

  /// A copy of the shipped content with one file changed.
  fs::path BrokenContent(const std::string& name, const std::string& file, const std::function<void(Json&)>& edit) {
    // The name becomes a folder in the test's directory, so each case in a test needs its own:
    // copying onto files that already exist is an error with these options.
    fs::path copy = dir / name;
    fs::copy(content::Directory(), copy, fs::copy_options::recursive);
    // Without an edit the copy stays as shipped, and the caller empties the file itself.
    if (edit) {
      Json j = Json::parse(Slurp(copy / file));
      edit(j);
      // The temporary stream is closed at the end of the statement, so the game finds the whole
      // file when it starts.
      std::ofstream(copy / file, std::ios::binary) << j.dump(1);
    }
    return copy;
  }

  // Writing under the same name again replaces the earlier text, which lets a loop over cases
  // reuse one file name.
  fs::path WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }

  fs::path dir;
};

// The battle comes from the shipped content and not from the broken copy, so a refusal is due to
// the changed content file alone.
const std::string kDuel = (content::Directory() / "battles" / "duel.json").string();

TEST_F(OutsideInputTest, BrokenContentRefusesTheBattleWithOneMessage) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(Json&)> edit;  // null: the file is emptied
    const char* message;
  };
  const Case cases[] = {
      {"empty technologies", "technologies/technologies.json", nullptr, "technologies.json: is empty"},
      {"no factions", "technologies/factions.json", [](Json& j) { j["factions"] = Json::array(); },
       "factions.json: factions must hold at least 1 items"},
      {"a price past an integer", "technologies/technologies.json",
       [](Json& j) { j["buildings"][0]["price"] = 1000000000000; },
       "technologies.json: buildings[0].price must be at most 2147483647"},
      {"a map size past any number", "maps/map_sets.json",
       [](Json& j) { j["mapSets"][0]["configs"][0]["mapSize"] = 18446744073709551615ull; },
       "mapSets[0].configs[0].mapSize must be from 4 to 1024"},
      {"a misspelt unit setting", "units/units.json", [](Json& j) { j["drone"]["helth"] = 60; },
       "units.json: drone.helth is not a known field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path content = BrokenContent(c.name, c.file, c.edit);
    // A null edit marks the case of an empty file; opening with trunc and writing nothing leaves
    // it at zero bytes.
    if (!c.edit) std::ofstream(content / c.file, std::ios::trunc);
    Outcome o = Run({"--headless", "--battle", kDuel, "--seed", "1"}, {"IRONFIELD_CONTENT=" + content.string()});
    EXPECT_EQ(o.code, 3) << o.err;
    // The count must be exactly one: the message has to appear, and a second report of the same
    // fault would fail as well.
    EXPECT_EQ(Count(o.err, c.message), 1) << o.err;
    EXPECT_EQ(Count(o.err, "error:"), 1) << o.err;  // one message, not one per layer
    // Standard output still carries a summary, so a script can tell a refusal from a battle by
    // reading it. The bad command lines further down leave it empty instead.
    EXPECT_NE(o.out.find("\"refused\":true"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"factions\":[]"), std::string::npos) << "never a battle of bare factions: " << o.out;
  }
}

TEST_F(OutsideInputTest, BrokenContentIsShownInTheWindowWhichThenCloses) {
  fs::path content = BrokenContent("empty technologies", "technologies/technologies.json", nullptr);
  std::ofstream(content / "technologies" / "technologies.json", std::ios::trunc);
  // Without --headless the game opens a window; the frame limit makes it close by itself.
  Outcome o = Run({"--frames", "3"}, {"IRONFIELD_CONTENT=" + content.string()});
  // Only the pair of exit code 1 and this text skips the test, so any other failure to start is
  // still reported.
  if (o.code == 1 && o.err.find("cannot open a window") != std::string::npos)
    GTEST_SKIP() << "no window can be opened here: " << o.err;
  EXPECT_FALSE(o.hung);
  EXPECT_EQ(o.code, 3) << o.err;
  EXPECT_EQ(Count(o.err, "The game cannot start: technologies.json: is empty"), 1) << o.err;
  // The frame count shows that the window stayed up for its three frames and did not close at the
  // first sign of the error.
  EXPECT_NE(o.err.find("ran 3 frames in a window"), std::string::npos) << o.err;
}

TEST_F(OutsideInputTest, BadBattleFilesAndCommandLinesExitTwoSayingWhy) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // "FILE" stands for the battle file
    std::string battle;             // its text; empty: no file
    const char* message;
  };
  // The fragment holds the list without the braces around it, so a case can put its own player
  // entry in front and close the object.
  const std::string enemies = R"("enemies":[{"faction":0},{"faction":1}])";
  // The numbers lie just past or far past their limits. 4294967297 is 2 to the 32nd plus 1 and
  // would become seed 1 if cut to 32 bits, so a silent conversion would run the wrong battle
  // instead of refusing.
  const Case cases[] = {
      {"start resources at the int maximum", {"--headless", "--battle", "FILE"},
       R"({"player":{"resources":2147483647},)" + enemies + "}", "player.resources must be from 0 to 9999"},
      {"start resources at the int minimum", {"--headless", "--battle", "FILE"},
       R"({"enemies":[{"faction":0,"resources":-2147483648},{"faction":1}]})",
       "enemies[0].resources must be from 0 to 9999"},
      {"a parse error", {"--headless", "--battle", "FILE"}, R"({"size": 1,, })",
       "is not JSON: syntax error while parsing object key"},
      {"a seed past 32 bits", {"--headless", "--battle", kDuel, "--seed", "4294967297"}, "",
       "--seed takes a whole number from 0 to 4294967295: 4294967297"},
      {"a negative seed", {"--headless", "--battle", kDuel, "--seed", "-1"}, "",
       "--seed takes a whole number from 0 to 4294967295: -1"},
      {"frames that are no number", {"--headless", "--frames", "abc"}, "",
       "--frames takes a whole number of frames from 1 to 2147483647: abc"},
      {"frames past an int", {"--headless", "--frames", "3000000000"}, "",
       "--frames takes a whole number of frames from 1 to 2147483647: 3000000000"},
      {"less than a physics step", {"--headless", "--battle", kDuel, "--max-minutes", "1e-9"}, "",
       "--max-minutes takes a number of game minutes from 0.001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    // Cases without battle text name no "FILE" in their arguments, so they need no replacement.
    if (!c.battle.empty())
      for (auto& a : args)
        if (a == "FILE") a = WriteFile("battle.json", c.battle).string();
    Outcome o = Run(args);
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");  // no summary of a battle that was never run
  }
}

// Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
// here. The limit of 20 seconds turns such a wait into a hung outcome.
TEST_F(OutsideInputTest, APreferenceFifoDoesNotHangTheStart) {
  fs::create_directories(dir / "xdg" / "ironfield");
  ASSERT_EQ(::mkfifo((dir / "xdg" / "ironfield" / "prefs.json").c_str(), 0600), 0);
  Outcome o = Run({"--headless", "--frames", "2"}, {}, 20);
  EXPECT_FALSE(o.hung) << "start-up waited on the FIFO";
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("is not a regular file"), std::string::npos) << o.err;
  struct stat st {};
  // lstat looks at the entry itself, so it would show if the game had replaced the FIFO with an
  // ordinary file while saving.
  ASSERT_EQ(::lstat((dir / "xdg" / "ironfield" / "prefs.json").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";
}

TEST_F(OutsideInputTest, ATerminatedBattleWritesItsSummarySoFar) {
  // The bots on the largest map take minutes of game time to settle it (a third of a
  // second here); the signal comes 20 ms after the battle has started.
  const fs::path summary = dir / "summary.json";
  const fs::path battle = WriteFile(
      "long.json", R"({"size":2,"resources":1500,"demo":true,"enemies":[{"faction":0},{"faction":1}]})");
  // The limit of 1440 game minutes is there so that the signal, and not the clock, ends the
  // battle. Waiting for the text avoids a signal during loading, before there is anything to
  // summarise.
  Outcome o = Run({"--headless", "--battle", battle.string(), "--max-minutes", "1440", "--summary", summary.string()},
                  {}, 60, 0.02, "is set up and under way");
  EXPECT_FALSE(o.hung);
  // Run gives the same number for a process killed by SIGTERM and for one that exits with 143
  // itself, so either ending passes. The summaries below show that the game finished its work
  // first.
  EXPECT_EQ(o.code, 128 + SIGTERM) << o.err;
  // Standard output and the summary file are each parsed as a whole, so one that was cut off in
  // the middle of writing fails.
  for (const std::string& text : {o.out, Slurp(summary)}) {
    auto j = engine::json::Parse(text);
    ASSERT_TRUE(j.has_value()) << text;
    EXPECT_EQ((*j)["interrupted"], true);
    EXPECT_EQ((*j)["completed"], false);
    // At least one step shows that the signal arrived in a battle that was already moving.
    EXPECT_GT((*j)["steps"].get<int64_t>(), 0);
    EXPECT_EQ((*j)["factions"].size(), 2u);
  }
}

}  // namespace
