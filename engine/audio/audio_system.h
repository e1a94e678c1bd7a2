// The audio frame: once per frame (the loop's Render step, after every update)
// it moves the mixers' blends on by the unscaled frame time, stops sources whose
// clip has ended, gives waiting sources a voice and sends every playing source's
// gain, pitch and position, and the listener's pose and volume, to the device.
// One per World, while it lives; sources play and stop without it, but are
// heard and blended only through it.
#pragma once

#include "engine/core/world.h"

namespace engine {

class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void Render() override { Update(world_.unscaledDeltaTime()); }
  /// One audio frame of dt unscaled seconds.
  void Update(float dt);

 private:
  World& world_;
};

}  // namespace engine
