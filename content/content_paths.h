// Where the authored data lives, and the loaders of the battle's authored files
// bound to it. The game's loaders (map sets, technologies) take the file or the
// folder from their caller; this is the one place that knows the content folder.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "map/Map.h"

class TechnologySet;

namespace content {
struct UnitSettings;

/// $IRONFIELD_CONTENT when set, else the source tree's content/.
std::filesystem::path Directory();
/// maps/map_sets.json of the content folder.
std::filesystem::path MapSetsFile();
/// technologies/ of the content folder.
std::filesystem::path TechnologiesFolder();
/// game/ of the content folder: the persistent holders' templates and the texts.
std::filesystem::path GameFolder();
/// units/units.json of the content folder.
std::filesystem::path UnitSettingsFile();

/// The authored map sets; nullopt, with *error set, when they cannot be loaded.
std::optional<Map::MapConfigsManager> LoadMapSets(std::string* error = nullptr);
/// The authored technologies; null, with *error set, when they cannot be loaded.
std::unique_ptr<TechnologySet> LoadTechnologies(std::string* error = nullptr);
/// The authored unit settings; false, with *error set, when they cannot be loaded.
bool LoadUnitSettings(UnitSettings& settings, std::string* error = nullptr);
}  // namespace content
