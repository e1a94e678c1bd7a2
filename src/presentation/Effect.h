// Effects that are objects of their own and live in the scene's pool: a
// template's instance is taken with Instantiate and goes back with Remove.
// The simple kinds: a looping sound switched by a child (AudioEffect), an
// effect that returns itself after a delay (AutoRemoveEffect), one that also
// plays its sound once at a random pitch (AutoRemoveAudioEffect), and an
// emitter moved to a point and played (ParticleEffect).
//
// Nothing of the battle reads an effect; randomness comes from Random::Visual().
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/particles.h"
#include "foundation/AObject.h"
#include "foundation/SceneResources.h"
#include "foundation/Utils.h"

class Effect : public AObject {
 public:
  /// An active instance of the template's effect from the pool, at that pose; null when
  /// the template builds no Effect.
  static Effect* Instantiate(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation);
  /// The same, then parented to parent (keeping its world pose).
  static Effect* Instantiate(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation,
                             engine::Transform* parent);
  /// The instance's component of type T.
  template <class T>
  static T* Instantiate(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation) {
    return Pop(prefab, position, rotation, nullptr)->GetComponent<T>();
  }

  /// Unparents the instance, deactivates it and queues it in the pool.
  virtual void Remove();

 private:
  static engine::GameObject* Pop(const engine::Template& prefab, engine::Vector3 position,
                                 engine::Quaternion rotation, engine::Transform* parent);
};

/// A looping sound switched on and off by activating the child that carries it.
class AudioEffect : public Effect {
 public:
  engine::GameObject* element = nullptr;
  engine::AudioSource* audioSource = nullptr;

  void Play();
  void Stop();
  /// Enables or disables the sound source (the fog of war hides the work it belongs to).
  void SetVisible(bool value);
};

/// Returns itself to the pool once delay seconds of physics steps have passed.
class AutoRemoveEffect : public Effect {
 public:
  float delay = 1;
  float timer() const { return timer_; }

 protected:
  void OnEnable() override;
  void FixedUpdate() override;
  float timer_ = 0;
};

/// An auto-removed effect that plays its sound once per activation at a random pitch.
class AutoRemoveAudioEffect : public AutoRemoveEffect {
 public:
  engine::AudioSource* audioSource = nullptr;
  Utils::FloatRange pitchRange{1, 1};

 protected:
  void OnEnable() override;
};

/// An emitter that can be moved to a point and played or stopped.
class ParticleEffect : public Effect {
 public:
  engine::ParticleSystem* effectParticleSystem = nullptr;

  /// Moves the effect to point (world space) and plays the emitter.
  void Play(engine::Vector3 point);
  /// Stops emitting; live particles run out their lives.
  void Stop();
};
