// The scene's shared particle emitters, one per EffectType: short-lived
// particles that need no object of their own (muzzle flashes, tracers, shells,
// smoke, dust, track and foot prints, scorch marks, plasma) are emitted
// straight into them at world positions.
//
// A scene without a library (the map preview, the icon stage, a battle built
// without looks) finds none: callers test the pointer Find gives, and an
// emitter the library lacks takes nothing.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/particles.h"

class EffectsLibrary : public engine::Component {
 public:
  enum class EffectType {
    Track = 0,
    Tracer = 1,
    Glow = 2,
    ShellExplosion = 3,
    Scorch = 4,
    RocketSmoke = 5,
    Shell = 6,
    FootTrack = 7,
    Dust = 8,
    Flash = 9,
    Plasma = 10,
    LightingFlash = 11,
    PlasmaFlash = 12,
  };
  static constexpr int EFFECT_TYPES_COUNT = 13;
  static constexpr int DEFAULT_COUNT = 1;

  /// Indexed by EffectType.
  std::vector<engine::ParticleSystem*> particleSystems;

  /// The scene's library, found once and kept until it is freed; null when the scene has none.
  static EffectsLibrary* Find();

  using Vector3 = engine::Vector3;
  using Color = engine::Color;

  /// The core form: count particles with these settings (the colour as 8-bit RGBA) into emitter.
  static void Emit(engine::ParticleSystem* emitter, Vector3 position, Vector3 velocity, float size, float lifeTime,
                   Color color, int count);
  void Emit(int index, Vector3 position, Vector3 velocity, float size, float lifeTime, Color color);
  void Emit(EffectType type, Vector3 position, Vector3 velocity, float size, float lifeTime, Color color);
  // Forms that take the rest from the emitter: its start size, lifetime and colour,
  // zero velocity and one particle.
  void Emit(EffectType type, Vector3 position);
  void Emit(EffectType type, Vector3 position, float size);
  void Emit(EffectType type, Vector3 position, Vector3 velocity);
  void Emit(EffectType type, Vector3 position, Vector3 velocity, float lifeTime);
  void Emit(EffectType type, Vector3 position, Vector3 velocity, float size, float lifeTime);
  void Emit(EffectType type, Vector3 position, float size, float lifeTime);
  void Emit(EffectType type, Vector3 position, float size, Color color);
  void Emit(EffectType type, Vector3 position, int count);
  void Emit(EffectType type, Vector3 position, Color color);

  /// The emitter of that type; null when the library lacks it.
  engine::ParticleSystem* emitter(EffectType type) const { return emitter(static_cast<int>(type)); }
  engine::ParticleSystem* emitter(int index) const;
  /// Particles alive in every emitter (diagnostics, the frame benchmark).
  int liveParticles() const;

 protected:
  void OnDestroy() override;
};
