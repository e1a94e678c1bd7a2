// The battle's effects as authored data: the particle emitters of the effects
// library with their generated textures, the beams' looks (emitters.json) and
// each platform's moving animation (moving.json), all read strictly.
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"

class EffectsLibrary;
namespace engine {
class Texture;
}

namespace content::effects {

/// The scene's effects library with its thirteen emitters; null (with the message
/// logged once) when emitters.json is refused.
EffectsLibrary* BuildEffectsLibrary(engine::World& world);

/// Templates of the beams; their build is empty when emitters.json is refused.
const engine::Template& LaserTemplate();
const engine::Template& LightningTemplate();

/// Puts the platform's moving animation on a platform template's root and hands
/// it to its MechPlatform; nothing for a platform moving.json does not name.
void DressMovingAnimation(engine::GameObject& root, const std::string& platform);
/// The drawn parts of a weapon's or turret's shots: the beam of a laser or
/// lightning at its first fire point, the rocket of a salvo, and their sounds.
void DressFireAnimation(engine::GameObject& root);
/// Hands a fitted weapon's cannon or gatling its model's barrels ("Barrel0"...,
/// each with its "Muzzle" at the tip) in place of the fire points that stood for
/// them, the muzzles' distance becoming firePointOffset: the barrels then recoil
/// and spin where they are drawn, and a shot leaves from the same muzzle.
/// Looks or none, since shots leave from there; nothing when the model has fewer.
void FitBarrels(engine::GameObject& root);
/// A salvo's rocket: a pooled effect with its body, smoke trail, flight sound and burst.
const engine::Template& RocketTemplate();

/// Reads text as emitters.json is read; false and "source: field why" when it would be refused.
bool CheckEmitters(const std::string& text, const std::string& source, std::string* error);

/// The first fault of emitters.json or moving.json; empty when both read.
const std::string& EffectsError();

/// The emitter texture of that name (dot, spark, smoke, tread, foot, scorch, plasma), made once.
std::shared_ptr<engine::Texture> ParticleTexture(const std::string& name);

}  // namespace content::effects
