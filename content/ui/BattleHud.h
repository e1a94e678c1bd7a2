// The battle's interface, built in code: the states controller and the HUD
// (six buttons with drawn pictograms, the minimap, the
// resources bar, the two order panels, the notifications, the edge scroller
// and the battlefield's gesture recogniser behind them all) laid out against
// the safe area, with the production screens, the pause menu, the final
// message, the statistics and the loading screen.
#pragma once

#include <string>

#include "battle/faction/FactionOrderManager.h"
#include "engine/core/object.h"

class HUD;
class UIStatesController;

namespace content::ui {

struct BattleInterface {
  UIStatesController* states = nullptr;
  HUD* hud = nullptr;
};

/// Buttons of the buildings and the mechs panels; each holds at least its queue's limit, so
/// that a paid order always finds its button (the player's controller checks the limits the
/// battle's factions really have when it meets the HUD).
inline constexpr int kBuildingButtons = 3;
inline constexpr int kMechButtons = 5;
static_assert(kBuildingButtons >= FactionOrderManager::DEFAULT_BUILDING_ORDERS, "the buildings panel is short");
static_assert(kMechButtons >= FactionOrderManager::DEFAULT_MECH_ORDERS, "the mechs panel is short");

/// Builds the interface under the root (the interface manager's object). Every screen starts hidden.
BattleInterface BuildBattleInterface(engine::Transform* root);

}  // namespace content::ui
