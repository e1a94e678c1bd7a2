// The game played as a new player would, in a real window: a virtual X server
// (Xvfb) on a free display, the game in it with a fresh profile, Mesa's
// software GL and silent audio, driven with xdotool (moves, clicks, drags,
// keys) at the buttons the game's test probe names (IRONFIELD_PROBE), with a
// screenshot of the window at each stage (ImageMagick's import). After each
// run it reads the saved record from the profile and checks it.
//
//   e2e-driver --game PATH --work DIR [--update-screenshots DOCS_DIR] [--only NAME]
//
// Exit codes: 0 passed, 1 a stage failed (the message says which and why, with
// the probe's last state, the game's log and a screenshot in DIR), 77 skipped
// (only when IRONFIELD_E2E_SKIP=1 and a tool is missing), 2 bad command line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/json.h"

extern char** environ;

namespace fs = std::filesystem;
using Json = engine::json::Json;
using Clock = std::chrono::steady_clock;

namespace {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }
void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Where a program is on PATH, or empty.
std::string Which(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path p = fs::path(dir) / name;
    if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

/// The environment with some variables set (or replaced).
std::vector<std::string> Environment(const std::map<std::string, std::string>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    if (!set.count(key)) env.push_back(entry);
  }
  for (auto& [k, v] : set) env.push_back(k + "=" + v);
  return env;
}

/// Starts a program without a shell (found on PATH unless the name has a slash) with those file
/// actions; -1 when it cannot start. Open pipes are inherited: they are made without close-on-exec.
pid_t SpawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const posix_spawn_file_actions_t* files) {
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const std::string program = args[0].find('/') == std::string::npos ? Which(args[0]) : args[0];
  pid_t pid = -1;
  return posix_spawn(&pid, program.c_str(), files, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

/// Starts a program; its output goes to outFile (stdout and stderr). -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& outFile) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  const pid_t pid = SpawnProgram(args, env, &files);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

/// Runs a program to its end and returns its exit code, its standard output in out.
int Run(const std::vector<std::string>& args, const std::vector<std::string>& env, std::string* out = nullptr) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, fds[1], 1);
  posix_spawn_file_actions_addclose(&files, fds[0]);
  const pid_t pid = SpawnProgram(args, env, &files);
  posix_spawn_file_actions_destroy(&files);
  const bool failed = pid < 0;
  ::close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  if (failed) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// Waits for a child for up to seconds; its exit code (128 + the signal when killed), or nullopt.
std::optional<int> WaitExit(pid_t pid, double seconds) {
  const auto start = Clock::now();
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0 || Seconds(start) > seconds) return std::nullopt;
    Pause(50);
  }
}

