// arena: many seeded bots-only battles, each in its own game process, from a
// plan; keeps every summary and prints what they add up to.
//
//   arena --plan PLAN.json [--game PATH] [--jobs N] [--out DIR]
//
// A plan is {"groups": [GROUP, ...]}; a group plays each of its seeds on each of
// its map sizes:
//   {"name": "hard-easy", "sizes": [0, 1, 2], "difficulties": [2, 0],
//    "pirates": false, "seeds": {"first": 1, "count": 10}, "maxMinutes": 30,
//    "swap": true, "corporations": [0, 1]}
// "difficulties" has one entry per bot (2 to 4 bots). "corporations" is
// optional: without it the corporations rotate with the seed. With "swap" each
// seed is played a second time with the first two bots' difficulties
// exchanged, everything else the same; the two summaries must show the same
// corporations and start zones. The game is started without a shell; a run
// that crashes, reports a sanitizer fault or exits other than 0 is listed with
// the command that replays it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle/technology/TechnologySet.h"
#include "battle/technology/TechnologyTree.h"
#include "content/battle/FactionTemplates.h"
#include "engine/core/json.h"

// Plays the battles of a plan as separate game processes and sums up their results. ReadPlan
// expands the groups into one flat list, and main keeps up to the chosen number of processes
// running: Start writes a battle file and launches the game, Finish collects exit status, log and
// summary. Only when that loop has ended does main go through the list again to build the totals,
// the pairing table and results.json. Battles refer to each other by index, so the list must keep
// its order once it is read.
extern char** environ;

namespace fs = std::filesystem;
using Json = engine::json::Json;

