// The tile spawner's schemes for every environment setting, assembled from the
// authored schemes (content/tiles/tile_schemes.json) and the tile models.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "map/TileSchemesLoader.h"
#include "map/Tiles.h"

namespace content {

using TileSchemeSet = std::vector<std::shared_ptr<const TileSchemes>>;

/// The schemes of a read file, each element's template drawing its model with the
/// shared tile material; false and "file: Kind[i].model ..." for a model the
/// tile set does not have.
std::optional<TileSchemeSet> MakeTileSchemes(const TileSchemesFile& file, const std::string& source,
                                             std::string* error = nullptr);
/// content/tiles/tile_schemes.json of the content folder, read and assembled.
std::optional<TileSchemeSet> LoadTileSchemes(const std::filesystem::path& contentFolder, std::string* error = nullptr);
/// The one material every tile draws with: lit, coloured by its vertices.
std::shared_ptr<engine::Material> TileMaterial();

}  // namespace content
