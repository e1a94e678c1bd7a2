// Every fuzz target replays its seed corpus and every kept finding, so the
// suite checks the readers of outside input in seconds without fuzzing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/fuzz/targets.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFuzzDir = IRONFIELD_FUZZ_DIR;

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplayTest : public ::testing::TestWithParam<fuzz::Target> {
 protected:
  void SetUp() override { old = engine::Log::SetSink([](engine::Log::Level, const std::string&) {}); }
  void TearDown() override { engine::Log::SetSink(old); }
  engine::Log::Sink old;
};

TEST_P(FuzzReplayTest, SeedsAndKeptFindingsReadWithoutFault) {
  const fuzz::Target& target = GetParam();
  const std::vector<fs::path> seeds = FilesIn(kFuzzDir / "corpus" / target.name);
  ASSERT_FALSE(seeds.empty()) << "no seed corpus in " << (kFuzzDir / "corpus" / target.name);
  std::vector<fs::path> inputs = seeds;
  for (const fs::path& p : FilesIn(kFuzzDir / "regressions" / target.name)) inputs.push_back(p);
  for (const fs::path& p : inputs) {
    // Printed before the run: a crash names its input.
    std::fprintf(stderr, "%s: %s\n", target.name, p.lexically_relative(kFuzzDir).c_str());
    const std::string bytes = Slurp(p);
    EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << p;
  }
}

TEST_P(FuzzReplayTest, HasADictionaryOfItsFieldNames) {
  const fs::path dict = kFuzzDir / "dict" / (std::string(GetParam().name) + ".dict");
  std::istringstream lines(Slurp(dict));
  int entries = 0;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') {
      // libFuzzer's form: name="token" or "token".
      EXPECT_NE(line.find('"'), std::string::npos) << dict << ": " << line;
      EXPECT_EQ(line.back(), '"') << dict << ": " << line;
      // libFuzzer refuses the whole dictionary over one empty token.
      EXPECT_NE(line.substr(line.find('"')), "\"\"") << dict << ": " << line;
      ++entries;
    }
  EXPECT_GT(entries, 0) << dict;
}

// An empty input and a lone NUL are the smallest inputs every reader meets.
TEST_P(FuzzReplayTest, EmptyAndOneByteInputsAreRefusedQuietly) {
  const uint8_t bytes[] = {0, '{', '[', '"', '0'};
  EXPECT_EQ(GetParam().run(bytes, 0), 0);
  for (const uint8_t& b : bytes) EXPECT_EQ(GetParam().run(&b, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(fuzz::Targets().begin(), fuzz::Targets().end()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& p) { return std::string(p.param.name); });

}  // namespace
