// What a window shows when the game cannot start its battle (its content cannot
// be loaded): the message, on a dark screen, until the window closes.
#pragma once

#include <string>

#include "engine/core/world.h"

/// Builds a camera and the message, broken into lines, filling the screen's width.
void BuildRefusalScene(engine::World& world, const std::string& message);
