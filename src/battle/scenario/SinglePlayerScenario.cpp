/*
 * Sets up a battle from a configuration and decides how it ends. SetUp first rules out what would
 * prevent a start, then has the map built and, in the map's callback, fills the mineral fields and
 * makes the bots, the player, the teams and the pirates. That order matters: teams are formed from
 * controllers that already have their factions, and the pirates turn on the factions listed by
 * then. A problem that stops the set-up is logged and marks the battle as refused. At the end each
 * team hears its result before onCompleted is raised.
 */
#include "battle/scenario/SinglePlayerScenario.h"

#include <algorithm>

#include "battle/faction/Faction.h"
#include "engine/core/log.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MineralPoint.h"

namespace {
constexpr int MIN_EXTRACT_VALUE = 10;
}

void BotController::Init(int id, Scenario* s, Faction* f, const std::vector<std::string>& technologies, int) {
  id_ = id;
  FactionController::Init(s, f, technologies);
}

// The null faction marks a spectator: InitScenario then forms no team for this controller.
void PlayerControllerBase::Init(Scenario* s) { FactionController::Init(s, nullptr, {}); }

void SinglePlayerScenario::Start() {
  if (!setUpError.empty()) {
    Refuse("The battle is not started: " + setUpError);
    return;
  }
  // Without a source, or when the source gives null, the demo configuration is played.
  const Config* handed = gameConfigSource ? gameConfigSource() : nullptr;
  SetUp(handed ? *handed : demoConfig);
}

// Only records the refusal and stops nothing by itself, so callers that have more to do return
// right after it.
void SinglePlayerScenario::Refuse(const std::string& message) {
  engine::Log::Error(message);
  refusal_ = message;
  refused_ = true;
}

void SinglePlayerScenario::SetUp(const Config& config) {
  if (!map) map = Map::Find();
  if (!map) {
    Refuse("The battle has no map.");
    return;
  }
  // A bot error matters only when the battle has enemies. A missing prefab without an error is no
  // obstacle, as InitBots then makes plain bots.
  if (!botPrefab && !botsError.empty() && !config.enemies.empty()) {
    engine::Log::Error("The battle's bots cannot play (" + botsError + "); it is not started.");
    refused_ = true;
    return;
  }
  if (config.pirates && !piratesPrefab && !piratesError.empty()) {
    Refuse("The battle's pirates cannot be made (" + piratesError + "); it is not started.");
    return;
  }
  // The callback holds this flag and config by reference, and the flag is read straight after
  // Init, so the map must run the callback before Init returns.
  bool mapReady = false;
  map->Init(config.size, config.participants(), config.setting, [this, &config, &mapReady] {
    // Set before the bases are counted, so that a lack of bases is not reported a second time
    // below as a failed map.
    mapReady = true;
    int bases = static_cast<int>(map->data().mainAreas.size());
    // Three enemies and a player need four bases; in a demo the player is not counted and three
    // are enough.
    if (config.participants() > bases) {
      // Everyone must start on a base of their own; a battle that cannot seat them is not started.
      Refuse("The battle needs " + std::to_string(config.participants()) + " starting bases but the map has " +
             std::to_string(bases) + "; it is not started.");
      return;
    }
    InitResources(config.resources);
    InitBots(config.enemies, config.difficulty, config.demo);
    InitPlayer(config.player, config.demo);
    InitScenario(config.mode);
    if (config.pirates) InitPirates();
  });
  if (!mapReady) {
    // The map could not be made (no configuration, or one that does not validate): no battle.
    Refuse("The battle's map could not be set up; the battle is not started.");
  }
}

void SinglePlayerScenario::InitResources(int resources) {
  for (ControlPoint* point : map->controlPoints)
    for (MineralPoint* field : point->mineralsPoints()) field->Init(resources, MIN_EXTRACT_VALUE);
}

Faction* SinglePlayerScenario::MakeFaction(int index) {
  // Handled first because an empty list would make last -1, and std::clamp needs an upper bound no
  // lower than 0.
  if (factionPrefabs.empty()) {
    engine::GameObject* o = engine::World::current().CreateObject("Faction", &transform());
    return o->AddComponent<Faction>();
  }
  int last = static_cast<int>(factionPrefabs.size()) - 1;
  // With three templates, index 5 becomes 2 and a warning is logged, so a wrong number still
  // yields a faction.
  int clamped = std::clamp(index, 0, last);
  if (clamped != index)
    engine::Log::Warning("Faction " + std::to_string(index) + " does not exist; using " + std::to_string(clamped) + ".");
  return Faction::Instantiate(*factionPrefabs[static_cast<size_t>(clamped)], &transform());
}

