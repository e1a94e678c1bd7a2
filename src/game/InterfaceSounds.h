// A scene's interface sounds: one UISoundManager binding every button, tab,
// toggle, draggable button and screen under an interface root to the game's
// interface clips (the interface sets of content/audio/effects.json). The
// battle scene calls it for its HUD; any scene may call it for its own root.
#pragma once

#include "engine/core/object.h"

class UISoundManager;

namespace InterfaceSounds {

/// Sources in the manager's ring.
inline constexpr int kSources = 4;

/// A UISoundManager named "UISoundManager" beside the root, with every element under it
/// (shown or hidden) in its groups; its sources play through the sound service's interface
/// group when there is a sound service. Bound before the scene's first frame.
UISoundManager* Build(engine::Transform& interfaceRoot);

}  // namespace InterfaceSounds
