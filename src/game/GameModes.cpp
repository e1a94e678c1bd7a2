/*
 * Turns a menu choice into a battle: each controller fills the progress holder's one shared
 * configuration, marks itself started and loads a scene, through the loading screen when there is
 * one. The quick game picks its level from the player's stored progress and draws the rest at
 * random, the custom game copies the stored choices, and the tutorial uses fixed values. Since
 * that configuration outlives a single start, each start writes the fields its battle depends on
 * before the scene is loaded. The last part reads the authored settings and checks them against
 * the content's counts, with built-in values to fall back on.
 */
#include "game/GameModes.h"

#include <algorithm>
#include <cmath>

#include "content/content_paths.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/Game.h"
#include "game/GameController.h"
#include "game/HeadlessBattle.h"
#include "game/MenuScreens.h"
#include "game/services/GameResources.h"

namespace {

// An even draw from the list, or 0 for an empty one. The upper bound passed to Range is the size,
// so the draw has to leave that bound out to stay a valid index.
int Pick(const std::vector<int>& values) {
  if (values.empty()) return 0;
  return values[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
}

/// Enemies drawn one by one from the factions other than the player's, each leaving the candidates.
std::vector<Scenario::Config::Participant> DrawEnemies(const GameController& controller, int player, int count,
                                                       int resources) {
  // A private list that shrinks with each draw, so no faction is drawn twice. It also caps the
  // result: with three factions and player 1 the candidates are 0 and 2, and a count of 5 still
  // gives two enemies.
  std::vector<int> candidates = controller.GetEnemies(player);
  std::vector<Scenario::Config::Participant> enemies;
  for (int slot = 0; slot < count && !candidates.empty(); ++slot) {
    const int i = engine::Random::Range(0, static_cast<int>(candidates.size()));
    const int faction = candidates[static_cast<size_t>(i)];
    enemies.emplace_back(faction, resources, controller.TechnologiesOf(faction));
    candidates.erase(candidates.begin() + i);
  }
  return enemies;
}

// The name is copied into a string that the callback captures by value, so the callback owns its
// text however long the loading screen holds it.
void LoadBattle(LoadingScreen* loading, const char* scene) {
  const std::string name = scene;
  if (loading)
    loading->Show([name] { Game::LoadScene(name); });
  else
    Game::LoadScene(name);
}

}  // namespace

int QuickGameController::Level::randomSize() const { return Pick(sizes); }
int QuickGameController::Level::randomParticipants() const { return Pick(participants); }
int QuickGameController::Level::randomDifficulty() const { return Pick(difficulties); }

// Maps progress onto the list of levels. With four levels a progress of 0.5 gives 1.5, which
// rounds to 2; with six it gives 2.5, which also rounds to 2. A missing holder counts as progress
// 0, and the clamp keeps a progress outside 0 to 1 from indexing past the list.
int QuickGameController::LevelIndex() const {
  if (levels.empty()) return 0;
  GameResources* holder = controller ? controller->gameResources() : nullptr;
  const float progress = holder ? holder->data.quickGame.progress() : 0.0f;
  // nearbyint rounds halves to even in the default rounding mode.
  const int i = static_cast<int>(std::nearbyint(progress * static_cast<float>(levels.size() - 1)));
  return std::clamp(i, 0, static_cast<int>(levels.size()) - 1);
}

void QuickGameController::Init(int factionId) {
  if (started_) return;
  GameResources* holder = controller ? controller->gameResources() : nullptr;
  // Checked before started_ is set, so a start that fails here can be tried again.
  if (!holder || levels.empty()) {
    engine::Log::Error("QuickGameController: no progress holder or no levels; the quick game cannot start");
    return;
  }
  started_ = true;
  const Level& level = levels[static_cast<size_t>(LevelIndex())];
  Scenario::Config& config = holder->gameConfig;
  config.player = {factionId, startResources, controller->TechnologiesOf(factionId)};
  config.mode = Scenario::Mode::Ranking;
  config.resources = maxResources;
  config.size = level.randomSize();
  // Never the setting of the last quick game.
  std::vector<int> offered = settings;
  if (auto it = std::find(offered.begin(), offered.end(), holder->data.quickGame.setting); it != offered.end())
    offered.erase(it);
  // When the last setting was the only one on offer, removing it leaves nothing, and the full list
  // is used again. With settings 0, 1 and 2 and a stored 1, the draw is between 0 and 2.
  if (offered.empty()) offered = settings;
  const int setting = Pick(offered);
  // Stored in the progress data as well as the configuration, because the next quick game reads it
  // there to leave this setting out.
  holder->data.quickGame.setting = setting;
  config.setting = setting;
  config.difficulty = level.randomDifficulty();
  // With the default minimum of 1, difficulty 0 has no pirates and every higher one has them.
  config.pirates = config.difficulty >= minPiratesDifficulty;
  config.enemies = DrawEnemies(*controller, factionId, level.randomParticipants(), startResources);
  LoadBattle(loadingScreen.get(), "Map");
}

// Connects the screen's events to the stored choices. The screen reports a change, the handler
// writes it to the progress data, and StartGame later reads it from there rather than from the
// screen.
void CustomGameController::Start() {
  CustomGameScreen* screen = customGameScreen.get();
  if (!screen) return;
  screen->onClosed.Add(this, [this](UIScreen*) {
    if (callback_) callback_();
  });
  screen->onCorpotarionUpdated.Add(this, [this](CustomGameScreen*, int index) {
    if (controller) controller->SelectFaction(index, false);
  });
  // Looks the holder up anew at each event and gives null without one, so the handlers then do
  // nothing. Handlers copy this lambda, as the local one ends with Start.
  auto data = [this]() -> GameResourcesData* {
    GameResources* holder = controller ? controller->gameResources() : nullptr;
    return holder ? &holder->data : nullptr;
  };
  screen->onDifficultyUpdated.Add(this, [data](CustomGameScreen*, int index) {
    if (GameResourcesData* d = data()) d->customGame.difficulty = index;
  });
  screen->onModeUpdated.Add(this, [data](CustomGameScreen*, int index) {
    if (GameResourcesData* d = data()) d->customGame.mode = index;
  });
  screen->onPlanetUpdated.Add(this, [this](CustomGameScreen*, int delta) { StepPlanet(delta); });
  screen->onStartButtonClicked.Add(this, [this](CustomGameScreen*) { StartGame(); });
}

void CustomGameController::Init(std::function<void()> callback) {
  // Kept before the checks below, so the new callback replaces the old one even when no screen can
  // be shown.
  callback_ = std::move(callback);
  GameResources* holder = controller ? controller->gameResources() : nullptr;
  if (!holder || !customGameScreen) return;
  const GameResourcesData::CustomGame& c = holder->data.customGame;
  customGameScreen->Show(c.corporation, c.mode, c.difficulty, c.setting, c.size);
}

void CustomGameController::StepPlanet(int delta) {
  GameResources* holder = controller ? controller->gameResources() : nullptr;
  if (!holder) return;
  GameResourcesData::CustomGame& c = holder->data.customGame;
  int size = c.size + delta;
  int setting = c.setting;
  // Size turns fastest and setting follows, both wrapping round. With 3 sizes and 2 types, a step
  // of +1 from setting 0, size 2 leads to setting 1, size 0; a step of -1 from setting 0, size 0
  // leads to setting 1, size 2. A single carry is enough only for steps of one.
  if (size < 0) {
    setting -= 1;
    size = mapSizes - 1;
    if (setting < 0) setting = mapTypes - 1;
  } else if (size >= mapSizes) {
    size = 0;
    setting = setting + 1 >= mapTypes ? 0 : setting + 1;
  }
  c.size = size;
  c.setting = setting;
  if (CustomGameScreen* screen = customGameScreen.get()) screen->SetPlanet(setting, size);
}

void CustomGameController::StartGame() {
  if (started_) return;
  GameResources* holder = controller ? controller->gameResources() : nullptr;
  if (!holder) return;
  started_ = true;
  const GameResourcesData::CustomGame& custom = holder->data.customGame;
  Scenario::Config& config = holder->gameConfig;
  config.player = {custom.corporation, startResources, controller->TechnologiesOf(custom.corporation)};
  config.resources = maxResources;
  config.setting = custom.setting;
  config.size = custom.size;
  // Mode 2 is survival and any other value a deathmatch. Together with the enemy count below, mode
  // 0 is a deathmatch against one enemy, mode 1 a deathmatch against two and mode 2 survival
  // against two.
  config.mode = custom.mode == 2 ? Scenario::Mode::Survival : Scenario::Mode::Deathmatch;
  config.difficulty = custom.difficulty;
  config.pirates = config.difficulty >= minPiratesDifficulty;
  config.enemies = DrawEnemies(*controller, custom.corporation, custom.mode == 0 ? 1 : 2, startResources);
  LoadBattle(loadingScreen.get(), "Map");
}

void TutorialGameController::Init(int factionId, int mode) {
  if (started_) return;
  GameResources* holder = controller ? controller->gameResources() : nullptr;
  if (!holder) return;
  started_ = true;
  Scenario::Config& config = holder->gameConfig;
  // The player gets an empty technology list here, unlike in the other modes.
  config.player = {factionId, startResources, {}};
  config.mode = static_cast<Scenario::Mode>(mode);
  config.resources = maxResources;
  config.pirates = false;
  config.difficulty = 0;
  config.size = 0;
  config.setting = setting;
  // The configuration may still hold the enemies of an earlier battle, so they are removed
  // explicitly.
  config.enemies.clear();
  LoadBattle(loadingScreen.get(), "Tutorial");
}

// --- the authored settings ---

template <class V> void GameModesData::Quick::Fields(V& v) {
  using namespace engine::json;
  v("startResources", startResources, Range(0, Scenario::Config::MAX_START_RESOURCES));
  v("maxResources", maxResources, Range(0, Scenario::Config::MAX_FIELD_MINERALS));
  v("minPiratesDifficulty", minPiratesDifficulty, AtLeast(0));
  v("settings", settings, AtLeast(0));
  v("levels", levels);
}

template <class V> void GameModesData::Tutorial::Fields(V& v) {
  using namespace engine::json;
  v("startResources", startResources, Range(0, Scenario::Config::MAX_START_RESOURCES));
  v("maxResources", maxResources, Range(0, Scenario::Config::MAX_FIELD_MINERALS));
  v("setting", setting, AtLeast(0));
}

// Reads into a local value and moves it to out only after every check has passed, so a refused
// file leaves out unchanged and error, when given, names the field at fault.
bool ParseGameModes(const std::string& text, const std::string& source, GameModesData& out, std::string* error) {
  GameModesData read;
  if (!engine::json::ReadStrict(text, read, source, error, {64 * 1024, 16})) return false;
  auto fail = [&](const std::string& why) {
    if (error) *error = source + ": " + why;
    return false;
  };
  const BattleConfigLimits limits = BattleConfigLimits::FromContent();
  const GameModesData::Quick& q = read.quickGame;
  for (size_t i = 0; i < q.settings.size(); ++i)
    if (q.settings[i] >= limits.settings)
      return fail("quickGame.settings[" + std::to_string(i) + "] must be below " + std::to_string(limits.settings));
  if (q.settings.size() < 2) return fail("quickGame.settings must offer at least two settings");
  if (q.levels.empty()) return fail("quickGame.levels is empty");
  for (size_t l = 0; l < q.levels.size(); ++l) {
    const std::string at = "quickGame.levels[" + std::to_string(l) + "].";
    struct Column {
      const char* name;
      const std::vector<int>& values;
      int low, high;
    };
    // Bounds are inclusive. Participants start at 1 and end one below the number of factions,
    // since the player takes one: with three factions, 1 and 2 are accepted.
    const Column columns[] = {{"sizes", q.levels[l].sizes, 0, limits.sizes - 1},
                              {"participants", q.levels[l].participants, 1, limits.factions - 1},
                              {"difficulties", q.levels[l].difficulties, 0, limits.difficulties - 1}};
    for (const Column& c : columns) {
      if (c.values.empty()) return fail(at + c.name + " is empty");
      for (size_t i = 0; i < c.values.size(); ++i)
        if (c.values[i] < c.low || c.values[i] > c.high)
          return fail(at + c.name + "[" + std::to_string(i) + "] must be from " + std::to_string(c.low) + " to " +
                      std::to_string(c.high));
    }
  }
  if (read.tutorial.setting >= limits.settings)
    return fail("tutorial.setting must be below " + std::to_string(limits.settings));
  out = std::move(read);
  return true;
}

// The static is filled on the first call and keeps its value for the rest of the run, so the
// reference stays valid but later edits to the file have no effect.
const GameModesData& GameModes() {
  static const GameModesData data = [] {
    GameModesData d;
    const std::filesystem::path file = content::GameFolder() / "game_modes.json";
    std::string text, error;
    if (!engine::json::ReadTextFile(file, 64 * 1024, text, &error) ||
        !ParseGameModes(text, file.filename().string(), d, &error)) {
      engine::Log::Error("The game modes use their built-in settings: " + error);
      // The fallback does not pass through ParseGameModes, so these values must be kept within the
      // content by hand: three settings and one level with size 0, one enemy and difficulty 0.
      d = GameModesData{};
      d.quickGame.settings = {0, 1, 2};
      d.quickGame.levels = {{{0}, {1}, {0}}};
    }
    return d;
  }();
  return data;
}
