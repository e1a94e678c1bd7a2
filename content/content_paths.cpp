/*
 * Builds each content path from Directory() and hands the authored files to their loaders, passing
 * results and errors straight back; nothing is cached, so a repeated call reads again.
 */
#include "content/content_paths.h"

#include <cstdlib>

#include "battle/technology/TechnologySet.h"
#include "content/units/unit_settings.h"
#include "map/MapConfigLoader.h"

namespace content {
std::filesystem::path Directory() {
  // An empty variable counts as unset; otherwise the paths would become relative to the working
  // directory.
  if (const char* env = std::getenv("IRONFIELD_CONTENT"); env && *env) return env;
  // The fallback folder is a macro that the build has to define.
  return IRONFIELD_CONTENT_DIR;
}

std::filesystem::path MapSetsFile() { return Directory() / "maps" / "map_sets.json"; }
std::filesystem::path TechnologiesFolder() { return Directory() / "technologies"; }
std::filesystem::path GameFolder() { return Directory() / "game"; }
std::filesystem::path UnitSettingsFile() { return Directory() / "units" / "units.json"; }

std::optional<Map::MapConfigsManager> LoadMapSets(std::string* error) {
  return MapConfigLoader::Load(MapSetsFile(), error);
}

std::unique_ptr<TechnologySet> LoadTechnologies(std::string* error) {
  return TechnologyLoader::Load(TechnologiesFolder(), error);
}
}  // namespace content

namespace content {
bool LoadUnitSettings(UnitSettings& settings, std::string* error) {
  return UnitSettings::Load(UnitSettingsFile(), settings, error);
}
}  // namespace content
