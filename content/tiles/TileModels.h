// The battlefield's tile models, made by code: ground, shores, rims, cliffs,
// lift ramps, obstacles and props, in the colours of each environment setting.
//
// A tile is one flat-shaded mesh in its cell's frame: x and z from -0.5 to 0.5,
// y its height (sand 0, low ground 0.1, plateaus 2.0). Shapes that depend on
// their neighbours are built for one orientation (open sides named below at
// no turn) and turned by quarter turns about the up axis, a turn of 90 degrees
// taking north (+z) to east (+x). Faces run down to below the water, so any cell
// next to water or lower ground is closed; faces meet at the cell's corners,
// so neighbours fit whatever their own shape.
//
// Shapes, with the sides that are open at no turn:
//   Full (none), Edge (north), Corner (north, east), Strip (north, south),
//   End (north, east, south), Island (all four).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace content::tiles {

/// The environment settings the tiles know, in the battle configuration's order.
enum Setting { DESERT = 0, BARREN = 1, ICE = 2 };
inline constexpr int SETTINGS = 3;

/// Depth every open face runs down to (below the water's surface).
inline constexpr float FACE_BOTTOM = -0.3f;
/// Height of the water's surface in the water's frame.
inline constexpr float WATER_LEVEL = -0.08f;

/// The variants of a model for one setting; empty for a name no model has.
std::vector<std::shared_ptr<engine::Mesh>> Variants(const std::string& model, int setting);
/// Every model name the tile set can use.
const std::vector<std::string>& ModelNames();
/// The flat minimap square of a model's kind, in the minimap's colours.
std::shared_ptr<engine::Mesh> MiniMapMesh(const std::string& model);
/// The water's colour for each setting.
engine::Color WaterColor(int setting);

}  // namespace content::tiles
