/*
 * Prepares a mech's chassis and weapon, derives armour and damage from upgrade levels, and turns
 * and fires the weapon. Platform and weapon Init both bind the mech first, then read the
 * technology, then apply the upgrade level, because later steps use what earlier ones stored. An
 * aircraft platform lends its transform to the weapon the mech already holds, so that weapon must
 * be attached before the platform's Init. LateUpdate keeps aimed_ and reloadTimer current; Attack
 * leaves checking them to its caller.
 */
#include "battle/units/MechComponent.h"

#include <algorithm>
#include <cmath>

#include "battle/faction/Faction.h"
#include "battle/units/HitController.h"
#include "battle/units/Mech.h"
#include "battle/units/MechFireAnimation.h"
#include "battle/units/UnitPresentation.h"
#include "engine/core/log.h"

using engine::Quaternion;
using engine::Vector3;

// --- MechComponent ------------------------------------------------------------

void MechComponent::Init(Mech* mech) {
  mech_ = mech;
  if (mech && mech->faction()) SetColorScheme(mech->faction()->id);
}

void MechComponent::Remove() {
  SetParent(nullptr);
  gameObject().SetActive(false);
  SceneResources::Push(&gameObject());
  mech_ = nullptr;
}

void MechComponent::SetVisible(bool value) {
  visible_ = value;
  for (engine::Renderer* r : componentRenderers)
    if (r) r->SetEnabled(value);
}

void MechComponent::SetColorScheme(int value) {
  if (colorSchemes.empty()) return;
  // A faction without a colour of its own keeps the template's.
  if (value < 0 || static_cast<size_t>(value) >= colorSchemes.size()) return;
  for (engine::Renderer* r : schemesRenderers)
    if (r) r->SetSharedMaterial(colorSchemes[static_cast<size_t>(value)]);
}

// --- MechPlatform -------------------------------------------------------------

void MechPlatform::Init(Mech* mech) {
  // The base accepts a null mech, but the faction is read from it below, so here it must not be
  // null.
  MechComponent::Init(mech);
  speed_ = 0;
  if (technology) ReadTechnology();
  SetUpgradeLevel(UpgradeLevel(mech->faction(), 1));
  if (movingAnimation) movingAnimation->Init();
}

// Overwrites the armour instead of adding to it, so repeated calls do not pile up. Level 3 gives
// 0.3; level 12 would give 1.2 and is cut to 0.9.
void MechPlatform::SetUpgradeLevel(int level) {
  if (Mech* m = mech()) m->armor = std::min(MAX_ARMOR, UPGRADE_BONUS * static_cast<float>(level));
}

void MechPlatform::LateUpdate() {
  if (movingAnimation) movingAnimation->UpdateAnimation(engine::Time::deltaTime(), visible());
}

void AircraftPlatform::Init(Mech* mech) {
  MechPlatform::Init(mech);
  MechWeapon* weapon = mech->weapon();
  if (!weapon || !rootElement) return;
  weapon->SetParent(rootElement);
  weapon->SetLocalPosition(Vector3::zero());
  // From here on AimTowards turns the whole aircraft, and the weapon, hanging under rootElement,
  // turns with it.
  weapon->rootElement = &goTransform();
}

// --- MechWeapon ---------------------------------------------------------------

bool MechWeapon::CheckTarget(Unit::Kind unitKind) const { return Faction::CheckTarget(kind_, unitKind); }

void MechWeapon::SetBaseValues(WeaponKind kind, float damagePerSecond, float range) {
  kind_ = kind;
  baseDamage = damagePerSecond;
  range_ = range;
}

void MechWeapon::Init(Mech* mech) {
  // An aircraft platform, set up first, may have lent its own transform as the root.
  if (!rootElement) rootElement = &goTransform();
  MechComponent::Init(mech);
  if (technology) ReadTechnology();
  // Must follow ReadTechnology, because the damage is computed from baseDamage.
  SetUpgradeLevel(UpgradeLevel(mech->faction(), 0));
  reloadTimer = 0;
  rootElement->SetLocalRotation(Quaternion::identity());
  target_.reset();
  aimed_ = false;
  if (fireAnimation) fireAnimation->Init();
}

void MechWeapon::Remove() {
  if (fireAnimation) fireAnimation->Release();
  // An aircraft aimed this weapon with its own transform; the next platform
  // this weapon is fitted to must find the weapon's own root again.
  if (ownRootElement) rootElement = ownRootElement;
  target_.reset();
  // Comes last: it hands the object to the pool and clears the mech.
  MechComponent::Remove();
}

// Turns damage per second into damage per shot. With baseDamage 10, cooldown 2 and level 3 a shot
// does 2 * (10 + 3) = 26, which dps() reports as 13.
void MechWeapon::SetUpgradeLevel(int level) {
  damage_ = cooldown * (baseDamage + baseDamage * UPGRADE_BONUS * static_cast<float>(level));
}

void MechWeapon::Awake() {
  // The root the template was made with, before any aircraft lends another.
  ownRootElement = rootElement ? rootElement : &goTransform();
  if (!rootElement) rootElement = ownRootElement;
}

void MechWeapon::Start() { hitController = HitController::Find(); }

float AimTowards(engine::Transform& element, Vector3 targetPivot, float rotateSpeed, float dt) {
  Vector3 d = targetPivot - element.position();
  Vector3 flat{d.x, 0, d.z};
  Quaternion current = element.rotation();
  // A target straight above or below gives no direction to turn to; the returned 0 counts as
  // aimed.
  if (flat.sqrMagnitude() <= 0) return 0;
  Quaternion goal = Quaternion::LookRotation(flat, element.up());
  float angle = Quaternion::Angle(current, goal);
  // The share of the angle covered this frame: at 180 degrees per second and dt 0.1 the step is 18
  // degrees, so 90 degrees gives t = 0.2, while 12 degrees gives 1.5, clamped to 1 so the turn
  // cannot overshoot.
  float t = angle > 0 ? engine::Mathf::Clamp01(dt * rotateSpeed / angle) : 1;
  element.SetRotation(Quaternion::Slerp(current, goal, t));
  return angle;
}

void MechWeapon::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0 || !rootElement) return;
  if (reloadTimer > 0) reloadTimer -= dt;
  if (Unit* t = target_.get()) {
    aimed_ = AimTowards(*rootElement, t->pivot(), rotateSpeed, dt) <= attackAngle;
    return;
  }
  if (fireAnimation && fireAnimation->isPlaying()) return;
  Quaternion rest = Quaternion::identity();
  Quaternion local = rootElement->localRotation();
  if (local != rest) {
    float angle = Quaternion::Angle(local, rest);
    float t = angle > 0 ? engine::Mathf::Clamp01(dt * rotateSpeed / angle) : 1;
    // The last step assigns rest itself, not an interpolated value, so the comparison above stops
    // finding a difference.
    rootElement->SetLocalRotation(t >= 1 ? rest : Quaternion::Slerp(local, rest, t));
  }
  aimed_ = false;
}

void MechWeapon::Attack(Unit* unit) {
  if (!unit) return;
  if (!hitController) hitController = HitController::Find();
  HitController::Shoot(hitController, unit, mech(), damage_, fireAnimation, visible());
  reloadTimer = cooldown;
}
