// The menu scene "Main": a spaceship over the stars and, above it, the
// campaign's map of planets; the interface root with the main screen, the
// yes/no dialog, the loading screen, the custom game, the corporation choice,
// the campaign screen with its resources bar, the congratulation and the
// research screen under one states controller; the game modes, the campaign
// and the menu's controller.
#pragma once

#include "engine/core/world.h"

void BuildMainScene(engine::World& world);

