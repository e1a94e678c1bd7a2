// The production screens' contents, laid out inside their dialogs: the
// building tree (a button a building type with its icon, name and price, and
// the lines between them), the building card with repair and demolition, the
// constructor (platform and weapon tabs, the mech's icon, four parameters and
// the priced construct button) and the two upgrade lines with their level bars.
// Each screen has its info view (nothing, a message or a list) and a close button.
#pragma once

#include "engine/core/math.h"

class BuildingScreen;
class BuildingsScreen;
class ConstructorScreen;
class UpgradesScreen;

namespace content::ui {

/// Dialog sizes the battle interface builds the screens at.
inline constexpr engine::Vector2 kBuildingsDialog{900, 620};
inline constexpr engine::Vector2 kBuildingDialog{520, 400};
inline constexpr engine::Vector2 kConstructorDialog{900, 620};
inline constexpr engine::Vector2 kUpgradesDialog{720, 460};
/// Level bars built per upgrade line; a line with fewer levels drops the rest.
inline constexpr int kUpgradeBars = 5;

void LayOutBuildingsScreen(BuildingsScreen& screen);
void LayOutBuildingScreen(BuildingScreen& screen);
void LayOutConstructorScreen(ConstructorScreen& screen);
void LayOutUpgradesScreen(UpgradesScreen& screen);

}  // namespace content::ui
