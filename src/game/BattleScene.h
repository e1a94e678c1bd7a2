// The battle scene "Map": the map with its fog, the hit queue, the object pool,
// the pickable elements and the scenario that sets the battle up.
#pragma once

#include <string>

#include "engine/core/world.h"

class SinglePlayerScenario;

void BuildBattleScene(engine::World& world);
/// Why the authored content cannot field a battle (the loader's one message,
/// naming the file and the field); empty when it can. Loaded once.
std::string BattleContentError();
/// The number of map sizes the authored map sets offer (read once, shared with the battle scene); 0 when they do not load.
int BattleMapSizes();
/// The battle scene's scenario, once the scene is built.
SinglePlayerScenario* FindBattleScenario();
