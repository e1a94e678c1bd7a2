/*
 * Ties a mech's body to its mounted platform and weapon, and passes commands, visibility and
 * upgrades on to them. Platform and weapon must be set before Init, which reads speed and pivot
 * from the platform and readies the body for a new life. Destroy undoes this and drops both parts,
 * so the other methods check for them before use.
 */
#include "battle/units/Mech.h"

#include "battle/faction/Faction.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "battle/units/UnitPresentation.h"
#include "map/FogOfWarObserver.h"

using engine::Vector3;

int Mech::DistanceComparer::Compare(const Mech* a, const Mech* b) const {
  float da = (a->position() - point).sqrMagnitude();
  float db = (b->position() - point).sqrMagnitude();
  // Equal distances must compare as 0, so that neither mech sorts before the other, as a sort's
  // ordering requires.
  if (da == db) return 0;
  return da < db ? -1 : 1;
}

void Mech::MoveTo(Vector3 point) {
  if (controller) controller->Follow(point);
}

void Mech::Attack(Unit* target) {
  if (controller) controller->Attack(target);
}

void Mech::Hold() {
  if (controller) controller->Hold();
}

void Mech::Shift(Vector3 point) {
  if (controller) controller->Shift(point);
}

// The platform's offset is added along world axes, so turning the mech does not move its pivot.
Vector3 Mech::pivot() const { return platform_ ? position() + platform_->pivot : Unit::pivot(); }

void Mech::SetSelect(bool value) {
  if (statusBar_) statusBar_->SetSelected(value);
}

float Mech::airDPS() const {
  if (!weapon_) return 0;
  WeaponKind k = weapon_->kind();
  // A universal weapon reports its full dps here and in gndDPS, so adding the two counts it twice.
  return k == WeaponKind::Universal || k == WeaponKind::AntiAir ? weapon_->dps() : 0;
}

float Mech::gndDPS() const {
  if (!weapon_) return 0;
  WeaponKind k = weapon_->kind();
  return k == WeaponKind::Universal || k == WeaponKind::AntiGround ? weapon_->dps() : 0;
}

float Mech::attackRange() const { return weapon_ ? weapon_->range() : 0; }

void Mech::Init(Faction* faction) {
  SetFaction(faction);
  SubscribeUpgrades();
  if (platform_) platform_->Init(this);
  if (weapon_) weapon_->Init(this);
  movable = faction && faction->ally();
  if (miniMapView && faction) miniMapView->Init(faction->id);
  if (movement) movement->Init(platform_ ? platform_->speed() : 0, kind);
  if (controller) {
    // A reused body may still hold its last life's target and order, so both are reset.
    controller->SetTarget(nullptr);
    controller->Hold();
  }
  // The bar is created once and kept with the body; later lives only set it up again. Without a
  // platform it sits bound units above the origin.
  if (!statusBar_) statusBar_ = UnitStatusBarView::Instantiate(statusBarPrefab, goTransform());
  if (statusBar_) statusBar_->Init(platform_ ? platform_->pivot : Vector3::up() * bound);
  if (faction && faction->ally()) {
    SetVisible(true);
    if (observer) observer->InitAsDispeller();
  } else if (observer) {
    observer->InitAsListener([this](bool value) { SetVisible(value); });
  } else {
    // Nothing watches the fog for this mech: it is in plain sight.
    SetVisible(true);
  }
  if (faction) faction->AddUnit(this);
  // Comes after the status bar is set up, so that a health update raised here has a bar to show
  // it.
  RestoreHealth(1);
  RegisterElement();
  OnInitiated();
}

void Mech::Destroy() {
  // A second destruction of a body already in the pool changes nothing.
  if (!initiated() && !gameObject().activeSelf()) return;
  // Ends what Init subscribed to, so a body waiting in the pool no longer follows its old
  // faction's upgrades.
  UnsubscribeUpgrades();
  if (movement) movement->Release();
  if (observer) observer->Release();
  if (platform_) platform_->Remove();
  if (weapon_) weapon_->Remove();
  // Cleared before Unit::Destroy, so from here on the mech reports no dps or range and a later
  // life cannot reach these parts.
  platform_ = nullptr;
  weapon_ = nullptr;
  Unit::Destroy();
}

void Mech::Mark(float time) {
  if (statusBar_) statusBar_->Mark(time);
}

void Mech::Explose() {
  if (visible()) UnitExplosionView::Instantiate(explosionEffect, *this);
  Unit::Explose();
}

void Mech::OnHealthUpdated() {
  if (statusBar_) statusBar_->SetStatus(heathRate());
  Unit::OnHealthUpdated();
}

void Mech::SetVisible(bool value) {
  Unit::SetVisible(value);
  if (weapon_) weapon_->SetVisible(value);
  if (platform_) platform_->SetVisible(value);
  if (miniMapView) miniMapView->SetVisible(value);
  if (statusBar_) statusBar_->SetVisible(value);
}

void Mech::OnUpgradeCompleted(int type, int level) {
  if (type == 1 && platform_) platform_->SetUpgradeLevel(level);
  if (type == 0 && weapon_) weapon_->SetUpgradeLevel(level);
}
