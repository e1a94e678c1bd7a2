#include "game/HeadlessBattle.h"

#include <chrono>
#include <algorithm>
#include <cmath>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionController.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "game/BattleScene.h"
#include "game/Scenes.h"

BattleSummary HeadlessBattle::Run() const {
  auto started = std::chrono::steady_clock::now();
  BattleSummary summary;
  summary.seed = seed;

  engine::World world;
  engine::Navigation navigation(world);
  engine::PhysicsScene physics(world);
  engine::Random::InitState(seed);
  RegisterScenes(world);
  const Scenario::Config handed = config;
  auto previousSource = SinglePlayerScenario::gameConfigSource;
  SinglePlayerScenario::gameConfigSource = [&handed] { return &handed; };
  world.LoadSceneNow("Map");
  if (prepare) prepare(world);

  SinglePlayerScenario* scenario = FindBattleScenario();
  // Callers check the cap; a day of game time bounds whatever arrives here.
  const double minutes = std::isfinite(maxMinutes) ? std::clamp(maxMinutes, 0.0, 24.0 * 60.0) : 0.0;
  const int64_t maxSteps = std::llround(minutes * 60.0 / static_cast<double>(world.fixedDeltaTime));
  while (scenario && !scenario->completed() && !scenario->refused() && world.fixedStepCount() < maxSteps) {
    world.Frame();
    if (everyFrame) everyFrame(world);
  }
  SinglePlayerScenario::gameConfigSource = previousSource;

  summary.steps = world.fixedStepCount();
  summary.gameTime = static_cast<float>(static_cast<double>(summary.steps) * static_cast<double>(world.fixedDeltaTime));
  summary.refused = !scenario || scenario->refused();
  if (scenario) {
    summary.completed = scenario->completed();
    for (Faction* f : scenario->factions) {
      BattleSummary::FactionResult r;
      r.name = f->gameObject().name();
      r.id = f->id;
      r.resources = f->resources();
      r.liveUnits = static_cast<int>(f->units().size());
      if (f->statictics)
        r.statistics = {f->statictics->structures(), f->statictics->units(), f->statictics->loses(),
                        f->statictics->minerals()};
      if (summary.completed)
        for (const Scenario::Team& team : scenario->teams)
          for (FactionController* c : team.controllers)
            if (c->faction() == f) r.outcome = team.active() ? "victory" : "defeat";
      summary.factions.push_back(r);
    }
  }
  summary.wallTime = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
  return summary;
}

bool ParseBattleConfig(const std::string& text, Scenario::Config& config, std::string* error) {
  auto parsed = engine::json::Parse(text);
  if (!parsed || !parsed->is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  engine::json::FromValue(*parsed, config);
  int mode = static_cast<int>(config.mode);
  if (mode < 0 || mode > 3) {
    if (error) *error = "mode must be 0 (Deathmatch) to 3 (Ranking)";
    return false;
  }
  if (config.enemies.empty() && config.demo) {
    if (error) *error = "a demo battle needs at least one enemy";
    return false;
  }
  return true;
}
