// The scene "Tutorial": the battle scene's objects with the tutorial's scenario,
// its scripted enemy over a faction of the scene's own, the pointer and the
// stages of content/game/tutorial.json.
#pragma once

#include "engine/core/world.h"

class TutorialScenario;

void BuildTutorialScene(engine::World& world);
/// The tutorial scene's scenario, once the scene is built.
TutorialScenario* FindTutorialScenario();
