/*
 * Turns the argument list into the fields of CommandLine, or stops at the first argument it cannot
 * accept and says why. Numbers pass through a strict reader that must use up the whole text and
 * then a range check, and only then are they stored. The rules that tie options together are
 * checked after the loop, so options may come in any order. Values go straight into the object, so
 * after a failure the fields read earlier keep what they were given.
 */
#include "game/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

/// A whole decimal number with no sign, no spaces and nothing after it.
bool ReadWhole(const std::string& text, uint64_t& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" stops before the x and a number too large for 64 bits sets an error code, so both are
  // refused rather than cut short.
  return ec == std::errc() && end == text.data() + text.size();
}

// strtod skips leading blanks by itself, so they are refused first. The finite check turns away
// "inf", "nan" and overflows such as 1e999. Signs and exponents are let through, and the caller's
// range check deals with the result.
bool ReadNumber(const std::string& text, double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

// The ranges and defaults are typed out by hand here. The same numbers stand in the header and
// partly in Parse's messages, so a change to one must be made in the others too.
std::string CommandLine::Usage() {
  return "usage: game [--headless] [--frames N] [--language N]\n"
         "       game --battle FILE.json [--seed K] [--frames N] [--language N]\n"
         "       game --headless --battle FILE.json [--seed K] [--max-minutes M] [--summary FILE.json]\n"
         "            [--profile]\n"
         "       game --scene NAME [--snapshot FILE.png | --record DIR] [--frames N]\n"
         "  --headless        run without a window or sound\n"
         "  --frames N        stop after N frames, N from 1 to 2147483647\n"
         "                    (default: 60 headless, until the window is closed otherwise)\n"
         "  --language N      show the texts in language N for this run only (0 English, 1 Russian);\n"
         "                    a language the game lacks is refused\n"
         "  --battle FILE     the battle set up in FILE (a hand-over configuration): played in a window\n"
         "                    by you (watched, when FILE says \"demo\"), or with --headless run by\n"
         "                    itself to its end\n"
         "  --scene NAME      start a staged scene for pictures and films directly (the menu never\n"
         "                    loads them): ScreenshotBase, ScreenshotFight, ScreenshotExpansion, Video\n"
         "  --snapshot FILE   with --scene: write the frame once the script has paused the game, then quit\n"
         "  --record DIR      with --scene: write every frame, at a fixed 1/30 s, as DIR/frame-NNNNN.png\n"
         "                    until the script has run its last command\n"
         "  --seed K          seed of the battle's random numbers, K from 0 to 4294967295 (default 1)\n"
         "  --max-minutes M   stop an unfinished battle after M game minutes, M from 0.001 (one\n"
         "                    physics step) to 1440 (a day) (default 30)\n"
         "  --summary FILE    write the battle's summary there as well as to the standard output\n"
         "  --profile         add \"profile\" to the summary: the wall times of every physics step\n"
         "                    and of every bot and pirates turn (count, p50, p99, max in seconds),\n"
         "                    which differ from run to run like \"wallTime\"\n"
         "  exit code 2: the command line or the battle file cannot be used (the message says where)\n"
         "  exit code 3: the battle could not be set up (broken content, or more participants\n"
         "               than starting bases)\n"
         "  on SIGINT or SIGTERM a battle writes its summary so far, marked \"interrupted\", and exits\n"
         "  with 130 or 143\n"
         "  (SDL_VIDEODRIVER=offscreen draws with no display)\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
  // Returns false so that a refusal can store its message and leave Parse in one statement. The
  // error pointer may be null.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Every option that reads args[++i] below must be listed here. The check that follows makes
    // sure the next element exists; without it, such an option in last place would read past the
    // end of the list.
    const bool takesValue = a == "--frames" || a == "--battle" || a == "--seed" || a == "--max-minutes" ||
                            a == "--summary" || a == "--language" || a == "--scene" || a == "--snapshot" ||
                            a == "--record";
    if (takesValue && i + 1 >= args.size()) return fail(a + " needs a value");
    // Help does not end the parsing, so a bad argument after it still makes Parse fail, with help
    // already set.
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--profile") {
      profile = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--frames") {
      // The increment steps onto the value, so the loop goes on with the argument after it. The
      // value is taken as it stands: "--frames --headless" tries to read "--headless" as a number
      // and is refused.
      const std::string& text = args[++i];
      uint64_t n = 0;
      if (!ReadWhole(text, n) || n < 1 || n > static_cast<uint64_t>(MAX_FRAMES))
        return fail("--frames takes a whole number of frames from 1 to 2147483647: " + text);
      frames = static_cast<int64_t>(n);
    } else if (a == "--battle") {
      battleFile = args[++i];
      if (battleFile.empty()) return fail("--battle needs a file name");
    } else if (a == "--seed") {
      const std::string& text = args[++i];
      uint64_t n = 0;
      // Checked while still 64 bits wide: 4294967296 would wrap to seed 0 in the cast below.
      if (!ReadWhole(text, n) || n > MAX_SEED)
        return fail("--seed takes a whole number from 0 to 4294967295: " + text);
      seed = static_cast<uint32_t>(n);
    } else if (a == "--max-minutes") {
      const std::string& text = args[++i];
      double m = 0;
      // Both ends are allowed. A NaN would slip through these comparisons, as each is false for
      // it, so this relies on ReadNumber having refused it.
      if (!ReadNumber(text, m) || m < MIN_MINUTES || m > MAX_MINUTES)
        return fail("--max-minutes takes a number of game minutes from 0.001 (one physics step) to 1440 (a day): " +
                    text);
      maxMinutes = m;
    } else if (a == "--language") {
      const std::string& text = args[++i];
      uint64_t n = 0;
      // The limit only keeps the number within a sensible int; whether the game has that language
      // is not checked here, so 7 passes.
      if (!ReadWhole(text, n) || n > static_cast<uint64_t>(MAX_LANGUAGE))
        return fail("--language takes a language number (0 English, 1 Russian): " + text);
      language = static_cast<int>(n);
    } else if (a == "--scene" || a == "--snapshot" || a == "--record") {
      // The reference picks the field to fill, so the three options share one body. Given twice,
      // an option keeps its last value.
      std::string& value = a == "--scene" ? scene : a == "--snapshot" ? snapshotFile : recordFolder;
      value = args[++i];
      // Empty must be refused, because the checks after the loop take an empty string to mean that
      // the option was not given.
      if (value.empty())
        return fail(a + " needs a " + (a == "--scene" ? "scene name" : a == "--record" ? "folder" : "file name"));
    } else if (a == "--summary") {
      summaryFile = args[++i];
      if (summaryFile.empty()) return fail("--summary needs a file name");
    } else {
      return fail("unknown option: " + a);
    }
  }
  // With both picture options and no scene, the message names --snapshot. The clash between the
  // two is reported only once a scene is given.
  if ((!snapshotFile.empty() || !recordFolder.empty()) && scene.empty())
    return fail(std::string(snapshotFile.empty() ? "--record" : "--snapshot") + " needs --scene");
  if (!snapshotFile.empty() && !recordFolder.empty()) return fail("--snapshot and --record do not go together");
  // When --headless and --battle both stand beside --scene, the message names --headless.
  if (!scene.empty() && (headless || !battleFile.empty()))
    return fail(std::string("--scene does not go with ") + (headless ? "--headless" : "--battle"));
  return true;
}
