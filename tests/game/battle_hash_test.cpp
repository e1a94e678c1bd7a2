// One four-bot battle with pirates on the largest map, seed fixed, ends in the
// state whose hash is written here, in this process and in the game started
// as a second one. Every build (optimised or sanitised) must give this value;
// a change that moves it updates it in the same commit, saying why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ai/ai_battle_fixture.h"
#include "engine/core/json.h"
#include "game/HeadlessBattle.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Moved when shots began to land after the flight time of their fire animations (cannon shells,
// gatling rounds, beams held for their time, rocket salvos), not at once.
constexpr const char* GOLDEN = "91e09db950851a58";

HeadlessBattle FourBotsWithPirates() {
  HeadlessBattle b;
  b.config.size = 2;
  b.config.resources = 1500;
  b.config.mode = Scenario::Mode::Deathmatch;
  b.config.demo = true;
  b.config.pirates = true;
  for (int i = 0; i < 4; ++i) b.config.enemies.push_back({i, 300, AIBattle::TreeTechnologies(i)});
  b.difficulties = {2, 0, 1, 2};
  b.seed = 2026;
  b.maxMinutes = 12;
  return b;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BattleHash, TheFourBotBattleWithPiratesEndsInTheWrittenState) {
  BattleSummary summary = FourBotsWithPirates().Run();
  ASSERT_FALSE(summary.refused);
  ASSERT_EQ(summary.factions.size(), 5u) << "four corporations and the pirates";
  EXPECT_EQ(summary.stateHash, GOLDEN) << engine::json::ToJson(summary);
}

TEST(BattleHash, TheGameStartedAsASecondProcessEndsInTheSameState) {
  const fs::path dir = fs::temp_directory_path() / ("ironfield-hash-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  HeadlessBattle battle = FourBotsWithPirates();
  auto file = engine::json::Json::parse(engine::json::ToJson(battle.config));
  file["difficulties"] = battle.difficulties;
  std::ofstream(dir / "battle.json", std::ios::binary) << file.dump();

  std::vector<std::string> args{IRONFIELD_GAME_BINARY, "--headless",   "--battle", (dir / "battle.json").string(),
                                "--seed",              std::to_string(battle.seed), "--max-minutes", "12",
                                "--summary",           (dir / "summary.json").string()};
  const int code = support::RunProgram(args, "/dev/null", (dir / "err.txt").string());
  ASSERT_EQ(code, 0) << Slurp(dir / "err.txt");
  auto summary = engine::json::Json::parse(Slurp(dir / "summary.json"));
  EXPECT_EQ(summary.at("stateHash").get<std::string>(), GOLDEN);
  fs::remove_all(dir);
}

}  // namespace
