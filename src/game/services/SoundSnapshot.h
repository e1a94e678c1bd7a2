// One positioned emitter of the sound manager's world ring.
#pragma once

#include <memory>

#include "engine/audio/audio_source.h"
#include "foundation/AObject.h"

class SoundSnapshot : public AObject {
 public:
  /// A world-positioned source on this object.
  engine::Ref<engine::AudioSource> audioSource;

  /// Stops the source, moves to the point, then plays the clip there.
  void Play(std::shared_ptr<const engine::AudioClip> clip, engine::Vector3 point);
};