void SinglePlayerScenario::InitBots(const std::vector<Config::Participant>& enemies, int difficulty, bool demo) {
  for (size_t i = 0; i < enemies.size(); ++i) {
    const Config::Participant& p = enemies[i];
    Faction* faction = MakeFaction(p.faction);
    BotController* bot = nullptr;
    if (botPrefab) {
      engine::GameObject* o = engine::World::current().Instantiate(*botPrefab, &faction->transform());
      bot = o->GetComponent<BotController>();
    }
    // Reached without a prefab, and also when the prefab's object carries no BotController.
    if (!bot) bot = engine::World::current().CreateObject("Bot", &faction->transform())->AddComponent<BotController>();
    ControlPoint* point = map->GetFreeMainControlPoint();
    faction->Init(point, p.resources, demo);
    // Single settings win over the common one: with botDifficulties holding just 2 and a
    // difficulty of 1, three bots get 2, 1 and 1.
    int level = i < botDifficulties.size() ? botDifficulties[i] : difficulty;
    bot->Init(static_cast<int>(i), this, faction, p.technologies, level);
    factions.push_back(faction);
    bots.push_back(bot);
  }
}

void SinglePlayerScenario::InitPlayer(const Config::Participant& player, bool spectator) {
  if (!playerController)
    playerController =
        engine::World::current().CreateObject("PlayerController", &transform())->AddComponent<PlayerControllerBase>();
  // A spectator gets no faction and asks for no base, which agrees with participants() leaving the
  // player out of a demo.
  if (spectator) {
    playerController->Init(this);
    return;
  }
  Faction* faction = MakeFaction(player.faction);
  ControlPoint* point = map->GetFreeMainControlPoint();
  faction->Init(point, player.resources, true);
  playerController->Init(this, faction, player.technologies);
  factions.push_back(faction);
}

void SinglePlayerScenario::InitScenario(Mode mode) {
  mode_ = mode;
  const bool withPlayer = playerController && playerController->faction();
  switch (mode) {
    case Mode::Deathmatch:
    case Mode::Domination:
    case Mode::Ranking:
      // The player's team is added first in each mode, and ForcedComplete relies on it being at
      // index 0. A player and three bots make four teams here, but two in Survival.
      if (withPlayer) teams.emplace_back().AddTeammate(playerController);
      for (FactionController* bot : bots) teams.emplace_back().AddTeammate(bot);
      break;
    case Mode::Survival:
      if (withPlayer) {
        teams.emplace_back().AddTeammate(playerController);
        if (!bots.empty()) {
          Team& others = teams.emplace_back();
          for (FactionController* bot : bots) others.AddTeammate(bot);
        }
      } else if (!bots.empty()) {  // a demo with no bots has nobody to form teams from
        // One bot stands in for the player against the rest: of four bots with lone 2, the first
        // team is bot 2 and the second is 0, 1 and 3.
        int lone = engine::Random::Range(0, static_cast<int>(bots.size()));
        teams.emplace_back().AddTeammate(bots[static_cast<size_t>(lone)]);
        if (bots.size() >= 2) {
          Team& others = teams.emplace_back();
          for (size_t i = 0; i < bots.size(); ++i)
            if (static_cast<int>(i) != lone) others.AddTeammate(bots[i]);
        }
      }
      break;
  }
  // AddEnemy works in one direction, so each pair is visited both ways: three teams give six
  // calls.
  for (size_t i = 0; i < teams.size(); ++i)
    for (size_t j = 0; j < teams.size(); ++j)
      if (i != j) teams[i].AddEnemy(teams[j]);
}

void SinglePlayerScenario::InitPirates() {
  if (!piratesPrefab) return;
  engine::GameObject* o = engine::World::current().Instantiate(*piratesPrefab, &transform());
  PiratesBase* pirates = o->GetComponent<PiratesBase>();
  // When the pirates cannot be initialised the battle simply goes on without them.
  if (!pirates || !pirates->Init(this)) return;
  pirates_ = pirates;
  for (Faction* faction : factions) {
    pirates->AddEnemy(faction);
    faction->AddEnemy(pirates->faction());
  }
  // Added after the loop, so the pirates do not become their own enemy. They join no team and so
  // have no say in when the battle ends.
  factions.push_back(pirates->faction());
}

void SinglePlayerScenario::Surrender(FactionController* controller) {
  if (completed_) return;  // the outcome is told once
  int active = 0;
  for (Team& team : teams) {
    if (team.Contains(controller)) team.RemoveTeammate(controller);
    if (team.active()) ++active;
  }
  // Counted after the removal: of three single-bot teams, the first surrender leaves two and the
  // battle goes on, the second leaves one and ends it. When playerController gives up it ends at
  // once, and every team still active is told it succeeded.
  if (active >= 2 && controller != playerController) return;
  for (const Team& team : teams) team.ScenarioComplete();
  Complete();
}

void SinglePlayerScenario::ForcedComplete(bool victory) {
  if (completed_) return;
  // Team 0 gets the given result, team 1 the opposite and later teams a defeat: with three teams
  // and victory false that is false, true, false.
  for (size_t i = 0; i < teams.size(); ++i) teams[i].ScenarioComplete(i == 0 ? victory : (i == 1 ? !victory : false));
  Complete();
}
