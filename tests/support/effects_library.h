// A bare effects library for tests: thirteen emitters that only take what is
// emitted into them, each with its own start size and lifetime.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "presentation/EffectsLibrary.h"

namespace testing_effects {

inline EffectsLibrary* MakeLibrary(engine::World& world) {
  auto* root = world.CreateObject("EffectsLibrary");
  auto* library = root->AddComponent<EffectsLibrary>();
  for (int i = 0; i < EffectsLibrary::EFFECT_TYPES_COUNT; ++i) {
    auto* p = world.CreateObject("e" + std::to_string(i), &root->transform())->AddComponent<engine::ParticleSystem>();
    p->playOnAwake = false;
    p->startSize = 0.25f + 0.01f * static_cast<float>(i);
    p->startLifetime = 20 + static_cast<float>(i);
    p->startColor = {0.2f, 0.4f, 0.6f, 0.8f};
    library->particleSystems.push_back(p);
  }
  return library;
}

}  // namespace testing_effects
