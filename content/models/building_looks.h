// The looks that come with building: the construction crate's opening clip,
// dust and sound; the repair drones' models, beams, sparks and sound; and the
// placement preview's ghosts of every building.
#pragma once

#include <memory>
#include <string>

#include "engine/core/animation.h"
#include "engine/core/world.h"

class AudioEffect;
class ParticleEffect;

namespace content {

class UnitTemplates;

namespace models {

/// The crate's "ContainerOpen" clip: the lid flies off and the walls fall
/// outward; its two events at openTime and finishTime (the clip's end).
std::shared_ptr<const engine::AnimationClip> ContainerOpenClip(float openTime, float finishTime);

/// The crate's clip player (the clip's events at its ContainerAnimation's
/// moments), its landing dust and sound. Only with looks.
void DressCrateLooks(engine::GameObject& root);

/// The buildings of one faction send its repair drones, and the drones get their
/// model, beam, sparks and sound; only with looks, so a headless repair flies none.
void DressRepairs(UnitTemplates& templates);

/// Sparks where a working beam meets its point (a repair drone's, a mining drone's), under root.
ParticleEffect* AddSparks(engine::GameObject& root);
/// A looping sound of that clip set under root, switched on and off by its child.
AudioEffect* AddLoop(engine::GameObject& root, const std::string& clipSet);

/// The placement preview: one element per building technology of every faction,
/// a tinted ghost of the building's model.
const engine::Template& BuildingPreviewTemplate();

}  // namespace models
}  // namespace content