namespace {

// Both the upper bound for corporations in a plan and the modulus of their rotation. The message
// in ReadPlan spells out the highest value, 3, so change the two together.
constexpr int CORPORATIONS = 4;
constexpr int MAX_JOBS = 64;
// Indexed by difficulty. DifficultyName tests against the number of entries, so a new name needs a
// new bound there.
const char* const DIFFICULTY_NAMES[] = {"Easy", "Normal", "Hard"};

// A value outside the table becomes, for example, "level 5" instead of reading past the array.
// ReadPlan lets only 0 to 2 through.
std::string DifficultyName(int d) {
  return d >= 0 && d < 3 ? DIFFICULTY_NAMES[d] : "level " + std::to_string(d);
}

// One planned run and its outcome. ReadPlan fills the settings, Start the command, and Finish and
// the main loop the rest.
struct Battle {
  std::string name;
  std::string group;
  int size = 0;
  std::vector<int> difficulties;
  std::vector<int> corporations;
  bool pirates = false;
  uint32_t seed = 1;
  double maxMinutes = 30;
  /// The index of the battle it is the swapped replay of, or -1.
  int swapOf = -1;
  // Results.
  std::vector<std::string> command;
  // Stays -1 until the run ends. A battle that could not be started gets 127, and one killed by a
  // signal gets 128 plus the signal's number.
  int exitCode = -1;
  bool crashed = false, sanitizer = false;
  double wallSeconds = 0;
  // Null when the game left no readable summary, which Faulty takes as a failed run.
  Json summary;
};

// A file that cannot be opened reads as an empty string. That then fails as JSON, so callers need
// no separate check for a missing plan or summary.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives an empty list when there is no technology set, the faction is past its end or the faction
// has no tree. Negative factions are not checked here; ReadPlan refuses them.
std::vector<std::string> TreeTechnologies(int faction) {
  const TechnologySet* set = content::Technologies();
  if (!set || faction >= static_cast<int>(set->factions().size())) return {};
  const TechnologyTree* tree = set->factions()[static_cast<size_t>(faction)].tree;
  return tree ? tree->GetTechnologies() : std::vector<std::string>{};
}

/// A word of a command line as a POSIX shell reads it back.
std::string Quoted(const std::string& word) {
  // Words made only of these characters mean the same to a shell with or without quotes. An empty
  // word must be quoted or it would vanish from the command.
  if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./=:") ==
                           std::string::npos)
    return word;
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote in the word closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Serves the replay line and results.json only. The game itself is started from the argument list,
// without this quoting.
std::string CommandText(const std::vector<std::string>& argv) {
  std::string text;
  for (const auto& a : argv) text += (text.empty() ? "" : " ") + Quoted(a);
  return text;
}

// Returns false so that ReadPlan can report and leave in one statement.
bool Fail(const std::string& why) {
  std::fprintf(stderr, "arena: %s\n", why.c_str());
  return false;
}

/// Reads the plan strictly: unknown members and values out of range are refused, naming the group.
bool ReadPlan(const std::string& text, std::vector<Battle>& battles) {
  Json plan;
  try {
    plan = Json::parse(text);
  } catch (const std::exception& e) {
    return Fail(std::string("the plan is not JSON: ") + e.what());
  }
  // The test for the member comes before the access to it, and a size of exactly 1 refuses any
  // other top-level member.
  if (!plan.is_object() || !plan.contains("groups") || !plan["groups"].is_array() || plan.size() != 1)
    return Fail("the plan must be {\"groups\": [...]}");
  int index = 0;
  for (const Json& g : plan["groups"]) {
    // Names the group by its position, because its own name may be missing or of the wrong type.
    // It also serves as the default name.
    const std::string where = "groups[" + std::to_string(index++) + "]";
    if (!g.is_object()) return Fail(where + " must be an object");
    // Without this check a misspelt optional field, such as "swaps", would quietly fall back to
    // its default.
    for (auto it = g.begin(); it != g.end(); ++it)
      if (it.key() != "name" && it.key() != "sizes" && it.key() != "difficulties" && it.key() != "pirates" &&
          it.key() != "seeds" && it.key() != "maxMinutes" && it.key() != "swap" && it.key() != "corporations")
        return Fail(where + "." + it.key() + " is not a known field");
    // A required member that is missing, or a value of the wrong type, throws here and is reported
    // below with the group's position.
    try {
      const std::string name = g.value("name", where);
      const auto sizes = g.at("sizes").get<std::vector<int>>();
      const auto difficulties = g.at("difficulties").get<std::vector<int>>();
      const bool pirates = g.value("pirates", false);
      const bool swap = g.value("swap", false);
      const double maxMinutes = g.value("maxMinutes", 30.0);
      const Json& seeds = g.at("seeds");
      // Read as 64-bit numbers so that the last seed can be held against the 32-bit limit before
      // it is narrowed for the battle.
      const auto first = seeds.at("first").get<int64_t>();
      const auto count = seeds.at("count").get<int64_t>();
      std::vector<int> corporations;
      if (g.contains("corporations")) corporations = g["corporations"].get<std::vector<int>>();
      if (sizes.empty()) return Fail(where + ".sizes must name at least one map size");
      for (int s : sizes)
        if (s < 0 || s > 2) return Fail(where + ".sizes must hold sizes from 0 to 2");
      if (difficulties.size() < 2 || difficulties.size() > 4)
        return Fail(where + ".difficulties must hold one entry per bot, 2 to 4 of them");
      for (int d : difficulties)
        if (d < 0 || d > 2) return Fail(where + ".difficulties must hold difficulties from 0 to 2");
      if (!corporations.empty() && corporations.size() != difficulties.size())
        return Fail(where + ".corporations must hold one entry per bot");
      for (int c : corporations)
        if (c < 0 || c >= CORPORATIONS) return Fail(where + ".corporations must hold corporations from 0 to 3");
      // Written as a negated range, so a value that compares false with everything would be
      // refused too.
      if (!(maxMinutes >= 0.001 && maxMinutes <= 1440)) return Fail(where + ".maxMinutes must be from 0.001 to 1440");
      if (first < 0 || count < 1 || count > 100000 || first + count - 1 > 4294967295LL)
        return Fail(where + ".seeds must be a first seed from 0 and a count from 1 to 100000");
      // One battle for each size and seed, doubled by swap: 3 sizes, 10 seeds and a swap make 60
      // battles.
      for (int size : sizes)
        for (int64_t k = first; k < first + count; ++k) {
          Battle b;
          b.group = name;
          b.size = size;
          b.difficulties = difficulties;
          b.pirates = pirates;
          b.seed = static_cast<uint32_t>(k);
          b.maxMinutes = maxMinutes;
          b.corporations = corporations;
          // Bot i gets corporation (seed + i) % 4, so seed 3 with two bots gives 3 and 0.
          // Neighbouring bots differ, and the same seed always gives the same line-up.
          if (b.corporations.empty())
            for (size_t i = 0; i < difficulties.size(); ++i)
              b.corporations.push_back(static_cast<int>((static_cast<size_t>(k) + i) % CORPORATIONS));
          // The name, such as hard-easy-s0-k1, also names the battle file, the summary and the
          // log.
          b.name = name + "-s" + std::to_string(size) + "-k" + std::to_string(k);
          battles.push_back(b);
          if (swap) {
            // Copied from the finished battle, so seed, size and corporations match and only the
            // first two difficulties trade places.
            Battle w = b;
            std::swap(w.difficulties[0], w.difficulties[1]);
            w.name += "-swapped";
            // The original was just appended, so it is the last element. An index stays valid when
            // the vector grows; a pointer would not.
            w.swapOf = static_cast<int>(battles.size()) - 1;
            battles.push_back(w);
          }
        }
    } catch (const std::exception& e) {
      return Fail(where + ": " + e.what());
    }
  }
  // Reached when the group list is empty; a group itself always adds at least one battle.
  if (battles.empty()) return Fail("the plan holds no battle");
  return true;
}

// Size, pirates, corporations and difficulties come from the plan. The other settings are the same
// for every battle, so results can be compared across groups.
Json BattleFile(const Battle& b) {
  Json players = Json::array();
  for (int c : b.corporations) players.push_back({{"faction", c}, {"resources", 300}, {"technologies", TreeTechnologies(c)}});
  return {{"size", b.size},          {"setting", 0},      {"resources", 1500},
          {"mode", 0},               {"difficulty", 1},   {"pirates", b.pirates},
          {"demo", true},            {"enemies", players}, {"difficulties", b.difficulties}};
}

/// Starts the game for one battle; the process id, or -1 with the reason printed.
pid_t Start(Battle& b, const std::string& game, const fs::path& out) {
  const fs::path file = out / "battles" / (b.name + ".json");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the game starts and reads it.
  std::ofstream(file, std::ios::binary) << BattleFile(b).dump() << "\n";
  // Kept in the battle because the same words later form the replay command.
  b.command = {game,     "--headless", "--battle",      file.string(),
               "--seed", std::to_string(b.seed), "--max-minutes", engine::json::ToJson(b.maxMinutes),
               "--summary", (out / "summaries" / (b.name + ".json")).string()};
  // The pointers lead into the strings of b.command, which must not change until the spawn is
  // done. The null pointer marks the end of the list.
  std::vector<char*> argv;
  for (auto& a : b.command) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Standard output is thrown away and standard error goes to the battle's log, where Finish looks
  // for sanitizer reports. Truncating the log keeps reports from an earlier run out of it.
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  const std::string err = (out / "logs" / (b.name + ".err")).string();
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so that result is passed to strerror, not errno.
  // The game is given as a path and is not searched for in PATH.
  const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) {
    std::fprintf(stderr, "arena: cannot start %s: %s\n", game.c_str(), std::strerror(failed));
    return -1;
  }
  return pid;
}

