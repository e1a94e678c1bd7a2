// The corporations a battle can field, in the order the menus list them: a
// participant's faction number indexes this list.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace content {
const std::vector<const engine::Template*>& FactionTemplates();
}
