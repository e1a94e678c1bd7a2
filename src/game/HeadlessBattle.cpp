/*
 * Plays a battle from start to end in a world of its own and reports the outcome, and also reads
 * the battle files that describe one. A run seeds the random numbers, loads the map scene with its
 * configuration and advances frames until the scenario completes or refuses, the caller stops it
 * or the step cap is reached. It then gathers each faction's results and a hash of the final
 * state. The configuration source, the random state and the active turn times are static, so two
 * runs in one process must not overlap.
 */
#include "game/HeadlessBattle.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ai/AITurnTimes.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionController.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "content/ai/OpponentTemplate.h"
#include "content/battle/FactionTemplates.h"
#include "engine/core/json_strict.h"
#include "engine/core/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "game/BattleScene.h"
#include "game/Battlefield.h"
#include "game/Scenes.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "content/content_paths.h"

namespace {
/// Last among the world's systems, so it sees each physics step whole: runs the
/// battle's hook and, for a profile, times the step from the frame's start or
/// the previous step's end.
class StepWatch final : public engine::System {
 public:
  StepWatch(engine::World& world, const std::function<void(engine::World&)>& hook, std::vector<double>* times)
      : world_(world), hook_(hook), times_(times) {}
  void BeginFrame() override {
    if (times_) mark_ = std::chrono::steady_clock::now();
  }
  void FixedStep() override {
    // The sample is taken before the hook and the mark set again after it, so the hook's own time
    // is left out. If a step ends 4 ms after the frame began, the hook runs until 6 ms and the
    // next step ends at 9 ms, the samples are 4 and 3 ms.
    if (times_) {
      auto now = std::chrono::steady_clock::now();
      times_->push_back(std::chrono::duration<double>(now - mark_).count());
    }
    if (hook_) hook_(world_);
    if (times_) mark_ = std::chrono::steady_clock::now();
  }

 private:
  engine::World& world_;
  // Held by reference, so the function must outlive the watch.
  const std::function<void(engine::World&)>& hook_;
  std::vector<double>* times_;
  std::chrono::steady_clock::time_point mark_;
};
}  // namespace

namespace {
// A running hash in which each byte is mixed in before the multiplication, so the order of the
// values counts as well as the values. The unsigned product wraps on overflow, which is well
// defined.
struct StateHash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Float(float v) {
    // Hashes the exact bits, so even the smallest difference in a float shows, and 0.0 and -0.0
    // count as different.
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  std::string Hex() const {
    // Sixteen digits and the terminating zero; leading zeros are kept, so every hash has the same
    // length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
  }
};

// Hashes the step count, the factions with their units, and the owners of the control points, in
// list order. Adding, removing or reordering a field here changes the result, so hashes are
// comparable only between runs that share this code.
std::string HashState(const engine::World& world, const SinglePlayerScenario& scenario) {
  StateHash hash;
  hash.Int(world.fixedStepCount());
  for (Faction* f : scenario.factions) {
    hash.Int(f->id);
    hash.Int(f->resources());
    hash.Int(f->supply());
    if (f->statictics) {
      hash.Int(f->statictics->structures());
      hash.Int(f->statictics->units());
      hash.Int(f->statictics->loses());
      hash.Int(f->statictics->minerals());
    }
    hash.Int(static_cast<int64_t>(f->units().size()));
    for (Unit* u : f->units()) {
      // Tells the classes apart before the kind is added: 1 for a building, 2 for a mech, 0 for
      // any other unit.
      hash.Int(dynamic_cast<Building*>(u) ? 1 : dynamic_cast<Mech*>(u) ? 2 : 0);
      hash.Int(static_cast<int>(u->kind));
      engine::Vector3 p = u->position();
      hash.Float(p.x);
      hash.Float(p.y);
      hash.Float(p.z);
      hash.Float(u->health);
      hash.Float(u->injury());
    }
  }
  // A point without an owner adds -1, so its place in the sequence is kept.
  if (scenario.map)
    for (ControlPoint* point : scenario.map->controlPoints) hash.Int(point->faction() ? point->faction()->id : -1);
  return hash.Hex();
}
}  // namespace