/// A virtual X server on a display it picks itself.
class XServer {
 public:
  explicit XServer(const fs::path& log) {
    int fds[2];
    if (::pipe(fds) != 0) throw Failure("cannot make a pipe for Xvfb");
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                 Environment({}), log.string());
    ::close(fds[1]);
    if (pid_ < 0) throw Failure("cannot start Xvfb");
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    if (::poll(&p, 1, 20000) > 0) {
      char buffer[32] = {};
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
      if (n > 0) number.assign(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) throw Failure("Xvfb did not report its display within 20 s (log: " + log.string() + ")");
    display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      if (!WaitExit(pid_, 5)) {
        ::kill(pid_, SIGKILL);
        WaitExit(pid_, 5);
      }
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

/// The saved preference store of a profile.
Json ReadPrefs(const fs::path& profile) {
  const fs::path file = profile / "ironfield" / "prefs.json";
  auto j = engine::json::Parse(ReadFile(file));
  if (!j || !j->is_object()) throw Failure("no readable preference file at " + file.string());
  return *j;
}
/// The saved record in a profile.
Json ReadRecord(const fs::path& profile) {
  Json prefs = ReadPrefs(profile);
  if (!prefs.contains("game.resources.data") || !prefs["game.resources.data"].is_string())
    throw Failure("the profile holds no saved record");
  auto j = engine::json::Parse(prefs["game.resources.data"].get<std::string>());
  if (!j || !j->is_object()) throw Failure("the saved record is not JSON");
  return *j;
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

/// The game in the window, with its probe file and its profile.
class Game {
 public:
  Game(std::string binary, std::string display, fs::path work, fs::path profile, std::string name)
      : binary_(std::move(binary)), display_(std::move(display)), work_(std::move(work)),
        profile_(std::move(profile)), name_(std::move(name)) {}
  ~Game() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      WaitExit(pid_, 5);
    }
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  const fs::path& profile() const { return profile_; }
  fs::path log() const { return work_ / (name_ + ".log"); }
  std::vector<std::string> env() const { return Environment({{"DISPLAY", display_}}); }

  void Start() {
    probeFile_ = work_ / (name_ + "-probe.json");
    fs::remove(probeFile_);
    fs::remove(log());
    pid_ = Spawn({binary_}, Environment({{"DISPLAY", display_},
                                         {"XDG_DATA_HOME", profile_.string()},
                                         {"IRONFIELD_PROBE", probeFile_.string()},
                                         {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                         {"ALSOFT_DRIVERS", "null"},
                                         {"SDL_VIDEODRIVER", "x11"},
                                         {"SDL_AUDIODRIVER", "dummy"}}),
                 log().string());
    if (pid_ < 0) throw Failure("cannot start " + binary_);
    started_ = Clock::now();
    WaitFor([](const Json& p) { return p.contains("scene"); }, 60, "the game's first probe");
    std::string out;
    for (int i = 0; i < 100 && window_.empty(); ++i) {
      if (Run({"xdotool", "search", "--pid", std::to_string(pid_), "--name", "Ironfield"}, env(), &out) == 0) {
        std::stringstream s(out);
        s >> window_;
      }
      if (window_.empty()) Pause(100);
    }
    if (window_.empty()) Fail("the game's window was not found");
    Xdo({"windowfocus", "--sync", window_});
    std::printf("[ e2e ] %s: the game is up (window %s) after %.1f s\n", name_.c_str(), window_.c_str(),
                Seconds(started_));
  }

  /// The probe's latest state (read whole: the game renames it into place).
  Json Probe() {
    if (auto j = engine::json::Parse(ReadFile(probeFile_)); j && j->is_object()) last_ = *j;
    return last_;
  }

  /// Waits until test holds on the probe; fails naming what was waited for.
  Json WaitFor(const std::function<bool(const Json&)>& test, double seconds, const std::string& what) {
    const auto start = Clock::now();
    for (;;) {
      Json p = Probe();
      if (!p.is_null() && test(p)) return p;
      if (exited_) Fail("the game had ended before waiting for " + what);
      if (auto code = WaitExit(pid_, 0)) {
        exited_ = true;
        Fail("the game ended (exit code " + std::to_string(*code) + ") while waiting for " + what);
      }
      if (Seconds(start) > seconds) Fail("waited " + std::to_string(static_cast<int>(seconds)) + " s for " + what);
      Pause(50);
    }
  }

  static std::string State(const Json& p, const std::string& controller) {
    if (!p.contains("states") || !p["states"].contains(controller)) return "";
    return p["states"][controller].get<std::string>();
  }
  static bool ScreensReady(const Json& p) {
    for (auto& s : p["screens"])
      if (!s["ready"].get<bool>()) return false;
    return true;
  }
  /// The shown button named name, or whose path ends with /name.
  static std::optional<Rect> Button(const Json& p, const std::string& name, bool enabledOnly = true) {
    if (!p.contains("buttons")) return std::nullopt;
    for (auto& b : p["buttons"]) {
      const std::string n = b["name"].get<std::string>();
      const bool match = n == name || (n.size() > name.size() && n.compare(n.size() - name.size(), name.size(), name) == 0 &&
                                       n[n.size() - name.size() - 1] == '/');
      if (!match || (enabledOnly && b["disabled"].get<bool>())) continue;
      return Rect{b["x"].get<int>(), b["y"].get<int>(), b["w"].get<int>(), b["h"].get<int>()};
    }
    return std::nullopt;
  }

  void WaitState(const std::string& controller, const std::string& state, double seconds = 30) {
    WaitFor([&](const Json& p) { return State(p, controller) == state && ScreensReady(p); }, seconds,
            controller + " to show " + state);
  }
  void WaitScene(const std::string& scene, double seconds = 90) {
    WaitFor([&](const Json& p) { return p["scene"] == scene; }, seconds, "the scene " + scene);
  }

  /// Clicks the named button once it is shown and enabled, no screen is animating and it has
  /// stood still over two refreshes of the probe.
  void Click(const std::string& name, double seconds = 30) {
    Rect r;
    std::optional<Rect> seen;
    int64_t seenFrame = -1;
    WaitFor(
        [&](const Json& p) {
          auto b = Button(p, name);
          const int64_t frame = p.value("frame", int64_t{0});
          if (!b || !ScreensReady(p)) {
            seen.reset();
            return false;
          }
          if (seen && frame > seenFrame && seen->x == b->x && seen->y == b->y && seen->w == b->w && seen->h == b->h) {
            r = *b;
            return true;
          }
          if (!seen || frame > seenFrame) {
            seen = b;
            seenFrame = frame;
          }
          return false;
        },
        seconds, "the button " + name);
    ClickAt(r.cx(), r.cy());
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    WaitFrames(1);
    Xdo({"mousedown", "1"});
    Pause(120);  // a press as long as a person's
    WaitFrames(1);
    Xdo({"mouseup", "1"});
  }
  void MoveTo(int x, int y) { Xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)}); }
  /// Waits until the game has run at least frames more frames (the probe refreshes every few).
  void WaitFrames(int64_t frames, double seconds = 30) {
    const int64_t from = Probe().value("frame", int64_t{0});
    WaitFor([&](const Json& p) { return p.value("frame", int64_t{0}) >= from + frames; }, seconds,
            std::to_string(frames) + " frames");
  }
  /// Presses at from, moves to to in steps the game sees one by one, holds there and lets go.
  void Drag(int fx, int fy, int tx, int ty, const std::function<void()>& beforeLift = {}) {
    MoveTo(fx, fy);
    Xdo({"mousedown", "1"});
    WaitFrames(3);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
      MoveTo(fx + (tx - fx) * i / steps, fy + (ty - fy) * i / steps);
      WaitFrames(1);
    }
    WaitFrames(10);
    if (beforeLift) beforeLift();
    Xdo({"mouseup", "1"});
    WaitFrames(2);
  }
  void Key(const std::string& key) {
    Xdo({"windowfocus", "--sync", window_});
    Xdo({"key", "--clearmodifiers", key});
  }
  void ResizeWindow(int w, int h) { Xdo({"windowsize", "--sync", window_, std::to_string(w), std::to_string(h)}); }

  /// The window's picture; with small set, also shrunk into that file for the documentation.
  void Screenshot(const std::string& stage, const fs::path& small = {}) {
    const fs::path file = work_ / (name_ + "-" + stage + ".png");
    if (Run({"import", "-window", window_, file.string()}, env()) != 0)
      throw Failure("import could not take the screenshot " + file.string());
    if (!small.empty()) {
      fs::create_directories(small.parent_path());
      if (Run({"convert", file.string(), "-resize", "640x", "-strip", "-colors", "200", "PNG8:" + small.string()},
              env()) != 0)
        throw Failure("convert could not write " + small.string());
    }
  }

  /// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  void CloseWindow() {
    Display* d = XOpenDisplay(display_.c_str());
    if (!d) throw Failure("cannot open the display " + display_);
    const Window w = static_cast<Window>(std::stoul(window_));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
  }

  void Signal(int signal) { ::kill(pid_, signal); }
  /// Waits for the game to end; its exit code.
  int WaitEnd(double seconds = 30) {
    auto code = WaitExit(pid_, seconds);
    if (!code) Fail("the game did not end within " + std::to_string(static_cast<int>(seconds)) + " s");
    exited_ = true;
    std::printf("[ e2e ] %s: the game ended with %d after %.1f s\n", name_.c_str(), *code, Seconds(started_));
    return *code;
  }

  Json Prefs() const { return ReadPrefs(profile_); }
  Json Record() const { return ReadRecord(profile_); }
  const Json& last() const { return last_; }

  /// Fails with what the game showed last: the probe, a screenshot and the end of its log.
  [[noreturn]] void Fail(const std::string& why) {
    std::string message = name_ + ": " + why;
    if (!exited_ && !window_.empty()) {
      const fs::path file = work_ / (name_ + "-failure.png");
      if (Run({"import", "-window", window_, file.string()}, env()) == 0) message += "\n  screenshot: " + file.string();
    }
    std::string probe = last_.is_null() ? std::string("none") : last_.dump();
    if (probe.size() > 4000) probe = probe.substr(0, 4000) + "...";
    message += "\n  the probe's last state: " + probe;
    std::string text = ReadFile(log());
    if (text.size() > 3000) text = "..." + text.substr(text.size() - 3000);
    message += "\n  the game's log (" + log().string() + "):\n" + text;
    throw Failure(message);
  }

 private:
  void Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    if (Run(args, env()) != 0) {
      std::string line;
      for (auto& a : args) line += a + " ";
      throw Failure("xdotool failed: " + line);
    }
  }
  std::string binary_, display_;
  fs::path work_, profile_;
  std::string name_;
  fs::path probeFile_;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string window_;
  Json last_;
  Clock::time_point started_;
};

