// The interface's root: the orthographic interface camera (layer 30 only,
// depth-only clear, drawn after every other camera) with the root touch source
// and the sizing that fits its view to the screen. Screens are made as children
// of this object. It stays unrotated, because hit tests read world x and y.
#pragma once

#include "engine/core/world.h"

class UIManager;

namespace content::ui {
/// Drawn after every world camera.
inline constexpr float kInterfaceCameraDepth = 100;
/// Builds the root in the current scene and returns its manager.
UIManager* BuildInterfaceRoot(engine::World& world);
}  // namespace content::ui
