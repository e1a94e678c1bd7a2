// The views the looks put on the unit templates: a building's, a mining drone's
// and a mech body's view with its minimap marker in the faction's colour, the
// status bar every unit makes over itself, and the control point's capture ring.
// Sizes, colours and speeds here are the authored looks.
#pragma once

#include <vector>

#include "engine/core/world.h"
#include "engine/render/renderer.h"

class ControlPointView;

namespace content::models {

/// The bar over units, made once per unit instance: static for buildings,
/// dynamic (facing the screen again after every frame) for units that turn.
const engine::Template& StatusBarTemplate(bool dynamic);

/// The building's view (the refinery's and the station's with their idle motion),
/// its minimap marker and its status bar. schemes: the renderers in the owner's
/// colours; all: every renderer of the model.
void DressBuildingView(engine::GameObject& root, const std::vector<engine::Renderer*>& schemes,
                       const std::vector<engine::Renderer*>& all);
/// The mining drone's view with its laser, marker and bar.
void DressDroneView(engine::GameObject& root, const std::vector<engine::Renderer*>& schemes,
                    const std::vector<engine::Renderer*>& all);
/// A mech body's minimap marker and status bar.
void DressMechBody(engine::GameObject& root);
/// The capture ring under a control point, active from set-up and shown through its renderer.
void DressCaptureRing(engine::GameObject& root, ControlPointView& view);

}  // namespace content::models
