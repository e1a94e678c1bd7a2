// The battle scene with pirates, set up and held before its first physics
// step: a generated map with its fog, the corporations (passive unless a bot
// template is given) and the pirates from content/ai/pirates.json or from the
// settings a test gives. Helpers raise stations, buildings and mechs directly.
// Shared by the tests and the benchmarks.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ai/PiratesCommander.h"
#include "ai/PiratesDefenceModule.h"
#include "ai/PiratesEconomicModule.h"
#include "ai/PiratesHuntingModule.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "battle/units/Building.h"
#include "battle/units/Depot.h"
#include "battle/units/Mech.h"
#include "content/ai/PiratesTemplate.h"
#include "content/battle/FactionTemplates.h"
#include "content/content_paths.h"
#include "engine/core/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "game/BattleScene.h"
#include "player/PlayerController.h"
#include "game/Scenes.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"

class PiratesFixture {
 public:
  struct Options {
    Scenario::Config config;
    uint32_t seed = 1;
    const engine::Template* bot = nullptr;
    std::optional<content::PiratesSettings> settings;
  };

  /// Two passive corporations watched in a demo, on the smallest map.
  static Options Demo(uint32_t seed = 1, int size = 0) {
    Options o;
    o.seed = seed;
    o.config.size = size;
    o.config.resources = 1500;
    o.config.demo = true;
    o.config.pirates = true;
    o.config.enemies = {{0, 300, {}}, {1, 300, {}}};
    return o;
  }

  /// A corporation that does nothing of its own accord.
  static const engine::Template& PassiveBot() {
    static const engine::Template t{"PassiveBot", [](engine::GameObject& g) { g.AddComponent<BotController>(); }};
    return t;
  }

  /// The shipped settings; nullopt, with the reason in *error, when they do not read.
  static std::optional<content::PiratesSettings> DefaultSettings(std::string* error = nullptr) {
    return content::LoadPiratesSettings(content::Directory() / "ai" / "pirates.json", error);
  }

  explicit PiratesFixture(const Options& options) : handed(options.config) {
    engine::Random::InitState(options.seed);
    RegisterScenes(world);
    auto previous = SinglePlayerScenario::gameConfigSource;
    SinglePlayerScenario::gameConfigSource = [this] { return &handed; };
    world.LoadSceneNow("Map");
    scenario = FindBattleScenario();
    scenario->botPrefab = options.bot ? options.bot : &PassiveBot();
    // The player's side starts with what the tests give it, not with the default mech.
    if (auto* player = dynamic_cast<PlayerController*>(scenario->playerController)) player->spawnDefaultMech = false;
    if (options.settings) {
      piratesTemplate = std::make_unique<engine::Template>(
          content::MakePiratesTemplate(*options.settings, content::PiratesFactionTemplate()));
      scenario->piratesPrefab = piratesTemplate.get();
    }
    world.Frame();  // the set-up runs before the scenario's first frame
    SinglePlayerScenario::gameConfigSource = previous;
    map = scenario->map;
    commander = dynamic_cast<PiratesCommander*>(scenario->pirates());
    if (commander) pirates = commander->faction();
  }

  PiratesEconomicModule& economy() const { return *commander->economicModule; }
  PiratesHuntingModule& hunting() const { return *commander->huntingModule; }
  PiratesDefenceModule& defence() const { return *commander->defenceModule; }

  /// A station standing at once on the pirates' spot i.
  Station* RaiseStation(size_t spot) {
    pirates->constructor->ConstructBuilding(PiratesEconomicModule::STATION_INDEX, commander->spots.at(spot), false);
    return commander->stations.empty() ? nullptr : commander->stations.back();
  }
  Mech* SpawnPirate(engine::Vector3 at) {
    return pirates->constructor->ConstructMech(PiratesEconomicModule::PLATFORM_INDEX,
                                               PiratesEconomicModule::WEAPON_INDEX, at);
  }
  /// The faction's cheapest mech.
  static Mech* SpawnMech(Faction* f, engine::Vector3 at) { return f->constructor->ConstructMech(0, 0, at); }

  /// A building of the type standing at once on a free block of the zone; null when none is free.
  Building* Raise(Faction* f, Building::Type type, int zone) {
    const auto* blocks = map->GetBuildingBlocks(zone);
    if (!blocks) return nullptr;
    for (const BuildingBlock* b : *blocks) {
      if (!map->CheckBuildingLocation(b->location, zone, Map::BUILDING_RANGE)) continue;
      f->constructor->ConstructBuilding(type, map->MapToWorldPoint(b->location, true), false);
      return dynamic_cast<Building*>(f->units().back());
    }
    return nullptr;
  }

  /// Physics steps, one frame each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(world.fixedDeltaTime);
  }

  Scenario::Config handed;
  std::unique_ptr<engine::Template> piratesTemplate;  // outlives the world that copies it
  engine::World world;
  engine::Navigation navigation{world};
  engine::PhysicsScene physics{world};
  SinglePlayerScenario* scenario = nullptr;
  Map* map = nullptr;
  PiratesCommander* commander = nullptr;
  Faction* pirates = nullptr;
};
