// Properties every generated map must have, whatever the seed: used by the
// generator's tests over many seeds and sizes.
#pragma once

#include <string>
#include <vector>

#include "map/MapConfig.h"
#include "map/MapData.h"
#include "map/MapGenerator.h"

namespace map_invariants {

/// One line per broken property, each starting with a short key ("reach", "lift"...).
std::vector<std::string> Check(const MapData& data, const MapGenerator& generator, const MapConfig& config);

/// Cells reachable over ground from start: 4-neighbour steps between walkable cells
/// of one level, and between a lift and the low cell in front of it.
std::vector<bool> Reachable(const MapData& data, Map::Point start);

}  // namespace map_invariants
