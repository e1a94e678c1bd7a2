// A battle run with no window and no sound at the fixed frame time, from a
// hand-over configuration to its end: how tests, benchmarks and the bots are
// exercised. The same configuration and seed give the same battle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai/AIController.h"
#include "battle/scenario/Scenario.h"
#include "engine/core/world.h"

struct BattleSummary {
  struct Statistics {
    int structures = 0, units = 0, loses = 0, minerals = 0;
    template <class V> void Fields(V& v) { v("structures", structures); v("units", units); v("loses", loses); v("minerals", minerals); }
  };
  struct FactionResult {
    std::string name;
    int id = 0;
    /// "victory", "defeat", or "none" (no team, or the battle did not end).
    std::string outcome = "none";
    int resources = 0;
    int liveUnits = 0;
    /// Of the live units: buildings (for the pirates, their stations) and mechs.
    int buildings = 0;
    int mechs = 0;
    Statistics statistics;
    template <class V> void Fields(V& v) {
      v("name", name); v("id", id); v("outcome", outcome); v("resources", resources);
      v("liveUnits", liveUnits); v("buildings", buildings); v("mechs", mechs); v("statistics", statistics);
    }
  };
  uint32_t seed = 0;
  /// The battle could not be set up (the map cannot seat every participant).
  bool refused = false;
  bool completed = false;
  /// Stopped early on request (a signal), with the battle as it stood.
  bool interrupted = false;
  float gameTime = 0;
  int64_t steps = 0;
  std::vector<FactionResult> factions;
  /// Each computer opponent, in the order of the configuration's enemies.
  std::vector<AIController::Summary> bots;
  /// FNV-1a over the battle's end state, in 16 hex digits: the step count, each
  /// faction's minerals, supply and statistics, every unit's kind, position and
  /// health bits, and each control point's owner. One seed gives one hash in every build.
  std::string stateHash;
  /// Real seconds the run took; the only field that differs between two runs of one battle.
  float wallTime = 0;
  template <class V> void Fields(V& v) {
    v("seed", seed); v("refused", refused); v("completed", completed); v("interrupted", interrupted);
    v("gameTime", gameTime); v("steps", steps);
    v("factions", factions); v("bots", bots); v("stateHash", stateHash); v("wallTime", wallTime);
  }
};

/// Wall times of one battle's work, in seconds: kept apart from the summary,
/// which repeats exactly for one seed while these never do.
struct BattleProfile {
  struct Times {
    int64_t count = 0;
    double p50 = 0, p99 = 0, max = 0;
    template <class V> void Fields(V& v) { v("count", count); v("p50", p50); v("p99", p99); v("max", max); }
    /// The order statistics of samples (sorted in place); zeros for none.
    static Times Of(std::vector<double>& samples);
  };
  /// Every physics step: the components' fixed updates and the systems' steps.
  Times steps;
  /// Every turn a computer opponent took (a step on which it was not cooling down).
  Times botTurns;
  /// Every step of the pirates' modules.
  Times piratesTurns;
  template <class V> void Fields(V& v) { v("steps", steps); v("botTurns", botTurns); v("piratesTurns", piratesTurns); }
};

struct HeadlessBattle {
  Scenario::Config config;
  /// A difficulty per enemy, in place of config.difficulty for all; empty for none.
  std::vector<int> difficulties;
  uint32_t seed = 1;
  /// Game minutes after which an unfinished battle is stopped.
  double maxMinutes = 30;
  /// Builds the battlefield's drawing too (tiles, water, minimap, fog view); the battle is the same.
  bool drawBattlefield = false;
  /// Runs after the battle scene is built and before its first frame (tests place their controllers here).
  std::function<void(engine::World&)> prepare;
  /// Runs after every frame (tests check invariants here).
  std::function<void(engine::World&)> everyFrame;
  /// Runs after every physics step, once every component and system has stepped.
  std::function<void(engine::World&)> everyStep;
  /// Asked before every frame; true stops the battle where it stands, marked interrupted.
  std::function<bool()> stopRequested;

  /// With a profile, also measures the wall time of every step and turn into it.
  BattleSummary Run(BattleProfile* profile = nullptr) const;
};

/// What a hand-over configuration may ask for: counts of the content's corporations,
/// map sizes, environment settings and difficulty levels.
struct BattleConfigLimits {
  /// A battle file is a few hundred bytes; anything near this is not one.
  static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
  int factions = 4;
  int sizes = 3;
  int settings = 3;
  int difficulties = 3;
  /// The counts of the authored content.
  static BattleConfigLimits FromContent();
};

/// Reads a hand-over configuration strictly from JSON text: unknown members, wrong
/// types and numbers out of range are refused with "source: field why", and the
/// configuration is then left as it was. Members left out keep their defaults.
/// A battle file may add "difficulties", one per enemies entry; they go to
/// difficulties when it is given.
bool ParseBattleConfig(const std::string& text, Scenario::Config& config, std::string* error,
                       const std::string& source = "battle configuration",
                       const BattleConfigLimits& limits = BattleConfigLimits::FromContent(),
                       std::vector<int>* difficulties = nullptr);
