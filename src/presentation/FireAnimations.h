// The weapons' shots: shells, tracers and plasma bolts flying at the target,
// laser and lightning beams held on it, and rocket salvos. What the battle
// reads of them (the delays, isPlaying, the barrel and fire-point counters, a
// salvo's count and cooldown) comes only from the battle's state and the frame
// time, so a battle lands its hits alike with or without the looks: the
// flashes, particles, beams, rockets and sounds are drawn only when present,
// and their randomness (the aim spread, clips, pitches) comes from
// Random::Visual(). A projectile's hit is timed to the target's pivot itself;
// the drawn projectile aims at a point up to SPREADING from it, which it
// reaches at most SPREADING / mountSpeed seconds apart, below one physics step.
#pragma once

#include <memory>
#include <vector>

#include "battle/units/MechFireAnimation.h"
#include "battle/units/UnitRef.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/curve.h"
#include "engine/core/world.h"
#include "foundation/Utils.h"
#include "presentation/Effect.h"
#include "presentation/EffectsLibrary.h"

class LaserEffect;
class LightingEffect;

/// The sound step the projectile weapons share: the next source in turn, a random clip and pitch.
struct FireSounds {
  static constexpr float MIN_PITCH = 0.8f;
  static constexpr float MAX_PITCH = 1.2f;
  std::vector<engine::AudioSource*> audioSources;
  std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
  int audioSourceIndex = 0;
  void PlaySound();
};

/// What a projectile shot works out: where it starts, where it is drawn to, and when it lands.
struct ProjectileShot {
  engine::Vector3 start;
  engine::Vector3 direction;
  /// Seconds to the target's pivot: the battle's delay.
  float delay = 0;
};
/// origin: the direction base; muzzle: where the projectile leaves; pivot: the target's pivot.
ProjectileShot AimProjectile(engine::Vector3 origin, engine::Vector3 muzzle, engine::Vector3 pivot, float mountSpeed);

class CannonFireAnimation : public MechFireAnimation {
 public:
  static constexpr float SPREADING = 0.1f;
  static constexpr float TRACER_OFFSET = 0.15f;
  static constexpr float FLASH_SIZE = 0.3f;

  struct MovingAnimation {
    engine::Transform* transform = nullptr;
    engine::Vector3 pointA, pointB;
  };

  std::vector<engine::Transform*> elements;
  float firePointOffset = 0;
  engine::Vector3 animationDirection{0, 0, -0.2f};
  float animationTime = 0.2f;
  float mountSpeed = 50;
  FireSounds sounds;

  float Fire(Unit* target) override;
  void Release() override;
  int firePointIndex() const { return firePointIndex_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void RecordRest();
  std::vector<engine::Vector3> defaultPositions;
  int firePointIndex_ = 0;
  MovingAnimation movingAnimation;
  float animationTimer = 0;
  EffectsLibrary* effectsLibrary = nullptr;
};

class GatlingFireAnimation : public MechFireAnimation {
 public:
  static constexpr float SPREADING = 0.1f;
  static constexpr float TRACER_OFFSET = 0.15f;
  static constexpr float GLOW_SIZE = 0.25f;

  std::vector<engine::Transform*> elements;
  float firePointOffset = 0;
  /// Degrees a second about the barrels' own axes while spinning.
  engine::Vector3 rotateAngle{0, 0, 720};
  float animationTime = 0.3f;
  float mountSpeed = 60;
  FireSounds sounds;

  float Fire(Unit* target) override;
  void Release() override;
  int firePointIndex() const { return firePointIndex_; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  int firePointIndex_ = 0;
  float timer = 0;
  EffectsLibrary* effectsLibrary = nullptr;
};

class PlasmaFireAnimation : public MechFireAnimation {
 public:
  static constexpr float SPREADING = 0.1f;
  static constexpr float TRACER_OFFSET = 0.15f;
  static constexpr float FLASH_SIZE = 0.3f;

  float mountSpeed = 30;
  /// Local to the animation's object.
  std::vector<engine::Vector3> firePoints;
  FireSounds sounds;

  float Fire(Unit* target) override;
  int firePointIndex() const { return firePointIndex_; }

 protected:
  void Start() override;

 private:
  int firePointIndex_ = 0;
  EffectsLibrary* effectsLibrary = nullptr;
};

/// Laser and lightning: the beam is held on the target for delay seconds, then the damage lands.
class BeamFireAnimation : public MechFireAnimation {
 public:
  static constexpr float FLASH_SIZE = 0.5f;
  static constexpr float BOUND_RATE = 0.75f;