// Takes the status from waitpid, so it may run only once the process has ended and its log and
// summary are final.
void Finish(Battle& b, int status, const fs::path& out) {
  b.crashed = WIFSIGNALED(status);
  // Follows the shell's habit: a run killed by signal 11 gets 139. main subtracts the 128 again to
  // print the signal.
  b.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const std::string err = Slurp(out / "logs" / (b.name + ".err"));
  // The log is searched because the exit code is not enough: by default a "runtime error:" report
  // lets the program go on and exit with 0.
  b.sanitizer = err.find("ERROR: AddressSanitizer") != std::string::npos ||
                err.find("ERROR: LeakSanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
  // A missing, empty or cut-off summary does not stop the tool; it leaves a null value.
  try {
    b.summary = Json::parse(Slurp(out / "summaries" / (b.name + ".json")));
  } catch (const std::exception&) {
    b.summary = Json();
  }
}

// Also true for a battle that never started, through its exit code of 127.
bool Faulty(const Battle& b) { return b.crashed || b.sanitizer || b.exitCode != 0 || !b.summary.is_object(); }

// Running sums over the battles that were not faulty; the averages are taken when they are
// printed. victoryMinutes grows only with completed battles, and minerals adds up rates per
// minute, not amounts.
struct Tally {
  int battles = 0, completed = 0, draws = 0;
  double victoryMinutes = 0, wall = 0, gameMinutes = 0;
  double minerals = 0;
  int64_t built = 0, lost = 0;
  int botsCounted = 0;
};

/// The pairing's key: its difficulties, highest first ("Hard v Easy").
std::string PairingOf(std::vector<int> d) {
  // Sorts its own copy, so the battle keeps its bot order. A battle and its swapped replay, {2, 0}
  // and {0, 2}, get the same key and are counted together.
  std::sort(d.rbegin(), d.rend());
  std::string key;
  for (int x : d) key += (key.empty() ? "" : " v ") + DifficultyName(x);
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  std::string planFile, game, outDir = "arena-out";
  int jobs = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Captures i by reference, so taking the value also moves the loop past it. An option at the
    // end of the line ends the program with code 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "arena: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--plan") {
      planFile = value();
    } else if (a == "--game") {
      game = value();
    } else if (a == "--out") {
      outDir = value();
    } else if (a == "--jobs") {
      const std::string v = value();
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // Text after the number, as in "4x", leaves end short of the terminator. A number too large
      // for long comes back as the largest long and fails the upper bound.
      if (v.empty() || *end != '\0' || n < 1 || n > MAX_JOBS) {
        std::fprintf(stderr, "arena: --jobs takes a number of processes from 1 to %d: %s\n", MAX_JOBS, v.c_str());
        return 2;
      }
      jobs = static_cast<int>(n);
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: arena --plan PLAN.json [--game PATH] [--jobs N] [--out DIR]\n"
                  "  --game PATH  the game binary (default: game beside the tools folder)\n"
                  "  --jobs N     battles at once, one process each, N from 1 to %d (default 1)\n"
                  "  --out DIR    where battle files, summaries, logs and results.json go (default arena-out)\n"
                  "  exit code 1: some battle crashed, reported a sanitizer fault, exited other than 0, or a\n"
                  "  swapped pairing did not keep its corporations and start zones; 2: bad command line or plan\n",
                  MAX_JOBS);
      return 0;
    } else {
      std::fprintf(stderr, "arena: unknown option: %s\n", a.c_str());
      return 2;
    }
  }
  if (planFile.empty()) {
    std::fprintf(stderr, "arena: --plan is needed (see --help)\n");
    return 2;
  }
  // Goes up from the tool's own binary: /x/tools/arena leads to /x/game. The current directory
  // plays no part.
  if (game.empty()) game = (fs::canonical("/proc/self/exe").parent_path().parent_path() / "game").string();
  // Checked once up front, so a wrong path gives one message rather than a failure for each
  // battle.
  if (::access(game.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "arena: cannot run the game at %s\n", game.c_str());
    return 2;
  }
  std::vector<Battle> battles;
  if (!ReadPlan(Slurp(planFile), battles)) return 2;
  const fs::path out = outDir;
  // Folders that already exist are fine, so an output folder can be used again.
  for (const char* sub : {"battles", "summaries", "logs"}) fs::create_directories(out / sub);

  // Run them, jobs at a time.
  const auto started = std::chrono::steady_clock::now();
  // Maps each live process to its battle's index and its start time, since waitpid reports nothing
  // but a process id.
  std::map<pid_t, std::pair<size_t, std::chrono::steady_clock::time_point>> running;
  size_t next = 0, done = 0;
  int startFailures = 0;
  // Each battle ends up in one of the two counts, and the loop ends when together they cover the
  // list.
  while (done + static_cast<size_t>(startFailures) < battles.size()) {
    // Fills the free places. A failed start takes none, so the next battle is tried at once.
    while (running.size() < static_cast<size_t>(jobs) && next < battles.size()) {
      pid_t pid = Start(battles[next], game, out);
      if (pid < 0) {
        battles[next].exitCode = 127;
        ++startFailures;
      } else {
        running[pid] = {next, std::chrono::steady_clock::now()};
      }
      ++next;
    }
    // With nothing running after the refill, the remaining battles all failed to start and there
    // is no child to wait for.
    if (running.empty()) break;
    int status = 0;
    // Waits for whichever child ends first, so a long battle does not hold up the other places.
    pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    // The list no longer grows at this point, so the reference stays valid.
    Battle& b = battles[it->second.first];
    b.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - it->second.second).count();
    Finish(b, status, out);
    running.erase(it);
    ++done;
    // The carriage return rewrites the same line. Progress goes to standard error and stays out of
    // the report.
    std::fprintf(stderr, "\r%zu/%zu battles", done, battles.size());
  }
  std::fprintf(stderr, "\n");
  const double wallAll = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  // Add them up.
  Tally all;
  std::map<std::string, std::map<std::string, int>> pairings;  // pairing -> winner's difficulty (or "draw") -> count
  std::map<std::string, int> pairingGames;
  std::vector<std::string> faults, mismatches;
  Json results = Json::array();
  for (const Battle& b : battles) {
    Json r = {{"name", b.name}, {"group", b.group}, {"size", b.size}, {"seed", b.seed},
              {"difficulties", b.difficulties}, {"corporations", b.corporations}, {"pirates", b.pirates},
              {"exitCode", b.exitCode}, {"crashed", b.crashed}, {"sanitizer", b.sanitizer},
              {"wallSeconds", b.wallSeconds}, {"command", CommandText(b.command)}};
    // A faulty battle is listed and written to results.json but left out of all sums, so a broken
    // run cannot shift the averages.
    if (Faulty(b)) {
      // The most telling cause comes first: a crash also has a non-zero exit code, and so may a
      // run with a sanitizer report.
      std::string why = b.crashed ? "crashed (signal " + std::to_string(b.exitCode - 128) + ")"
                        : b.sanitizer ? "sanitizer report"
                        : b.exitCode != 0 ? "exit code " + std::to_string(b.exitCode)
                                          : "no summary";
      faults.push_back(b.name + ": " + why + " (log " + (out / "logs" / (b.name + ".err")).string() + ")\n    replay: " +
                       CommandText(b.command));
      results.push_back(r);
      continue;
    }
    const Json& s = b.summary;
    ++all.battles;
    all.wall += b.wallSeconds;
    const double minutes = s.value("gameTime", 0.0) / 60.0;
    all.gameMinutes += minutes;
    const bool completed = s.value("completed", false);
    std::string winner = "draw";
    if (completed) {
      ++all.completed;
      all.victoryMinutes += minutes;
      const Json& factions = s["factions"];
      // Faction i of the summary is matched with bot i by position, and the loop stops at the
      // shorter of the two lists.
      for (size_t i = 0; i < factions.size() && i < b.difficulties.size(); ++i)
        if (factions[i].value("outcome", "") == "victory") winner = DifficultyName(b.difficulties[i]);
    } else {
      ++all.draws;
    }
    const std::string pairing = PairingOf(b.difficulties);
    ++pairings[pairing][winner];
    ++pairingGames[pairing];
    for (size_t i = 0; i < s["factions"].size() && i < b.difficulties.size(); ++i) {
      const Json& st = s["factions"][i]["statistics"];
      // Each bot adds its own rate: 3000 minerals in 20 minutes count as 150. A battle of no
      // length is skipped to avoid dividing by zero.
      if (minutes > 0) all.minerals += st.value("minerals", 0) / minutes;
      all.built += st.value("units", 0);
      all.lost += st.value("loses", 0);
      ++all.botsCounted;
    }
    r["completed"] = completed;
    r["winner"] = winner;
    r["gameTime"] = s.value("gameTime", 0.0);
    results.push_back(r);
    // All processes have ended by now, so the original's summary is there to compare. If the
    // original was faulty it is already listed, and the comparison is skipped.
    if (b.swapOf >= 0 && !Faulty(battles[static_cast<size_t>(b.swapOf)])) {
      const Json& a = battles[static_cast<size_t>(b.swapOf)].summary["bots"];
      const Json& w = s["bots"];
      bool same = a.size() == w.size();
      // Stops at the first difference. The two defaults for the start zone differ on purpose of
      // the test: a zone missing from both summaries counts as a mismatch, not as a match.
      for (size_t i = 0; same && i < a.size(); ++i)
        same = a[i].value("faction", "") == w[i].value("faction", "") &&
               a[i].value("startZone", -1) == w[i].value("startZone", -2);
      if (!same) mismatches.push_back(b.name + ": corporations or start zones differ from " +
                                      battles[static_cast<size_t>(b.swapOf)].name);
    }
  }
  std::ofstream(out / "results.json", std::ios::binary) << results.dump(1) << "\n";

  std::printf("battles %zu, with results %d, completed %d, draws (cap reached) %d\n", battles.size(), all.battles,
              all.completed, all.draws);
  if (all.completed > 0)
    std::printf("game time to victory: %.1f min on average\n", all.victoryMinutes / all.completed);
  // Elapsed time and process time part ways with several jobs: four runs of 10 s side by side take
  // 10 s but add up to 40 s. The last figure is speed: 30 game minutes in 60 s give 30.
  if (all.battles > 0)
    std::printf("wall time: %.1f s in all (%.1f s of processes, %.2f s a battle), %.0f game s per wall s a process\n",
                wallAll, all.wall, all.wall / all.battles, all.wall > 0 ? all.gameMinutes * 60 / all.wall : 0.0);
  if (all.botsCounted > 0)
    std::printf("per bot: minerals per minute %.1f, mechs built %.1f, lost %.1f\n", all.minerals / all.botsCounted,
                static_cast<double>(all.built) / all.botsCounted, static_cast<double>(all.lost) / all.botsCounted);
  std::printf("\n%-28s %6s  %s\n", "pairing", "games", "wins (share; draws count as not won)");
  for (const auto& [pairing, wins] : pairings) {
    std::string line;
    for (const auto& [who, n] : wins) {
      char part[96];
      // The share is taken of the pairing's games without faulty ones: 3 wins in 4 games print as
      // 75 %. Between bots of equal difficulty, wins by either side fall under the same name.
      std::snprintf(part, sizeof part, "%s%s %d (%.0f %%)", line.empty() ? "" : ", ", who.c_str(), n,
                    100.0 * n / pairingGames[pairing]);
      line += part;
    }
    std::printf("%-28s %6d  %s\n", pairing.c_str(), pairingGames[pairing], line.c_str());
  }
  if (!mismatches.empty()) {
    std::printf("\nswapped pairings that did not keep their set-up: %zu\n", mismatches.size());
    for (const auto& m : mismatches) std::printf("  %s\n", m.c_str());
  }
  std::printf("\nfaulty runs: %zu\n", faults.size() + static_cast<size_t>(startFailures));
  for (const auto& f : faults) std::printf("  %s\n", f.c_str());
  // Draws do not affect the exit code. Only faulty runs, failed starts and swapped pairs that
  // differ in their set-up make it 1.
  return faults.empty() && mismatches.empty() && startFailures == 0 ? 0 : 1;
}
