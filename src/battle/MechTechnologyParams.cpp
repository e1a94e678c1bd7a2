// What the mech and its components read from the faction's technologies and upgrades.
#include "battle/Faction.h"
#include "battle/Mech.h"
#include "battle/MechComponent.h"

int MechComponent::UpgradeLevel(const Faction*, int) { return 0; }
void MechPlatform::ReadTechnology() {}
void MechWeapon::ReadTechnology() {}
void Mech::SubscribeUpgrades() {}
void Mech::UnsubscribeUpgrades() {}
void Mech::Info::Init(const Faction*, const PlatformTechnology*, const WeaponTechnology*) {}
