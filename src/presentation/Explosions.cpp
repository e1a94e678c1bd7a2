/*
 * Plays a unit's destruction once it is told which unit died. Play takes the colours from the
 * unit's faction, then Emit spawns the flash, lays the scorch and restarts the timer that
 * FixedUpdate runs until the effect removes itself. The base Play goes through the virtual
 * SetColorScheme and Emit, so a kind with its own debris only overrides those, while turrets and
 * mechs replace Play to read more from the unit. A mech hands the faction id to separate component
 * effects instead of recolouring itself.
 */
#include "presentation/Explosions.h"

#include "battle/faction/Faction.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Turret.h"
#include "engine/core/world.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// The -1 stands for a unit without a faction; the recolouring code rejects negative ids, so such
// debris keeps the material it already has.
int FactionId(const Unit& unit) { return unit.faction() ? unit.faction()->id : -1; }

}  // namespace

void UnitExplosionEffect::Recolor(const std::vector<ExplosionParticleSystem*>& systems, const ColorSchemes& schemes,
                                  int id) {
  if (id < 0 || static_cast<size_t>(id) >= schemes.size()) return;
  for (ExplosionParticleSystem* s : systems)
    if (s) s->SetMaterial(schemes[static_cast<size_t>(id)]);
}

void UnitExplosionEffect::Play(Unit& unit) {
  SetColorScheme(FactionId(unit));
  Emit(unit.pivot(), true);
}

void UnitExplosionEffect::EmitFlash(Vector3 point) {
  if (explosionEffect) Effect::Instantiate(*explosionEffect, point, rotation());
}

void UnitExplosionEffect::Emit(Vector3 point, bool scorch) {
  // A reused instance still holds the time of its last run, and without this reset the next
  // physics step could remove it at once.
  timer_ = 0;
  EmitFlash(point);
  if (!scorch) return;
  if (!effectsLibraryReference) effectsLibraryReference = EffectsLibrary::Find();
  // The scorch is placed from the effect's own position, not from point, which moves only the
  // flash.
  if (effectsLibraryReference)
    effectsLibraryReference->Emit(EffectsLibrary::EffectType::Scorch, position() + scorchOffset, scorchSize, scorchTime);
}

void UnitExplosionEffect::FixedUpdate() {
  timer_ += engine::Time::fixedDeltaTime();
  if (delay < timer_) Remove();
}

void BuildingExplosionEffect::Emit(Vector3 point, bool scorch) {
  (void)point;
  UnitExplosionEffect::Emit(position(), scorch);
}

void TurretExplosionEffect::Play(Unit& unit) {
  SetColorScheme(FactionId(unit));
  if (auto* turret = dynamic_cast<Turret*>(&unit); turret && turret->weaponElement)
    SetWeaponRotation(turret->weaponElement->rotation());
  Emit(unit.pivot(), true);
}

void TurretExplosionEffect::SetWeaponRotation(Quaternion value) {
  if (weaponTransform) weaponTransform->SetRotation(value);
}

void MechExplosionEffect::Play(Unit& unit) {
  if (auto* mech = dynamic_cast<Mech*>(&unit)) {
    const int id = FactionId(unit);
    if (MechPlatform* p = mech->platform(); p && p->explosionEffect)
      MechComponentExplosionEffect::Instantiate(*p->explosionEffect, p->position(), p->rotation(), id);
    if (MechWeapon* w = mech->weapon(); w && w->explosionEffect) {
      // A weapon with a root element gives its debris that element's rotation, but the position is
      // still the weapon's own.
      engine::Transform& root = w->rootElement ? *w->rootElement : w->goTransform();
      MechComponentExplosionEffect::Instantiate(*w->explosionEffect, w->position(), root.rotation(), id);
    }
  }
  Emit(unit.pivot(), true);
}

MechComponentExplosionEffect* MechComponentExplosionEffect::Instantiate(const engine::Template& prefab,
                                                                        Vector3 position, Quaternion rotation,
                                                                        int colorSchemeId) {
  auto* effect = Effect::Instantiate<MechComponentExplosionEffect>(prefab, position, rotation);
  if (effect && colorSchemeId >= 0 && static_cast<size_t>(colorSchemeId) < effect->colorSchemes.size())
    effect->SetColorScheme(colorSchemeId);
  return effect;
}

void MechComponentExplosionEffect::SetColorScheme(int id) {
  if (explosionParticleSystem && id >= 0 && static_cast<size_t>(id) < colorSchemes.size())
    explosionParticleSystem->SetMaterial(colorSchemes[static_cast<size_t>(id)]);
}

void MechComponentExplosionEffect::SetGroundHeight(float value) {
  if (explosionParticleSystem) explosionParticleSystem->groundHeight = value;
}
