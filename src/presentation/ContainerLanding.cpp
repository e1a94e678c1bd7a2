/*
 * Spreads puffs of dust outward in a ring through the scene's effects library, then plays the
 * sound, skipping either part when its library or source is absent.
 */
#include "presentation/ContainerLanding.h"

#include <cmath>

#include "engine/core/random.h"
#include "presentation/EffectsLibrary.h"

using engine::Vector3;

void ContainerLanding::Start() { effectsLibrary = EffectsLibrary::Find(); }

void ContainerLanding::Land(Vector3 dustPoint, float dustSize) {
  // A crate landing before its first frame has not looked for the library yet.
  if (!effectsLibrary) effectsLibrary = EffectsLibrary::Find();
  if (effectsLibrary && puffs > 0) {
    engine::RandomGenerator& rng = engine::Random::Visual();
    const float radius = dustSize * 0.5f;
    for (int i = 0; i < puffs; ++i) {
      // Each puff has an even slot and strays at most 0.3 of it: with 12 puffs a slot is 30
      // degrees, so neighbours stay at least 12 degrees apart.
      const float a = (static_cast<float>(i) + rng.Range(-0.3f, 0.3f)) * 2 * engine::Mathf::PI / static_cast<float>(puffs);
      const Vector3 out{std::sin(a), 0, std::cos(a)};
      effectsLibrary->Emit(EffectsLibrary::EffectType::Dust, dustPoint + out * radius, out * rng.Range(0.8f, 1.6f),
                           dustSize * rng.Range(0.35f, 0.5f), rng.Range(0.9f, 1.4f));
    }
  }
  if (audioSource) audioSource->Play();
}
