// The game's command line: what it may say, each value read whole and checked
// against its range, so that nothing out of reach is cut, wrapped or taken as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
  /// The ranges the help text states.
  static constexpr int64_t MAX_FRAMES = 2147483647;
  static constexpr uint64_t MAX_SEED = 4294967295u;
  /// From one physics step (0.05 s) to a day of game time.
  static constexpr double MIN_MINUTES = 0.001;
  static constexpr double MAX_MINUTES = 24 * 60;

  bool help = false;
  bool headless = false;
  /// -1: the default for the mode.
  int64_t frames = -1;
  std::string battleFile;
  std::string summaryFile;
  /// Adds the wall times of the physics steps and turns to the summary, as "profile".
  bool profile = false;
  uint32_t seed = 1;
  double maxMinutes = 30;
  /// A staged scene started directly, and what becomes of it: its paused frame as a picture,
  /// or every frame at a fixed 1/30 s into numbered pictures in a folder.
  std::string scene;
  std::string snapshotFile;
  std::string recordFolder;
  /// The texts' language for this run only (not stored); -1 keeps the stored one.
  int language = -1;
  static constexpr int MAX_LANGUAGE = 1000;

  /// Reads the arguments after the program's name; false with the message when
  /// one cannot be read, is out of range, lacks its value or is unknown.
  bool Parse(const std::vector<std::string>& args, std::string* error);
  /// The help text, with every option's range.
  static std::string Usage();
};
