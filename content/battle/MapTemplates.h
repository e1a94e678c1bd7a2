// Templates of the battlefield's own objects: control points and mineral fields.
#pragma once

#include "engine/core/world.h"

namespace content {
/// A mineral field of five crystals in an arc facing its control point.
const engine::Template& MineralPointTemplate();
/// A control point that spawns MineralPointTemplate fields.
const engine::Template& ControlPointTemplate();
}  // namespace content