// Sorts the caller's samples in place, so their order in time is lost. Without samples only the
// count is set.
BattleProfile::Times BattleProfile::Times::Of(std::vector<double>& samples) {
  Times t;
  t.count = static_cast<int64_t>(samples.size());
  if (samples.empty()) return t;
  std::sort(samples.begin(), samples.end());
  // Nearest rank: the smallest sample with at least that share at or below it.
  auto rank = [&](double share) {
    // With 10 samples the share 0.5 gives rank 5, index 4, and 0.99 gives 9.9, rounded up to rank
    // 10, index 9. The clamp keeps the rank from 1 to the sample count.
    auto k = static_cast<size_t>(std::ceil(share * static_cast<double>(samples.size())));
    return samples[std::clamp<size_t>(k, 1, samples.size()) - 1];
  };
  t.p50 = rank(0.5);
  t.p99 = rank(0.99);
  t.max = samples.back();
  return t;
}

BattleSummary HeadlessBattle::Run(BattleProfile* profile) const {
  auto started = std::chrono::steady_clock::now();
  BattleSummary summary;
  summary.seed = seed;

  engine::World world;
  engine::Navigation navigation(world);
  engine::PhysicsScene physics(world);
  // Seeded before the scene loads, so random draws made during loading follow the seed too.
  engine::Random::InitState(seed);
  RegisterScenes(world);
  const Scenario::Config handed = config;
  auto previousSource = SinglePlayerScenario::gameConfigSource;
  // The source returns a pointer to the local copy, so it must be put back before this method
  // returns.
  SinglePlayerScenario::gameConfigSource = [&handed] { return &handed; };
  world.LoadSceneNow("Map");
  if (Map* map = world.FindObjectOfType<Map>(); drawBattlefield && map && !map->mapRenderer)
    AddBattlefield(world, *map, nullptr);
  if (SinglePlayerScenario* s = FindBattleScenario()) s->botDifficulties = difficulties;
  // Runs after the scene has loaded but before the watch is added, so a system registered by the
  // hook comes ahead of the watch.
  if (prepare) prepare(world);
  std::vector<double> stepTimes;
  ai::TurnTimes turnTimes;
  StepWatch watch(world, everyStep, profile ? &stepTimes : nullptr);
  world.AddSystem(&watch);
  ai::TurnTimes* previousTimes = ai::TurnTimes::active;
  if (profile) ai::TurnTimes::active = &turnTimes;

  SinglePlayerScenario* scenario = FindBattleScenario();
  // Callers check the cap; a day of game time bounds whatever arrives here.
  const double minutes = std::isfinite(maxMinutes) ? std::clamp(maxMinutes, 0.0, 24.0 * 60.0) : 0.0;
  // The cap counts physics steps, not real time: 10 minutes at a step of 0.02 s are 30000 steps. A
  // limit that is not finite has become 0 above, and then the loop runs no frame.
  const int64_t maxSteps = std::llround(minutes * 60.0 / static_cast<double>(world.fixedDeltaTime));
  while (scenario && !scenario->completed() && !scenario->refused() && world.fixedStepCount() < maxSteps) {
    // Asked between frames, so an interrupted battle still ends on a whole frame and gets a full
    // summary.
    if (stopRequested && stopRequested()) {
      summary.interrupted = true;
      break;
    }
    world.Frame();
    if (everyFrame) everyFrame(world);
  }
  SinglePlayerScenario::gameConfigSource = previousSource;
  // The watch is declared after the world and is destroyed before it, so the world must let go of
  // it first.
  world.RemoveSystem(&watch);
  ai::TurnTimes::active = previousTimes;
  if (profile) {
    profile->steps = BattleProfile::Times::Of(stepTimes);
    profile->botTurns = BattleProfile::Times::Of(turnTimes.bots);
    profile->piratesTurns = BattleProfile::Times::Of(turnTimes.pirates);
  }

  summary.steps = world.fixedStepCount();
  summary.gameTime = static_cast<float>(static_cast<double>(summary.steps) * static_cast<double>(world.fixedDeltaTime));
  // A scene without a scenario is reported as refused, and the faction, bot and hash fields then
  // keep their defaults.
  summary.refused = !scenario || scenario->refused();
  if (scenario) {
    summary.completed = scenario->completed();
    for (Faction* f : scenario->factions) {
      BattleSummary::FactionResult r;
      r.name = f->gameObject().name();
      r.id = f->id;
      r.resources = f->resources();
      r.liveUnits = static_cast<int>(f->units().size());
      for (Unit* u : f->units()) {
        r.buildings += dynamic_cast<Building*>(u) != nullptr;
        r.mechs += dynamic_cast<Mech*>(u) != nullptr;
      }
      if (f->statictics)
        r.statistics = {f->statictics->structures(), f->statictics->units(), f->statictics->loses(),
                        f->statictics->minerals()};
      // A battle that was interrupted or ran into the cap leaves the outcome untouched. Otherwise
      // the faction's outcome is that of the team whose controller leads it, and a team still
      // active has won.
      if (summary.completed)
        for (const Scenario::Team& team : scenario->teams)
          for (FactionController* c : team.controllers)
            if (c->faction() == f) r.outcome = team.active() ? "victory" : "defeat";
      summary.factions.push_back(r);
    }
    for (FactionController* bot : scenario->bots)
      if (auto* ai = dynamic_cast<AIController*>(bot)) summary.bots.push_back(ai->GetSummary());
    summary.stateHash = HashState(world, *scenario);
  }
  summary.wallTime = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
  return summary;
}

