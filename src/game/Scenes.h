// The game's scenes, by build index: "Boot" (0), the menu "Main", the battle "Map" and the
// training battle "Tutorial", then the staged scenes (ScriptedScenes.h).
#pragma once

#include "engine/core/world.h"

void RegisterScenes(engine::World& world);

/// At start-up: a battle takes the set-up the menu left in the progress holder; a battle
/// scene started on its own has no holder and shows its demonstration.
void InstallBattleHandOver();
