// The arena run as a developer runs it: a swapped pairing played and tallied,
// a game that fails listed with the command that replays it, a bad plan refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Runs the arena program as a child process and judges it by its exit code, its captured output
// and the files it leaves. Arena writes the plan into the test's own directory, starts the program
// with its output directed below that directory, then fills out and err, so a test calls it before
// reading those or a result file. The tests expect exit code 0 for a plan played cleanly, 1 when a
// game failed and 2 for a refused plan.
class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run in parallel out of one
    // another's files.
    dir = fs::temp_directory_path() / ("ironfield-arena-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a directory left by a run that died before TearDown has to
    // go, or its old results could be read as new ones.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  /// Runs the arena on the plan text; the exit code, with its standard output in out.
  int Arena(const std::string& plan, std::vector<std::string> extra = {}) {
    // The temporary stream closes at the end of this statement, so the plan is flushed before the
    // program opens it.
    std::ofstream(dir / "plan.json", std::ios::binary) << plan;
    std::vector<std::string> args{IRONFIELD_ARENA_BINARY, "--plan", (dir / "plan.json").string(), "--out",
                                  (dir / "out").string(),  "--jobs", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    const int code = support::RunProgram(args, (dir / "stdout.txt").string(), (dir / "stderr.txt").string());
    // A negative code is still returned, so the caller's check of the exit code fails as well.
    if (code < 0) ADD_FAILURE() << "cannot start " << args[0];
    out = Slurp(dir / "stdout.txt");
    err = Slurp(dir / "stderr.txt");
    return code;
  }

  fs::path dir;
  std::string out, err;
};

TEST_F(ArenaTest, ASwappedPairingPlaysEachSeedTwiceWithTheDifficultiesExchanged) {
  // One seed with swap set makes two games: seed 3 with difficulties 2 and 0, then seed 3 again
  // with 0 and 2. Result files are named from group, size and seed, hence pair-s0-k3 and the same
  // name with -swapped.
  ASSERT_EQ(Arena(R"({"groups":[{"name":"pair","sizes":[0],"difficulties":[2,0],"seeds":{"first":3,"count":1},
                       "maxMinutes":1,"swap":true}]})"),
            0)
      << out << err;
  EXPECT_NE(out.find("battles 2, with results 2"), std::string::npos) << out;
  EXPECT_NE(out.find("Hard v Easy"), std::string::npos) << out;
  EXPECT_NE(out.find("faulty runs: 0"), std::string::npos) << out;
  EXPECT_EQ(out.find("did not keep their set-up"), std::string::npos) << out;
  auto first = engine::json::Json::parse(Slurp(dir / "out" / "battles" / "pair-s0-k3.json"));
  auto swapped = engine::json::Json::parse(Slurp(dir / "out" / "battles" / "pair-s0-k3-swapped.json"));
  EXPECT_EQ(first["difficulties"], (engine::json::Json{2, 0}));
  EXPECT_EQ(swapped["difficulties"], (engine::json::Json{0, 2}));
  EXPECT_EQ(first["enemies"], swapped["enemies"]) << "the same corporations and technologies";
  auto summary = engine::json::Json::parse(Slurp(dir / "out" / "summaries" / "pair-s0-k3-swapped.json"));
  EXPECT_EQ(summary["bots"][0]["difficulty"], 0);
  EXPECT_EQ(summary["seed"], 3);
  auto results = engine::json::Json::parse(Slurp(dir / "out" / "results.json"));
  EXPECT_EQ(results.size(), 2u);
}

TEST_F(ArenaTest, AGameThatFailsIsListedWithTheCommandThatReplaysIt) {
  // /bin/false ignores its arguments and exits with 1, so the game fails without being played.
  EXPECT_EQ(Arena(R"({"groups":[{"name":"bad","sizes":[1],"difficulties":[1,1],"seeds":{"first":9,"count":1}}]})",
                  {"--game", "/bin/false"}),
            1);
  EXPECT_NE(out.find("faulty runs: 1"), std::string::npos) << out;
  EXPECT_NE(out.find("bad-s1-k9: exit code 1"), std::string::npos) << out;
  EXPECT_NE(out.find("replay: /bin/false --headless --battle "), std::string::npos) << out;
  EXPECT_NE(out.find("--seed 9"), std::string::npos) << out;
}

TEST_F(ArenaTest, APlanThatCannotBePlayedIsRefusedNamingTheField) {
  struct Case {
    std::string plan, message;
  };
  for (const Case& c : {
           Case{R"({"groups":[{"sizes":[0],"difficulties":[1],"seeds":{"first":1,"count":1}}]})",
                "groups[0].difficulties must hold one entry per bot, 2 to 4 of them"},
           Case{R"({"groups":[{"sizes":[3],"difficulties":[1,1],"seeds":{"first":1,"count":1}}]})",
                "groups[0].sizes must hold sizes from 0 to 2"},
           Case{R"({"groups":[{"sizes":[0],"difficulties":[1,1],"seeds":{"first":1,"count":1},"pirate":true}]})",
                "groups[0].pirate is not a known field"},
           Case{R"({"groups":[]})", "the plan holds no battle"},
           Case{"[", "the plan is not JSON"},
       }) {
    // A refusal has its own exit code, apart from the 1 of a failed game, and its message goes to
    // standard error.
    EXPECT_EQ(Arena(c.plan), 2) << c.plan;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.plan << "\n" << err;
  }
}

}  // namespace
