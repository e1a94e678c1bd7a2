// The corporations a battle can field, in the order the menus list them (a
// participant's faction number indexes this list), and the pirates' faction,
// each with its technologies, upgrade lines and unit templates.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

class TechnologySet;

namespace content {
/// The authored technologies every faction refers to; loaded once, kept for the program's life.
const TechnologySet* Technologies();
/// The four corporations; none when the content cannot be loaded.
const std::vector<const engine::Template*>& FactionTemplates();
/// The pirates' faction; null when the data holds none.
const engine::Template* PiratesFactionTemplate();
/// Why the content cannot field a battle (the loader's message, naming the file
/// and the field); empty when it can.
const std::string& FactionTemplatesError();
}  // namespace content
