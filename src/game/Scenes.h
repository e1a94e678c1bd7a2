// The game's scenes, by build index: "Boot" (0), the menu "Main", the battle "Map".
#pragma once

#include "engine/core/world.h"

void RegisterScenes(engine::World& world);
