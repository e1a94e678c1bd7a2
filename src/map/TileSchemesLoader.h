// Reads the authored tile schemes: for each tile kind, the tiles it has, each
// with the model it shows and the neighbourhoods it fits.
//
//   {"Sand": [Element...], "LowGround": [...], "HighGround": [...],
//    "Lift": [...], "Obstacle": [...], "Props": [...]}
//   Element: {"model": "CliffEdge", "turn": 90, "rotatable": false,
//             "mask": ["?.?", "###", "?#?"]}
//
// A mask is the 3 by 3 neighbourhood seen from above, north (+z) row first and
// west (-x) column first: '#' the neighbour must be of the kind, '.' it must
// not, '?' either. The centre is '#' or '?'. "turn" (0, 90, 180 or 270 degrees
// about the up axis) is how the tile stands; a rotatable tile is turned at
// random instead. Two tiles of one kind that fit the same neighbourhood are
// refused, naming the mask and both tiles. The file is read strictly: the
// first fault names the file and the field, and nothing is loaded.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_strict.h"
#include "map/Tiles.h"

struct TileSchemesFile {
  struct Element {
    std::string model;
    int turn = 0;
    bool rotatable = false;
    std::vector<std::string> mask;
    /// The pattern in TileMask's order, read from the mask rows.
    TileMask tileMask;

    template <class V> void Fields(V& v) {
      v("model", model);
      v("turn", turn, engine::json::Range(0, 270).Optional());
      v("rotatable", rotatable, engine::json::Optional());
      v("mask", mask, engine::json::Items(3, 3));
    }
  };
  /// Indexed by SchemeType.
  std::vector<std::vector<Element>> schemes = std::vector<std::vector<Element>>(SCHEME_TYPES);

  template <class V> void Fields(V& v) {
    for (int i = 0; i < SCHEME_TYPES; ++i) v(SchemeTypeName(static_cast<SchemeType>(i)), schemes[static_cast<size_t>(i)]);
  }
};

namespace TileSchemesLoader {

/// The schemes from JSON text; `file` only names the source in messages.
std::optional<TileSchemesFile> Parse(std::string_view text, const std::string& file, std::string* error = nullptr);
std::optional<TileSchemesFile> Load(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace TileSchemesLoader
