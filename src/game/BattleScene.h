// The battle scene "Map": the map with its fog, the hit queue, the object pool,
// the pickable elements and the scenario that sets the battle up. The tutorial
// and the staged scenes are built from the same parts with scenarios of their own.
#pragma once

#include <string>

#include "engine/core/world.h"

class DynamicCamera;
class HUD;
class Map;
class PlayerController;
class SinglePlayerScenario;

void BuildBattleScene(engine::World& world);

/// What every battle scene holds, the tutorial's too.
struct BattleSceneParts {
  Map* map = nullptr;
  DynamicCamera* camera = nullptr;
  HUD* hud = nullptr;
  PlayerController* player = nullptr;
};
/// The object pool, the hit queue, the interface with the HUD and its sounds, the camera rig,
/// the shared emitters, and the map with its fog; the scenario comes next.
BattleSceneParts BuildBattleGround(engine::World& world);
/// The player's controller, made by the caller on the camera rig, gets the camera, the HUD,
/// the minimap's frame, the rally point, the commands and the placement preview.
void WireBattlePlayer(engine::World& world, BattleSceneParts& parts, PlayerController& player);
/// Last, once the factions' templates are made: the effects' warm-up, the battlefield's drawing
/// where there is a screen, and the interface's model icons.
void FinishBattleScene(engine::World& world, const BattleSceneParts& parts);
/// Why the authored content cannot field a battle (the loader's one message,
/// naming the file and the field); empty when it can. Loaded once.
std::string BattleContentError();
/// The number of map sizes the authored map sets offer (read once, shared with the battle scene); 0 when they do not load.
int BattleMapSizes();
/// The battle scene's scenario, once the scene is built.
SinglePlayerScenario* FindBattleScenario();
