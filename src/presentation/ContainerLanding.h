// What the player sees and hears when a construction crate lands: a ring of
// dust round it and the landing sound.
#pragma once

#include "battle/units/BuildingContainer.h"
#include "engine/audio/audio_source.h"
#include "foundation/AObject.h"

class EffectsLibrary;

class ContainerLanding : public AObject, public BuildingContainer::Landing {
 public:
  /// The landing sound; may be absent.
  engine::AudioSource* audioSource = nullptr;
  /// Puffs in the ring of dust.
  int puffs = 12;

  /// Dust round dustPoint, the ring dustSize across; then the sound.
  void Land(engine::Vector3 dustPoint, float dustSize) override;

 protected:
  void Start() override;

 private:
  EffectsLibrary* effectsLibrary = nullptr;
};
