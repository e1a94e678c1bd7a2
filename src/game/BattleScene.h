// The battle scene "Map": the map with its fog, the hit queue, the object pool,
// the pickable elements and the scenario that sets the battle up.
#pragma once

#include <functional>
#include <string>

#include "engine/core/world.h"

class DynamicCamera;
class HUD;
class Map;
class PlayerController;
class Scenario;
class SinglePlayerScenario;
class UIManager;

/// What a battle scene is made of around its scenario.
struct BattleStage {
  Map* map = nullptr;
  PlayerController* player = nullptr;
  DynamicCamera* camera = nullptr;
  UIManager* interface = nullptr;
  HUD* hud = nullptr;
  Scenario* scenario = nullptr;
};

/// The battle scene but its scenario: the pool, the hit queue, the interface with the HUD,
/// the camera, the map with its fog, the player's controller and, where there is something
/// to draw on, the battlefield. makeScenario creates the scenario's object in its place
/// among them; the stage gives it the map and the faction templates.
BattleStage BuildBattleStage(engine::World& world, const std::function<Scenario*(engine::World&)>& makeScenario);
void BuildBattleScene(engine::World& world);
/// Why the authored content cannot field a battle (the loader's one message,
/// naming the file and the field); empty when it can. Loaded once.
std::string BattleContentError();
/// The number of map sizes the authored map sets offer (read once, shared with the battle scene); 0 when they do not load.
int BattleMapSizes();
/// The battle scene's scenario, once the scene is built.
SinglePlayerScenario* FindBattleScenario();
