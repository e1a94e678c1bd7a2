// The campaign's screens as the menu scene lays them out: the corporation
// choice, the campaign screen over the space map with its resources bar, and
// the congratulation. Laid out for a phone in landscape; they read in a
// desktop window too.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace engine {
class Camera;
}
class CongratulationScreen;
class CorporationScreen;
class DominationResourcesBar;
class DominationScreen;
class UIStatesController;

namespace campaign_layouts {
/// One corporation button per faction template, in order.
CorporationScreen* BuildCorporationScreen(engine::Transform* root, UIStatesController* states,
                                          const std::vector<const engine::Template*>& factions);
/// The space map's gestures cast their rays from spaceCamera.
DominationScreen* BuildDominationScreen(engine::Transform* root, UIStatesController* states, engine::Camera* spaceCamera);
DominationResourcesBar* BuildDominationResourcesBar(engine::Transform* root);
/// One emblem per corporation colour.
CongratulationScreen* BuildCongratulationScreen(engine::Transform* root, UIStatesController* states);
}  // namespace campaign_layouts
