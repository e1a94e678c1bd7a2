// Reads the authored map sets (content/maps/map_sets.json) into the table the
// map picks its configuration from.
//
// The file is a JSON object {"mapSets": [{"name": ..., "configs": [MapConfig...]}]},
// one set per map-size index, read by the strict reader: every field of every
// configuration must be present with its type and range, no unknown field is
// taken, and every configuration must pass MapConfig::Validate. The first fault
// is given with the file and the field's path and nothing is loaded; the caller
// tells it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "map/Map.h"

namespace MapConfigLoader {

/// The shipped file is a few kilobytes; anything near this is not a map-set file.
constexpr size_t MAX_FILE_BYTES = 1u << 20;

/// The sets from JSON text; `file` only names the source in messages.
std::optional<Map::MapConfigsManager> Parse(std::string_view text, const std::string& file,
                                            std::string* error = nullptr);
std::optional<Map::MapConfigsManager> Load(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace MapConfigLoader
