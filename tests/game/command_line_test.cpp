// The command line reads each value whole and in range, or refuses it with a
// message; nothing is cut, wrapped or taken as 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CommandLine.h"

namespace {

// The tests pass Parse an argument list without a program name, then check either the fields it
// filled or the exact message it left in the error string. Accepted values sit mostly at the ends
// of their ranges, and a table covers the refusals. The same table holds the rules between
// options, such as a picture or folder needing a scene. The last test ties the help text to the
// limits.
TEST(CommandLine, ValuesInRangeAreTakenWhole) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(c.Parse({"--headless", "--battle", "b.json", "--seed", "4294967295", "--max-minutes", "0.001",
                       "--frames", "2147483647", "--summary", "s.json"},
                      &error))
      << error;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.battleFile, "b.json");
  EXPECT_EQ(c.seed, 4294967295u);
  EXPECT_DOUBLE_EQ(c.maxMinutes, 0.001);
  EXPECT_EQ(c.frames, 2147483647);
  EXPECT_EQ(c.summaryFile, "s.json");
  // A fresh object, so that nothing left over from the first parse can pass for a value read by
  // the second.
  CommandLine d;
  ASSERT_TRUE(d.Parse({"--seed", "0", "--max-minutes", "1440", "--frames", "1"}, &error)) << error;
  EXPECT_EQ(d.seed, 0u);
  EXPECT_FALSE(d.help);
}

TEST(CommandLine, AStagedSceneTakesItsPictureOrItsFolder) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(c.Parse({"--scene", "ScreenshotFight", "--snapshot", "fight.png"}, &error)) << error;
  EXPECT_EQ(c.scene, "ScreenshotFight");
  EXPECT_EQ(c.snapshotFile, "fight.png");
  CommandLine d;
  ASSERT_TRUE(d.Parse({"--scene", "Video", "--record", "frames", "--frames", "90"}, &error)) << error;
  EXPECT_EQ(d.recordFolder, "frames");
  EXPECT_EQ(d.frames, 90);
}

TEST(CommandLine, WhatCannotBeReadOrIsOutOfRangeIsRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Several rows aim at a particular slip in number reading. 4294967297 is 2^32 + 1 and would wrap
  // to 1 in 32 bits; 3000000000 is above the largest signed 32-bit value. A nan compares false
  // with both limits, so a plain test for too small or too large would let it through. The value
  // with a leading space is echoed as given, hence the two spaces in its message.
  const Case cases[] = {
      {{"--seed", "4294967297"}, "--seed takes a whole number from 0 to 4294967295: 4294967297"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295: -1"},
      {{"--seed", "12abc"}, "--seed takes a whole number from 0 to 4294967295: 12abc"},
      {{"--seed", " 7"}, "--seed takes a whole number from 0 to 4294967295:  7"},
      {{"--frames", "abc"}, "--frames takes a whole number of frames from 1 to 2147483647: abc"},
      {{"--frames", "3000000000"}, "--frames takes a whole number of frames from 1 to 2147483647: 3000000000"},
      {{"--frames", "0"}, "--frames takes a whole number of frames from 1 to 2147483647: 0"},
      {{"--max-minutes", "1e-9"},
       "--max-minutes takes a number of game minutes from 0.001 (one physics step) to 1440 (a day): 1e-9"},
      {{"--max-minutes", "nan"},
       "--max-minutes takes a number of game minutes from 0.001 (one physics step) to 1440 (a day): nan"},
      {{"--max-minutes", "1441"},
       "--max-minutes takes a number of game minutes from 0.001 (one physics step) to 1440 (a day): 1441"},
      {{"--seed"}, "--seed needs a value"},
      {{"--battle"}, "--battle needs a value"},
      {{"--battle", ""}, "--battle needs a file name"},
      {{"--fast"}, "unknown option: --fast"},
      {{"--snapshot", "a.png"}, "--snapshot needs --scene"},
      {{"--record", "frames"}, "--record needs --scene"},
      {{"--scene", "Video", "--snapshot", "a.png", "--record", "f"}, "--snapshot and --record do not go together"},
      {{"--scene", "Video", "--headless"}, "--scene does not go with --headless"},
      {{"--scene", ""}, "--scene needs a scene name"},
      {{"--scene"}, "--scene needs a value"},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    EXPECT_FALSE(line.Parse(c.args, &error)) << c.message;
    // The whole text is compared, so a change of wording or of a limit in a message has to be made
    // in the table too.
    EXPECT_EQ(error, c.message);
  }
}

TEST(CommandLine, TheHelpStatesEveryRange) {
  const std::string help = CommandLine::Usage();
  // Only the presence of each piece is checked, not its place or the option it belongs to. A
  // changed limit must be changed in the help and here.
  for (const char* range : {"1 to 2147483647", "0 to 4294967295", "0.001", "1440", "exit code 2", "exit code 3",
                            "interrupted"})
    EXPECT_NE(help.find(range), std::string::npos) << range;
}

}  // namespace
