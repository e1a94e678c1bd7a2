// The shots' and destructions' looks that are authored apart from the units:
// the sounds of every weapon and rocket (shots.json), and the explosion flashes,
// each destruction's delay, scorch and debris forces and the pool's warm-up
// sizes (explosions.json), all read strictly. None of it is read by the battle:
// a file that is refused leaves the shots silent and the destructions at their
// code defaults, and says why once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

class ExplosionParticleSystem;
class UnitExplosionEffect;

namespace content::effects {

/// How one kind of debris flies.
struct DebrisLook {
  float minForce = 0.1f, maxForce = 2, explosionRange = 1, rotateForce = 10, randomizeDirectionRate = 0;
  /// Where the pieces are pushed from, in the group's frame ([x, y, z] each); none: its centre.
  std::vector<std::vector<float>> explosionPoints;
  /// The floor the pieces come to rest on, as a height in the group's frame.
  float groundHeight = 0;
  template <class V> void Fields(V& v);
  void Apply(ExplosionParticleSystem& system) const;
};

/// One kind of destruction: its flash (a flashes name, or none), removal delay, scorch and debris.
struct ExplosionLook {
  std::string flash;
  float delay = 2, scorchSize = 2, scorchTime = 2;
  std::vector<float> scorchOffset{0, 0, 0};
  DebrisLook debris;
  template <class V> void Fields(V& v);
  /// The flash template, delay and scorch onto the effect.
  void Apply(UnitExplosionEffect& effect) const;
};

struct ExplosionLooks {
  ExplosionLook building, lab, turret, drone, mech, component;
  /// The six kinds by name (the pool is read beside them).
  template <class V> void Fields(V& v);
  /// Instances made before the battle: of the rocket, of the mech's own
  /// destruction, of each other destruction template (buildings, labs, turrets,
  /// drones) and of each mech component's debris; each flash has its own.
  struct Pool {
    int rockets = 0, mechs = 0, destructions = 0, debris = 0;
    template <class V> void Fields(V& v);
  } pool;
};

/// The shipped explosions.json; code defaults (and no warm-up) when it is refused.
const ExplosionLooks& Explosions();
/// The flash of that name in explosions.json; null for none or an unknown name.
const engine::Template* FlashTemplate(const std::string& name);
/// Every flash of explosions.json (the rocket's burst among them).
std::vector<const engine::Template*> FlashTemplates();
/// The instances of that flash made before the battle; 0 for none or an unknown one.
int FlashPool(const std::string& name);

/// Gives the fire animations under root their sound sources and clips:
/// projectile weapons their sources in turn, beams their loop and start curves,
/// a salvo's rocket is dressed by RocketTemplate.
void DressShotSounds(engine::GameObject& root);
/// The rocket's body, its flight sound and its burst, onto a rocket's root.
void DressRocket(engine::GameObject& root);

/// Reads text as shots.json or explosions.json is read; false and "source: field why" when refused.
bool CheckShots(const std::string& text, const std::string& source, std::string* error);
bool CheckExplosions(const std::string& text, const std::string& source, std::string* error);
/// The first fault of shots.json or explosions.json; empty when both read.
const std::string& ShotLooksError();

}  // namespace content::effects