void Check(bool ok, const std::string& what) {
  if (!ok) throw Failure("record check failed: " + what);
}
int Int(const Json& record, std::initializer_list<const char*> path) {
  const Json* j = &record;
  for (const char* key : path) {
    if (!j->contains(key)) throw Failure(std::string("the saved record lacks ") + key);
    j = &(*j)[key];
  }
  return j->is_boolean() ? (j->get<bool>() ? 1 : 0) : j->get<int>();
}

struct Options {
  std::string game;
  fs::path work;
  fs::path screenshots;  // set: refresh the documentation's pictures there
  std::string only;
};

fs::path Shot(const Options& o, const char* name) { return o.screenshots.empty() ? fs::path() : o.screenshots / name; }

void ToMainMenu(Game& g) {
  g.WaitScene("Main");
  g.WaitState("MenuStates", "MainScreen", 60);
}

/// Surrender from the pause menu, the statistics, back to the menu.
void Surrender(Game& g, const Options& o, bool documented = true) {
  g.Click("MenuButton");
  g.WaitState("BattleStates", "PauseMenuScreen");
  g.Click("Surrender");
  g.WaitState("BattleStates", "StatisticsScreen", 60);
  g.Screenshot("statistics", documented ? Shot(o, "statistics.png") : fs::path());
  g.Click("Continue");
  ToMainMenu(g);
}

