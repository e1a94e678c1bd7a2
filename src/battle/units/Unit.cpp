#include "battle/units/Unit.h"

#include <algorithm>

#include "battle/faction/Faction.h"
#include "map/Map.h"

using engine::Mathf::Clamp;

// --- UnitRef ----------------------------------------------------------------

void UnitRef::reset(Unit* unit) {
  unit_.reset(unit);
  life_ = unit ? unit->life() : 0;
}

Unit* UnitRef::get() const {
  Unit* unit = unit_.get();
  return unit && unit->life() == life_ ? unit : nullptr;
}

// --- Unit -------------------------------------------------------------------

float Unit::heathRate() const {
  // A unit authored without hit points has none left to show.
  if (!(health > 0)) return 0;
  return 1 - injury_ / health;
}

void Unit::Init(Faction* faction) {
  faction_ = faction;
  if (faction_) faction_->AddUnit(this);
  RestoreHealth(1);
  RegisterElement();
  OnInitiated();
}

void Unit::OnInitiated() {
  initiated_ = true;
  onInitiated(this);
}

void Unit::Destroy() {
  // Once back in the pool, a second Destroy would queue the instance twice and
  // hand it out later as two units.
  if (!initiated_ && !gameObject().activeSelf()) return;
  initiated_ = false;
  // Ends this life first, so that every reference kept from it reads as missing,
  // even to the listeners below.
  ++life_;
  onDestroyed(this);
  UnregisterElement();
  Remove();
}

Map* Unit::map() {
  if (!map_) map_ = Map::Find();
  return map_.get();
}

void Unit::Remove() {
  gameObject().SetActive(false);
  SceneResources::Push(&gameObject());
}

void Unit::Hit(Damage damage) {
  if (!alive()) return;
  // Armour above 1 would turn hits into healing, below 0 into extra damage.
  float absorbed = Clamp(armor, 0.0f, 1.0f);
  injury_ += damage.value - absorbed * damage.value;
  if (injury_ >= health) {
    Explose();
    return;
  }
  onHit(this, damage);
  OnHealthUpdated();
}

void Unit::SetHealthRate(float rate) {
  injury_ = Clamp((1 - rate) * health, 0.0f, health);
  OnHealthUpdated();
}

void Unit::RestoreHealth(float rate) {
  injury_ = Clamp(std::min(injury_, health) - health * rate, 0.0f, health);
  OnHealthUpdated();
}

bool Unit::CheckKind(WeaponKind weaponKind) const { return Faction::CheckTarget(weaponKind, kind); }

void Unit::SetVisible(bool value) {
  visible_ = value;
  disable = !value;
  onVisibilityUpdated(this, value);
}
