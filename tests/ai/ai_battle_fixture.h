// A battle scene on a generated map with the game's own bots, set up and held
// after its first frame, so a test can arrange the battlefield and step it.
#pragma once

#include <string>
#include <vector>

#include "ai/AIAnalyser.h"
#include "ai/AIController.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "battle/technology/TechnologySet.h"
#include "battle/technology/TechnologyTree.h"
#include "content/battle/FactionTemplates.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "game/BattleScene.h"
#include "game/Scenes.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"

class AIBattle {
 public:
  /// With allTechnologies, each bot has every technology of its tree, as quick games give them;
  /// without demo, a player (with the scenario's stand-in controller) takes the first base.
  AIBattle(int size, int bots, uint32_t seed, bool allTechnologies = false,
           Scenario::Mode mode = Scenario::Mode::Deathmatch, bool demo = true) {
    engine::Random::InitState(seed);
    config.size = size;
    config.resources = 1500;
    config.difficulty = 1;
    config.demo = demo;
    config.mode = mode;
    for (int i = 0; i < bots; ++i)
      config.enemies.push_back({i % 4, 300, allTechnologies ? TreeTechnologies(i % 4) : std::vector<std::string>{}});
    RegisterScenes(world);
    auto previous = SinglePlayerScenario::gameConfigSource;
    SinglePlayerScenario::gameConfigSource = [this] { return &config; };
    world.LoadSceneNow("Map");
    scenario = FindBattleScenario();
    world.Frame();  // the scenario sets the battle up before its first step
    SinglePlayerScenario::gameConfigSource = previous;
  }

  /// Every technology name of a corporation's tree.
  static std::vector<std::string> TreeTechnologies(int faction) {
    const TechnologySet* set = content::Technologies();
    if (!set || faction >= static_cast<int>(set->factions().size())) return {};
    const TechnologyTree* tree = set->factions()[static_cast<size_t>(faction)].tree;
    return tree ? tree->GetTechnologies() : std::vector<std::string>{};
  }

  AIController* bot(size_t i) const { return static_cast<AIController*>(scenario->bots.at(i)); }
  Faction* faction(size_t i) const { return bot(i)->faction(); }
  Map* map() const { return scenario->map; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }

  /// A free spot for a building in the point's zone; false when there is none.
  bool BuildingSpot(const ControlPoint& point, engine::Vector3& location) const {
    const auto* blocks = map()->GetBuildingBlocks(point.zone());
    if (!blocks) return false;
    for (const BuildingBlock* b : *blocks)
      if (map()->CheckBuildingLocation(b->location, point.zone(), Map::BUILDING_RANGE)) {
        location = map()->MapToWorldPoint(b->location, true);
        return true;
      }
    return false;
  }
  /// A building standing at once in the point's zone, for faction f.
  bool Build(Faction* f, const ControlPoint& point, Building::Type type) {
    engine::Vector3 at;
    if (!BuildingSpot(point, at)) return false;
    f->constructor->ConstructBuilding(type, at, false);
    return true;
  }
  /// A control point nobody holds that has mineral fields and room to build.
  ControlPoint* FreePointWithMinerals() const {
    engine::Vector3 at;
    for (ControlPoint* p : map()->controlPoints)
      if (!p->faction() && !p->mineralsPoints().empty() && BuildingSpot(*p, at)) return p;
    return nullptr;
  }
  /// Runs the analyser's turns until it scans; the number of turns that did not.
  static int ScanNow(AIAnalyser& analyser) {
    for (int waited = 0; waited < 1000; ++waited)
      if (analyser.Perform(0.1f) == 1) return waited;
    return -1;
  }

  engine::World world;
  engine::Navigation nav{world};
  engine::PhysicsScene physics{world};
  Scenario::Config config;
  SinglePlayerScenario* scenario = nullptr;
};