/// Orders a factory from the buildings screen and drags it from its order button onto a free cell.
void BuildFactory(Game& g) {
  Json p = g.WaitFor([](const Json& j) { return j.contains("battle"); }, 30, "the player's side of the battle");
  const int buildings = p["battle"]["buildings"].get<int>();
  g.Click("BuildingButton");
  g.WaitState("BattleStates", "BuildingsScreen");
  g.Click("Building1");
  g.WaitFor([](const Json& j) { return j["battle"]["buildingOrders"].get<int>() == 1; }, 10, "the factory's order");
  g.Click("Close");
  g.WaitState("BattleStates", "HUD");
  p = g.WaitFor(
      [](const Json& j) {
        return j["battle"]["buildingsReady"].get<int>() >= 1 && j["battle"]["points"].contains("freeCell") &&
               Game::Button(j, "BuildingsPanel.Button0");
      },
      120, "the factory's order to be ready to place");
  const Rect order = *Game::Button(p, "BuildingsPanel.Button0");
  const Json cell = p["battle"]["points"]["freeCell"];
  g.Drag(order.cx(), order.cy(), cell["x"].get<int>(), cell["y"].get<int>());
  g.WaitFor([&](const Json& j) { return j["battle"]["buildings"].get<int>() > buildings; }, 30,
            "the factory to stand on the map");
}

/// A first run: the quick game's tutorial offer taken, its first instruction followed (a factory
/// ordered and placed) until the next one shows; surrender, statistics, the menu; quit by the dialog.
void Tutorial(const Options& o, const std::string& display, const fs::path& profile) {
  Game g(o.game, display, o.work, profile, "tutorial");
  g.Start();
  ToMainMenu(g);
  g.Screenshot("menu", Shot(o, "menu.png"));
  g.Click("QuickGame");
  g.WaitState("MenuStates", "ConfirmDialog");
  g.Click("Confirm");
  g.WaitScene("Tutorial", 120);
  g.WaitState("BattleStates", "HUD", 120);
  Json p = g.WaitFor(
      [](const Json& j) {
        return j.contains("battle") && j["battle"].contains("hint") && !j["battle"]["hint"].get<std::string>().empty();
      },
      30, "the tutorial's first instruction");
  const std::string first = p["battle"]["hint"].get<std::string>();
  std::printf("[ e2e ] the tutorial says: %s\n", first.c_str());
  g.WaitFrames(30);  // the hint's fade-in
  g.Screenshot("tutorial", Shot(o, "tutorial.png"));
  BuildFactory(g);
  p = g.WaitFor(
      [&](const Json& j) {
        // The second stage (mechs) has started and says what to do.
        return j["battle"].value("tutorialStage", 0) >= 2 && j["battle"].contains("hint") &&
               !j["battle"]["hint"].get<std::string>().empty() && j["battle"]["hint"] != first;
      },
      60, "the tutorial's next instruction");
  std::printf("[ e2e ] then: %s\n", p["battle"]["hint"].get<std::string>().c_str());
  g.Screenshot("tutorial-next");
  Surrender(g, o, false);
  g.Key("Escape");
  g.WaitState("MenuStates", "ConfirmDialog");
  g.Click("Confirm");
  Check(g.WaitEnd() == 0, "the quit dialog's yes ends the game with 0");
  const Json r = g.Record();
  Check(Int(r, {"tutorialCompleted"}) == 0, "a tutorial given up is not completed: the offer stays");
  Check(Int(r, {"statistics", "games"}) == 0, "the tutorial is no counted battle");
}