  float delay = 0.5f;
  engine::AudioSource* audioSource = nullptr;
  engine::AnimationCurve startVolumeAnimCurve;
  engine::AnimationCurve startPitchAnimCurve;
  float soundAnimationTime = 0.25f;

  bool isPlaying() const override { return timer > 0; }
  float Fire(Unit* target) override;
  void Release() override;

 protected:
  void Start() override;
  void LateUpdate() override;
  virtual int startPoints() const = 0;
  virtual engine::Vector3 startPoint(int index) const = 0;
  virtual EffectsLibrary::EffectType flashType() const = 0;
  virtual void ShowBeam(engine::Vector3 point, float offset) = 0;
  virtual void HideBeam() = 0;

 private:
  float soundAnimationTimer = 0;
  float timer = 0;
  UnitRef target;
  /// Where the beam ends while its target is gone.
  engine::Vector3 lastPoint;
  float lastOffset = 0;
  EffectsLibrary* effectsLibrary = nullptr;
};

class LaserFireAnimation : public BeamFireAnimation {
 public:
  LaserEffect* effect = nullptr;

 protected:
  int startPoints() const override;
  engine::Vector3 startPoint(int index) const override;
  EffectsLibrary::EffectType flashType() const override { return EffectsLibrary::EffectType::Flash; }
  void ShowBeam(engine::Vector3 point, float offset) override;
  void HideBeam() override;
};

class LightingFireAnimation : public BeamFireAnimation {
 public:
  LightingEffect* effect = nullptr;

 protected:
  int startPoints() const override;
  engine::Vector3 startPoint(int index) const override;
  EffectsLibrary::EffectType flashType() const override { return EffectsLibrary::EffectType::LightingFlash; }
  void ShowBeam(engine::Vector3 point, float offset) override;
  void HideBeam() override;
};

/// A rocket of a salvo: flies a curve bent sideways at random, homing on its
/// target's pivot, trailing smoke, and bursts near it; it vanishes without a
/// burst when its target's life ends.
class RocketAnimation : public Effect {
 public:
  static constexpr float MIN_PITCH = 0.8f;
  static constexpr float MAX_PITCH = 1.2f;
  static constexpr float SMOKE_OFFSET = 0.4f;
  static constexpr float SPREADING = 1.0f;
  static constexpr float MIN_BOUND_OFFSET = 0.5f;
  static constexpr float MAX_BOUND_OFFSET = 1.0f;

  engine::AudioSource* audioSource = nullptr;
  /// The burst's sound; none plays without it.
  const engine::Template* soundExplosionEffect = nullptr;

  /// An instance of the template at the pose, flying at target for time seconds.
  static RocketAnimation* Instantiate(const engine::Template& prefab, engine::Vector3 position,
                                      engine::Quaternion rotation, Unit* target, float time);
  void Init(Unit* target, float time);
  Unit* target() const { return target_.get(); }
  float time() const { return time_; }
  const QuadBez& curve() const { return quadBez; }

 protected:
  void Start() override;
  void Update() override;

 private:
  UnitRef target_;
  float time_ = 1;
  float timer = 0;
  EffectsLibrary* effectsLibrary = nullptr;
  QuadBez quadBez;
};

/// A salvo of rocketsCount rockets, launchDelay apart, from the fire points in
/// turn. Each rocket's hit lands its flight time after its launch; the flight
/// time runs from the launcher to the target's surface.
class RocketsFireAnimation : public MechFireAnimation {
 public:
  std::vector<engine::Transform*> firePoints;
  /// The rocket drawn; a salvo without it still times its hits.
  const engine::Template* rocketPrefab = nullptr;
  float mountSpeed = 10;
  float launchDelay = 0.1f;
  int rocketsCount = 6;

  bool isMultiFire() const override { return true; }
  bool isPlaying() const override { return count_ > 0; }
  std::vector<float> MultiFire(Unit* target) override;
  void Release() override;
  int count() const { return count_; }
  float cooldown() const { return cooldown_; }
  int firePointIndex() const { return firePointIndex_; }

 protected:
  void LateUpdate() override;

 private:
  UnitRef target;
  float time = 0;
  float cooldown_ = 0;
  int count_ = 0;
  int firePointIndex_ = 0;
};
