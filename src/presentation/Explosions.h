// A unit's destruction as the player sees it: a flash with its sound, a scorch
// mark on the ground and the unit's model broken into debris in its owner's
// colours. Each kind is a pooled effect behind the battle's UnitExplosionView
// and returns itself to the pool after its delay (in physics steps); a mech
// also throws off the debris of its platform and weapon.
#pragma once

#include <memory>
#include <vector>

#include "battle/units/UnitPresentation.h"
#include "engine/render/material.h"
#include "presentation/Effect.h"
#include "presentation/EffectsLibrary.h"
#include "presentation/ExplosionDebris.h"

class Mech;

/// The flash: plays its explosion sound at a random pitch and goes after delay.
class ExplosionEffect : public AutoRemoveAudioEffect {};

using ColorSchemes = std::vector<std::shared_ptr<engine::Material>>;

class UnitExplosionEffect : public Effect, public UnitExplosionView {
 public:
  /// The flash; none without it.
  const engine::Template* explosionEffect = nullptr;
  float delay = 2;
  float scorchSize = 2;
  float scorchTime = 2;
  engine::Vector3 scorchOffset;

  /// Colours, flash and scorch for the unit that was destroyed here.
  void Play(Unit& unit) override;
  virtual void SetColorScheme(int id) { (void)id; }
  virtual void Emit(engine::Vector3 point, bool scorch);
  float timer() const { return timer_; }

 protected:
  void FixedUpdate() override;
  /// Every system of the list takes the scheme's material; an id beyond the list leaves them.
  static void Recolor(const std::vector<ExplosionParticleSystem*>& systems, const ColorSchemes& schemes, int id);
  void EmitFlash(engine::Vector3 point);

 private:
  EffectsLibrary* effectsLibraryReference = nullptr;
  float timer_ = 0;
};

class BuildingExplosionEffect : public UnitExplosionEffect {
 public:
  ExplosionParticleSystem* explosionParticleSystem = nullptr;
  ColorSchemes colorSchemes;
  void SetColorScheme(int id) override { Recolor({explosionParticleSystem}, colorSchemes, id); }
  /// The flash stands at the effect's own position.
  void Emit(engine::Vector3 point, bool scorch) override;
};

class DroneExplosionEffect : public UnitExplosionEffect {
 public:
  std::vector<ExplosionParticleSystem*> explosionParticleSystems;
  ColorSchemes colorSchemes;
  void SetColorScheme(int id) override { Recolor(explosionParticleSystems, colorSchemes, id); }
};

class LabExplosionEffect : public UnitExplosionEffect {
 public:
  std::vector<ExplosionParticleSystem*> explosionParticleSystems;
  ColorSchemes colorSchemes;
  void SetColorScheme(int id) override { Recolor(explosionParticleSystems, colorSchemes, id); }
};

class TurretExplosionEffect : public UnitExplosionEffect {
 public:
  /// The gun's debris group, turned to the gun's last aim.
  engine::Transform* weaponTransform = nullptr;
  std::vector<ExplosionParticleSystem*> explosionParticleSystems;
  ColorSchemes colorSchemes;
  void Play(Unit& unit) override;
  void SetColorScheme(int id) override { Recolor(explosionParticleSystems, colorSchemes, id); }
  void SetWeaponRotation(engine::Quaternion rotation);
};

/// A mech: its own flash and scorch, and the debris of its platform and weapon.
class MechExplosionEffect : public UnitExplosionEffect {
 public:
  void Play(Unit& unit) override;
};

/// The debris of one mech component.
class MechComponentExplosionEffect : public AutoRemoveEffect {
 public:
  ExplosionParticleSystem* explosionParticleSystem = nullptr;
  ColorSchemes colorSchemes;

  /// An instance at the pose, in the colours of the scheme when it has one for it.
  static MechComponentExplosionEffect* Instantiate(const engine::Template& prefab, engine::Vector3 position,
                                                   engine::Quaternion rotation, int colorSchemeId);
  void SetColorScheme(int id);
  void SetGroundHeight(float value);
};