/// The menu, a quick game with the tutorial declined, a building ordered and
/// dragged onto the map, mechs ordered and sent, surrender, statistics; quit by the dialog.
void QuickGame(const Options& o, const std::string& display, const fs::path& profile) {
  Game g(o.game, display, o.work, profile, "quick-game");
  g.Start();
  ToMainMenu(g);
  g.Click("QuickGame");
  g.WaitState("MenuStates", "ConfirmDialog");  // offered again: the tutorial was not won
  g.Click("Cancel");
  g.WaitScene("Map", 120);
  g.WaitState("BattleStates", "HUD", 120);
  Json p = g.WaitFor([](const Json& j) { return j.contains("battle"); }, 30, "the player's side of the battle");
  const int mechs = p["battle"]["mechs"].get<int>();
  g.Screenshot("battle");

  BuildFactory(g);

  // Mechs from the constructor, once the factory can take them.
  g.Click("ConstructorButton");
  g.WaitState("BattleStates", "ConstructorScreen");
  g.Click("Construct", 120);
  g.Click("Close");
  g.WaitState("BattleStates", "HUD");
  g.WaitFor([&](const Json& j) { return j["battle"]["mechs"].get<int>() > mechs; }, 180, "a mech to roll out");

  // Every mech selected and sent toward the enemy.
  p = g.WaitFor([](const Json& j) { return j["battle"]["points"].contains("towardEnemy"); }, 10, "the way to the enemy");
  g.Click("UnitsButton");
  g.ClickAt(p["battle"]["points"]["towardEnemy"]["x"].get<int>(), p["battle"]["points"]["towardEnemy"]["y"].get<int>());
  g.WaitFor([](const Json& j) { return j["battle"]["mechsMoving"].get<int>() >= 1; }, 30, "the mechs to move off");
  g.WaitFrames(60);
  g.Screenshot("mechs-sent", Shot(o, "battle.png"));

  Surrender(g, o);
  g.Key("Escape");
  g.WaitState("MenuStates", "ConfirmDialog");
  g.Click("Confirm");
  const int code = g.WaitEnd();
  Check(code == 0, "the quit dialog's yes ends the game with 0, not " + std::to_string(code));

  const Json r = g.Record();
  Check(Int(r, {"tutorialCompleted"}) == 1, "the declined tutorial is kept as completed");
  Check(Int(r, {"statistics", "games"}) == 1, "one finished battle");
  Check(Int(r, {"statistics", "wins"}) == 0 && Int(r, {"statistics", "winsInRow"}) == 0, "a surrender is no win");
  Check(Int(r, {"quickGame", "points"}) == 0, "a lost first quick game leaves 0 points");
  Check(Int(r, {"quickGame", "setting"}) != 0, "the quick game's drawn setting is stored");
}

/// Every shown button lies inside the window: nothing is cut off at this size.
void CheckNothingCutOff(const Json& p, const std::string& where) {
  const int w = p["window"]["width"].get<int>(), h = p["window"]["height"].get<int>();
  for (auto& b : p["buttons"]) {
    const int x = b["x"].get<int>(), y = b["y"].get<int>(), bw = b["w"].get<int>(), bh = b["h"].get<int>();
    if (x < 0 || y < 0 || x + bw > w || y + bh > h)
      throw Failure(where + ": the button " + b["name"].get<std::string>() + " (" + std::to_string(x) + ", " +
                    std::to_string(y) + ", " + std::to_string(bw) + " x " + std::to_string(bh) +
                    ") is cut off by the " + std::to_string(w) + " x " + std::to_string(h) + " window");
    if (bw < 40 || bh < 40)
      throw Failure(where + ": the button " + b["name"].get<std::string>() + " is " + std::to_string(bw) + " x " +
                    std::to_string(bh) + " pixels, too small for a mouse");
  }
}

