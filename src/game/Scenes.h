// The game's scenes, by build index: "Boot" (0), then the menu "Main".
#pragma once

#include "engine/core/world.h"

void RegisterScenes(engine::World& world);
