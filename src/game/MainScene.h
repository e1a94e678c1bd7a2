// The menu scene "Main": the interface root, the main screen, the yes/no
// dialog and the loading screen under one states controller, the game modes
// and the menu's controller, over a dark backdrop.
#pragma once

#include "engine/core/world.h"

void BuildMainScene(engine::World& world);