/// Resizes the window and waits until the game has laid itself out at the new size.
Json Resize(Game& g, int w, int h) {
  g.ResizeWindow(w, h);
  return g.WaitFor(
      [&](const Json& p) {
        return p["window"]["width"].get<int>() == w && p["window"]["height"].get<int>() == h && Game::ScreensReady(p);
      },
      20, "the window to be " + std::to_string(w) + " x " + std::to_string(h));
}

int PrefInt(const Json& prefs, const char* key) {
  if (!prefs.contains(key) || !prefs[key].is_number_integer())
    throw Failure(std::string("the profile lacks the setting ") + key);
  return prefs[key].get<int>();
}

/// One step of the custom game's planet, stored in the record, and back to the main screen;
/// with where set, the screen is checked whole at the window's size.
void StepCustomPlanet(Game& g, const std::string& where = "", bool escape = false) {
  g.Click("CustomGame");
  g.WaitState("MenuStates", "CustomGameScreen");
  if (!where.empty()) CheckNothingCutOff(g.Probe(), "the custom game " + where);
  g.Click("Right");
  if (escape) g.Key("Escape");  // the back key
  else g.Click("Close");
  g.WaitState("MenuStates", "MainScreen");
}

/// Quitting by closing the window, by SIGTERM and by SIGINT keeps what the run changed; the
/// window's size and full screen (F11, Alt+Enter) are kept for the next run.
void QuitWays(const Options& o, const std::string& display, const fs::path& profile) {
  struct Way {
    const char* name;
    int exitCode;
  };
  const Way ways[] = {{"window-close", 0}, {"sigterm", 128 + SIGTERM}, {"sigint", 128 + SIGINT}};
  Json before = ReadRecord(profile);
  for (const Way& way : ways) {
    Game g(o.game, display, o.work, profile, std::string("quit-") + way.name);
    g.Start();
    ToMainMenu(g);
    Json p = g.Probe();
    const std::string name = way.name;
    if (name == "window-close") {
      p = Resize(g, 800, 600);
      CheckNothingCutOff(p, "the main menu at 800 x 600");
      g.Screenshot("menu-800x600");
      StepCustomPlanet(g, "at 800 x 600");
      p = Resize(g, 1024, 600);
      CheckNothingCutOff(p, "the main menu at 1024 x 600");
    } else if (name == "sigterm") {
      if (p["window"]["width"] != 1024 || p["window"]["height"] != 600 || p["window"]["fullscreen"] != false)
        throw Failure("the window's last size was not kept: " + p["window"].dump());
      StepCustomPlanet(g);
      // Full screen is left untouched by clicks: on Xvfb, with no window manager, the X window
      // keeps its size while the game draws for the whole display.
      g.Key("F11");
      g.WaitFor([](const Json& j) { return j["window"]["fullscreen"] == true; }, 10, "F11 to fill the screen");
      g.Key("F11");
      g.WaitFor([](const Json& j) { return j["window"]["fullscreen"] == false; }, 10, "F11 to bring the window back");
      g.Key("alt+Return");
      g.WaitFor([](const Json& j) { return j["window"]["fullscreen"] == true; }, 10, "Alt+Enter to fill the screen");
    } else {
      if (p["window"]["fullscreen"] != true) throw Failure("the full screen was not kept: " + p["window"].dump());
      g.Key("alt+Return");
      g.WaitFor(
          [](const Json& j) {
            return j["window"]["fullscreen"] == false && j["window"]["width"] == 1024 && j["window"]["height"] == 600;
          },
          10, "Alt+Enter to bring the 1024 x 600 window back");
      StepCustomPlanet(g, "", true);
    }
    if (name == "window-close") g.CloseWindow();
    else g.Signal(name == "sigterm" ? SIGTERM : SIGINT);
    const int code = g.WaitEnd();
    Check(code == way.exitCode, std::string(way.name) + " ends the game with " + std::to_string(way.exitCode) +
                                    ", not " + std::to_string(code));
    const Json r = g.Record();
    Check(r["customGame"] != before["customGame"],
          std::string(way.name) + " keeps the custom game's planet changed in the run: " + r["customGame"].dump());
    Check(r["statistics"] == before["statistics"], std::string(way.name) + " keeps the statistics");
    const Json prefs = g.Prefs();
    if (std::string(way.name) == "window-close")
      Check(PrefInt(prefs, "window.width") == 1024 && PrefInt(prefs, "window.height") == 600,
            "the window's size is stored");
    Check(PrefInt(prefs, "window.fullscreen") == (std::string(way.name) == "sigterm" ? 1 : 0),
          std::string(way.name) + ": the full-screen state is stored");
    before = r;
  }
}

