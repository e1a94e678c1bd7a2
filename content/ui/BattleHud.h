// The battle's interface, built in code: the states controller and the HUD
// (six buttons with drawn pictograms, the minimap, the
// resources bar, the two order panels, the notifications, the edge scroller
// and the battlefield's gesture recogniser behind them all) laid out against
// the safe area, with the production screens, the pause menu, the final
// message, the statistics and the loading screen.
#pragma once

#include <string>

#include "engine/core/object.h"

class HUD;
class UIStatesController;

namespace content::ui {

struct BattleInterface {
  UIStatesController* states = nullptr;
  HUD* hud = nullptr;
};

/// Buttons of the buildings and the mechs panels; each holds at least its queue's limit.
inline constexpr int kBuildingButtons = 3;
inline constexpr int kMechButtons = 5;

/// Builds the interface under the root (the interface manager's object). Every screen starts hidden.
BattleInterface BuildBattleInterface(engine::Transform* root);

}  // namespace content::ui
