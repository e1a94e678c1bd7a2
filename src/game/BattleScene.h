// The battle scene "Map": the map with its fog, the hit queue, the object pool,
// the pickable elements and the scenario that sets the battle up.
#pragma once

#include "engine/core/world.h"

class SinglePlayerScenario;

void BuildBattleScene(engine::World& world);
/// The battle scene's scenario, once the scene is built.
SinglePlayerScenario* FindBattleScenario();