/// A drag across the battlefield moves the camera, while the finger is still down, by the ground
/// the dragged pixels cover at this window's height (faster as the view zooms out).
void CheckDragRatio(Game& g, int height, int direction) {
  const Json before = g.Probe()["battle"]["camera"];
  // The view's height in world units over the window's in pixels, times the zoom's speed-up.
  const double expected =
      200.0 * before["sensitivity"].get<double>() * 2 * before["orthographicSize"].get<double>() / height;
  Json held;
  const int w = g.Probe()["window"]["width"].get<int>();
  // Rightwards (1) the camera goes left, away from the border by the home base of a quick game's
  // map; leftwards (-1) it comes back.
  const int from = w / 2 - 40 - 100 * direction;
  g.Drag(from, height / 2 - 120, from + 200 * direction, height / 2 - 120,
         [&] { held = g.Probe()["battle"]["camera"]; });
  const double dx = held["x"].get<double>() - before["x"].get<double>();
  const double dz = held["z"].get<double>() - before["z"].get<double>();
  const double moved = std::sqrt(dx * dx + dz * dz);
  std::printf("[ e2e ] a 200-pixel drag at %d pixels high moved the camera %.2f units (%.2f expected)\n", height, moved,
              expected);
  if (std::fabs(moved - expected) > 0.15 * expected)
    throw Failure("a 200-pixel drag in a window " + std::to_string(height) + " pixels high moved the camera " +
                  std::to_string(moved) + " units, not " + std::to_string(expected));
}

/// A quick game's result survives a SIGKILL right after the battle ends; the battle's
/// interface follows a resize.
void KilledAfterResult(const Options& o, const std::string& display, const fs::path& profile) {
  const Json before = ReadRecord(profile);
  Game g(o.game, display, o.work, profile, "killed-after-result");
  g.Start();
  ToMainMenu(g);
  g.Click("QuickGame");  // the tutorial was declined before: no offer
  g.WaitScene("Map", 120);
  g.WaitState("BattleStates", "HUD", 120);
  Json p = Resize(g, 1000, 700);
  CheckNothingCutOff(p, "the battle at 1000 x 700");
  CheckDragRatio(g, 700, 1);
  p = Resize(g, 1280, 720);
  CheckDragRatio(g, 720, -1);
  g.Click("MenuButton");
  g.WaitState("BattleStates", "PauseMenuScreen");
  g.Click("Surrender");
  g.WaitState("BattleStates", "StatisticsScreen", 60);
  g.Signal(SIGKILL);
  const int code = g.WaitEnd();
  Check(code == 128 + SIGKILL, "killed");
  const Json r = g.Record();
  Check(Int(r, {"statistics", "games"}) == Int(before, {"statistics", "games"}) + 1,
        "the battle's result was saved before the kill: " + r["statistics"].dump());
}

