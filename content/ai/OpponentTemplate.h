// The opponent template: a bot's controller with its eight modules, tuned by
// the authored levels and module settings of content/ai.
#pragma once

#include <string>

#include "engine/core/world.h"

struct AISettings;

namespace content {
/// The settings of content/ai, loaded once; null, with the reason in error, when they do not load.
const AISettings* AISettingsData(std::string* error = nullptr);
/// Null, with the reason in error, when the settings do not load: then no bot can play.
const engine::Template* OpponentTemplate(std::string* error = nullptr);
/// The number of difficulty levels; 0 when the settings do not load.
int DifficultyLevels();
}  // namespace content