// Starts from the defaults and replaces a size or difficulty count only when the content gives a
// positive one.
BattleConfigLimits BattleConfigLimits::FromContent() {
  BattleConfigLimits limits;
  // Content that cannot be loaded refuses the battle itself, with the loader's
  // message; the configuration is then checked against the defaults.
  if (!BattleContentError().empty()) return limits;
  limits.factions = static_cast<int>(content::FactionTemplates().size());
  // The map sets the battle scene reads once, not the file again at every check.
  if (int sizes = BattleMapSizes(); sizes > 0) limits.sizes = sizes;
  // Without levels the battle scene refuses every battle with bots, with the reason.
  if (int levels = content::DifficultyLevels(); levels > 0) limits.difficulties = levels;
  return limits;
}

namespace {
/// A battle file: the hand-over configuration and, for tools, a difficulty per enemy.
struct BattleFile {
  Scenario::Config config;
  std::vector<int> difficulties;
  template <class V> void Fields(V& v) {
    // The configuration's fields are read at the same level as difficulties, so a battle file is
    // one flat object and a file without difficulties is valid.
    config.Fields(v);
    v("difficulties", difficulties, engine::json::AtLeast(0).Optional());
  }
};
}  // namespace

// Checks a complete local copy first, so config and difficulties change only on success. The
// checks run in a fixed order and the first fault is the one reported.
bool ParseBattleConfig(const std::string& text, Scenario::Config& config, std::string* error, const std::string& source,
                       const BattleConfigLimits& limits, std::vector<int>* difficulties) {
  BattleFile file;
  Scenario::Config& read = file.config;
  std::string fault;
  engine::json::Limits caps;
  caps.maxBytes = BattleConfigLimits::MAX_FILE_BYTES;
  caps.maxDepth = 8;
  if (!engine::json::ReadStrict(std::string_view(text), file, source, &fault, caps)) {
    if (error) *error = fault;
    return false;
  }
  auto refuse = [&](const std::string& field, const std::string& why) {
    if (error) *error = source + ": " + field + " " + why;
    return false;
  };
  auto upTo = [](int count) { return "must be from 0 to " + std::to_string(count - 1); };
  if (read.size >= limits.sizes) return refuse("size", upTo(limits.sizes));
  if (read.setting >= limits.settings) return refuse("setting", upTo(limits.settings));
  if (read.difficulty >= limits.difficulties) return refuse("difficulty", upTo(limits.difficulties));
  // Tested before the range check, whose message for a count of 0 would ask for a value from 0 to
  // -1.
  if (limits.factions <= 0) return refuse("player.faction", "has no corporation to play: the content lists none");
  if (read.player.faction >= limits.factions) return refuse("player.faction", upTo(limits.factions));
  for (size_t i = 0; i < read.enemies.size(); ++i)
    if (read.enemies[i].faction >= limits.factions)
      return refuse("enemies[" + std::to_string(i) + "].faction", upTo(limits.factions));
  if (read.enemies.empty() && read.demo) return refuse("enemies", "must hold at least one participant in a demo battle");
  // An empty list is accepted, but a filled one must match enemies entry by entry: two enemies
  // with a single difficulty are refused.
  if (!file.difficulties.empty() && file.difficulties.size() != read.enemies.size())
    return refuse("difficulties", "must hold one entry per enemies entry (" + std::to_string(read.enemies.size()) + ")");
  for (size_t i = 0; i < file.difficulties.size(); ++i)
    if (file.difficulties[i] >= limits.difficulties)
      return refuse("difficulties[" + std::to_string(i) + "]", upTo(limits.difficulties));
  config = std::move(read);
  // An empty list is handed over as well, so values the caller held from an earlier file do not
  // linger.
  if (difficulties) *difficulties = std::move(file.difficulties);
  return true;
}