/// The campaign: a corporation picked, the campaign screen, a battle on the proposed planet
/// given up, straight back into the campaign with the rivals' turn taken; Escape back to the
/// menu; the campaign's planet and turn in the record.
void Campaign(const Options& o, const std::string& display, const fs::path& profile) {
  Game g(o.game, display, o.work, profile, "campaign");
  g.Start();
  ToMainMenu(g);
  g.Click("Domination");
  g.WaitState("MenuStates", "CorporationScreen");
  g.Screenshot("corporations", Shot(o, "corporations.png"));
  g.Click("Select");
  g.WaitState("MenuStates", "DominationScreen", 60);
  g.Screenshot("campaign", Shot(o, "campaign.png"));
  g.Click("Start", 60);
  g.WaitScene("Map", 120);
  g.WaitState("BattleStates", "HUD", 120);
  g.Screenshot("campaign-battle");
  g.Click("MenuButton");
  g.WaitState("BattleStates", "PauseMenuScreen");
  g.Click("Surrender");
  g.WaitState("BattleStates", "StatisticsScreen", 60);
  g.Click("Continue");
  g.WaitScene("Main");
  // Straight back into the campaign: the main screen never shows on the way.
  g.WaitFor(
      [](const Json& j) {
        const std::string state = Game::State(j, "MenuStates");
        if (state == "MainScreen") throw Failure("the main screen came between the campaign battle and the campaign");
        return state == "DominationScreen" && Game::ScreensReady(j);
      },
      60, "the campaign after its battle");
  g.Screenshot("campaign-after-battle");
  g.Key("Escape");
  g.WaitState("MenuStates", "MainScreen", 30);
  g.Key("Escape");
  g.WaitState("MenuStates", "ConfirmDialog");
  g.Click("Confirm");
  Check(g.WaitEnd() == 0, "the quit dialog's yes ends the game with 0");
  const Json r = g.Record();
  const int selected = Int(r, {"selectedFaction"});
  Check(r.contains("dominationGames") && r["dominationGames"].is_array() &&
            static_cast<int>(r["dominationGames"].size()) > selected,
        "one campaign per corporation");
  const Json& campaign = r["dominationGames"][static_cast<size_t>(selected)];
  Check(campaign["data"].is_array() && !campaign["data"].empty(), "the campaign's planets map is stored");
  const int planet = campaign["planet"].get<int>();
  bool found = false;
  for (auto& d : campaign["data"]) found = found || d["id"].get<int>() == planet;
  Check(planet > 0 && found, "the battle's planet is one of the map's: " + std::to_string(planet));
  Check(campaign["turn"].get<int>() == 0, "the rivals took the turn the battle gave them");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--game") o.game = value();
    else if (a == "--work") o.work = value();
    else if (a == "--update-screenshots") o.screenshots = value();
    else if (a == "--only") o.only = value();
    else {
      std::fprintf(stderr, "usage: e2e-driver --game PATH --work DIR [--update-screenshots DOCS_DIR] [--only NAME]\n");
      return 2;
    }
  }
  if (o.game.empty() || o.work.empty()) {
    std::fprintf(stderr, "usage: e2e-driver --game PATH --work DIR [--update-screenshots DOCS_DIR] [--only NAME]\n");
    return 2;
  }
  for (const char* tool : {"Xvfb", "xdotool", "import", "convert"}) {
    if (!Which(tool).empty()) continue;
    const char* skip = std::getenv("IRONFIELD_E2E_SKIP");
    if (skip && std::string(skip) == "1") {
      std::printf("[ e2e ] skipped: %s is missing (IRONFIELD_E2E_SKIP=1)\n", tool);
      return 77;
    }
    std::fprintf(stderr,
                 "[ e2e ] %s is missing: the end-to-end test needs xvfb, xdotool and imagemagick "
                 "(bash scripts/deps.sh installs them); set IRONFIELD_E2E_SKIP=1 to skip it on this machine\n",
                 tool);
    return 1;
  }
  // One stage alone goes on from the profile the last whole run left.
  if (o.only.empty()) fs::remove_all(o.work);
  fs::create_directories(o.work);
  const auto start = Clock::now();
  struct Stage {
    const char* name;
    std::function<void(const Options&, const std::string&, const fs::path&)> run;
  };
  const std::vector<Stage> stages = {
      {"tutorial", Tutorial},
      {"quick-game", QuickGame},
      {"quit-ways", QuitWays},
      {"killed-after-result", KilledAfterResult},
      {"campaign", Campaign},
  };
  try {
    XServer x(o.work / "xvfb.log");
    std::printf("[ e2e ] Xvfb on display %s\n", x.display().c_str());
    const fs::path profile = o.work / "profile";
    for (const Stage& s : stages) {
      if (!o.only.empty() && o.only != s.name) continue;
      const auto begun = Clock::now();
      s.run(o, x.display(), profile);
      std::printf("[ e2e ] %s passed in %.1f s\n", s.name, Seconds(begun));
    }
  } catch (const Failure& f) {
    std::fprintf(stderr, "[ e2e ] FAILED: %s\n", f.what());
    std::fprintf(stderr, "[ e2e ] the logs, probes and screenshots are in %s\n", o.work.c_str());
    return 1;
  }
  std::printf("[ e2e ] all stages passed in %.1f s\n", Seconds(start));
  return 0;
}
