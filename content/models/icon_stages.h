// The two icon stages (presentation/ModelIcons.h) with the game's models: a
// copy of each model on the icon layer, far from the battlefield, each scaled
// to fill the picture from the stage camera's three-quarter view, lit by the
// stage's own light. Ground shadows are left out of icons.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

class Technology;
class TechnologySet;
class UnitRenderer;
class TechnologyRenderer;

namespace content::models {

/// The battle's stage: every building of the set (the turret and the station
/// too), every platform with every weapon fitted as the battle fits it, the
/// rally point; the factions' owner materials as its colour schemes. A
/// technology whose model the catalogue lacks has no element.
UnitRenderer* BuildUnitRenderer(engine::World& world, const TechnologySet& technologies);

/// The menu's and the campaign's stage: an element for every technology of the
/// set that TechnologyModels gives a model.
TechnologyRenderer* BuildTechnologyRenderer(engine::World& world, const TechnologySet& technologies);

/// The models a technology's icon shows: an upgrade shows the platform or weapon
/// it improves, every other technology the model of its own name; empty when
/// the catalogue has none.
std::vector<std::string> TechnologyModels(const Technology& technology);

}  // namespace content::models
