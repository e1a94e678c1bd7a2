// The destruction templates of the models: each building, lab, turret, drone
// and mech component model broken into its pieces in its owner's colours, the
// mech's own flash and scorch, their figures from content/effects/explosions.json;
// and the pool's warm-up of every rocket, flash and debris a big fight needs.
// One template per model, kept for the program's life.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace content::models {

class Model;

enum class Destruction { Building, Lab, Turret, Drone };

/// The destruction of a building, lab, turret or drone of that model.
const engine::Template* DestructionTemplate(const Model& model, Destruction kind);
/// A mech component's debris.
const engine::Template* ComponentDebrisTemplate(const Model& model);
/// A mech's own part of its destruction: its flash and the scorch under it.
const engine::Template& MechDestructionTemplate();

/// Every destruction and component debris template made so far (the models of
/// the factions' templates are made with them).
const std::vector<const engine::Template*>& DestructionTemplates();
const std::vector<const engine::Template*>& ComponentDebrisTemplates();

/// Puts into the scene what fills its pool on the first frame: the authored
/// numbers of rockets, of each flash, of each destruction and of each debris.
void WarmUpEffects(engine::World& world);

}  // namespace content::models
