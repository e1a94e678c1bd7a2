// What the mech and its components read from the faction's technologies and upgrades.
#include "battle/faction/Faction.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"

// A missing faction, upgrade manager or upgrade entry reads as level 0, so callers need no null
// checks of their own.
int MechComponent::UpgradeLevel(const Faction* faction, int type) {
  if (!faction || !faction->upgradeManager) return 0;
  const FactionUpgradeManager::Upgrade* upgrade = faction->upgradeManager->GetUpgrade(type);
  return upgrade ? upgrade->level : 0;
}

// Takes the figures as the faction's upgrades stand at this call; an upgrade gained later shows
// only after another call. The mech's health is overwritten, not scaled.
void MechPlatform::ReadTechnology() {
  Mech* m = mech();
  PlatformTechnology::Info info = technology->GetPlatformParams(m->faction());
  m->kind = info.kind;
  m->health = info.health;
  m->supply = info.supply;
  speed_ = info.speed;
}

void MechWeapon::ReadTechnology() {
  WeaponTechnology::Info info = technology->GetWeaponParams(mech()->faction());
  baseDamage = info.damage;
  kind_ = info.kind;
  range_ = info.range;
}

// Drops the earlier subscription first, so repeated calls leave one handler. The handler captures
// this mech and must be removed before the mech is destroyed.
void Mech::SubscribeUpgrades() {
  UnsubscribeUpgrades();
  Faction* f = faction();
  if (!f || !f->upgradeManager) return;
  upgradesOf = f;
  upgradeSubscription = f->upgradeManager->onUpgradeCompleted.Add([this](FactionUpgradeManager::Upgrade* upgrade) {
    OnUpgradeCompleted(static_cast<int>(upgrade->type), upgrade->level);
  });
}

// Uses the faction remembered at subscription, not the current one, which may differ by now. That
// faction must still exist here; a second call does nothing.
void Mech::UnsubscribeUpgrades() {
  if (upgradesOf && upgradesOf->upgradeManager) upgradesOf->upgradeManager->onUpgradeCompleted.Remove(upgradeSubscription);
  upgradesOf = nullptr;
  upgradeSubscription = 0;
}

// Starts from zero and accepts null for either part. Price and time are sums: a platform of 100
// and a weapon of 50 give 150.
void Mech::Info::Init(const Faction* faction, const PlatformTechnology* platformTechnology,
                      const WeaponTechnology* weaponTechnology) {
  *this = Info{};
  if (platformTechnology) {
    PlatformTechnology::Info p = platformTechnology->GetPlatformParams(faction);
    platform = platformTechnology->index;
    kind = p.kind;
    health = p.health;
    speed = p.speed;
    supply = p.supply;
    price += p.price;
    time += p.time;
  }
  if (weaponTechnology) {
    WeaponTechnology::Info w = weaponTechnology->GetWeaponParams(faction);
    weapon = weaponTechnology->index;
    weaponKind = w.kind;
    damage = w.damage;
    range = w.range;
    price += w.price;
    time += w.time;
  }
}
