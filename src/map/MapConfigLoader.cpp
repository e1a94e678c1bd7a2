/*
 * Turns map-set JSON into a MapConfigsManager, returned only when strict reading and every
 * configuration's Validate succeed. Load reads the file under the size cap and hands its text to
 * Parse.
 */
#include "map/MapConfigLoader.h"

#include "engine/core/json_strict.h"

namespace MapConfigLoader {

std::optional<Map::MapConfigsManager> Parse(std::string_view text, const std::string& file, std::string* error) {
  engine::json::Limits caps;
  caps.maxBytes = MAX_FILE_BYTES;
  caps.maxDepth = 8;
  Map::MapConfigsManager manager;
  if (!engine::json::ReadStrict(text, manager, file, error, caps)) return std::nullopt;
  // The first invalid configuration rejects the whole table. Validate's text starts with the
  // field, giving for example "mapSets[0].configs[2].bases.count must be at least 1 (is 0)" after
  // the file name.
  for (size_t s = 0; s < manager.mapSets.size(); ++s)
    for (size_t c = 0; c < manager.mapSets[s].configs.size(); ++c)
      if (auto e = manager.mapSets[s].configs[c].Validate(); !e.empty()) {
        if (error) *error = file + ": mapSets[" + std::to_string(s) + "].configs[" + std::to_string(c) + "]." + e;
        return std::nullopt;
      }
  return manager;
}

std::optional<Map::MapConfigsManager> Load(const std::filesystem::path& file, std::string* error) {
  std::string text, why;
  if (!engine::json::ReadTextFile(file, MAX_FILE_BYTES, text, &why)) {
    if (error) *error = file.string() + ": " + why;
    return std::nullopt;
  }
  return Parse(text, file.string(), error);
}

}  // namespace MapConfigLoader
