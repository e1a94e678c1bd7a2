/*
 * Turns list positions into live buildings and mechs that belong to the faction. Each request is
 * checked against the template lists first, and an index without a template yields null or does
 * nothing. Objects are instantiated at the default rotation unless a mech's caller gives one, and
 * are handed to the faction by their Init as the closing step of assembly. GetMechInfo takes a
 * separate path through the technology lists and creates nothing in the scene.
 */
#include "battle/faction/FactionConstructor.h"

#include "battle/units/BuildingContainer.h"
#include "battle/faction/Faction.h"
#include "battle/units/MechComponent.h"

const engine::Template* FactionConstructor::GetBuildingByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(buildings.size())) return nullptr;
  return buildings[static_cast<size_t>(index)];
}

const BuildingTechnology* FactionConstructor::GetBuildingTechnology(int index) const {
  if (index < 0 || index >= static_cast<int>(buildingTechnologies.size())) return nullptr;
  return buildingTechnologies[static_cast<size_t>(index)];
}

void FactionConstructor::ConstructBuilding(int index, engine::Vector3 position, bool animated) {
  const engine::Template* t = GetBuildingByIndex(index);
  if (!t) return;
  Building* building = Unit::Instantiate<Building>(*t, position, defaultRotation());
  if (!building) return;
  // Without a crate prefab an animated request falls back to the immediate form, and
  // onBuildingStartConstruction is not raised.
  if (!animated || !containerPrefab) {
    building->Init(faction);
    return;
  }
  BuildingContainer* crate = BuildingContainer::Instantiate(*containerPrefab, position, defaultRotation());
  building->Init(faction, crate);
  onBuildingStartConstruction(this, building);
}

void FactionConstructor::SpawnBuilding(int index, engine::Vector3 position,
                                       const std::function<void(Building*)>& callback) {
  const engine::Template* t = GetBuildingByIndex(index);
  Building* building = t ? Unit::Instantiate<Building>(*t, position, defaultRotation()) : nullptr;
  if (building) building->Init(faction);
  // Runs on failure too, with null, so a caller waiting for the result is told either way.
  if (callback) callback(building);
}

bool FactionConstructor::HasDesign(int platform, int weapon) const {
  if (platform < 0 || platform >= static_cast<int>(mechBases.size())) return false;
  const MechBase& base = mechBases[static_cast<size_t>(platform)];
  // An empty slot counts as no design, which lets ConstructMech dereference both templates after
  // this check.
  return base.platfrom && weapon >= 0 && weapon < static_cast<int>(base.weapons.size()) &&
         base.weapons[static_cast<size_t>(weapon)];
}

Mech* FactionConstructor::ConstructMech(int platform, int weapon, engine::Vector3 position) {
  return ConstructMech(platform, weapon, position, defaultRotation());
}

Mech* FactionConstructor::ConstructMech(int platform, int weapon, engine::Vector3 position, engine::Quaternion rotation) {
  if (!mechPrefab || !HasDesign(platform, weapon)) return nullptr;
  const MechBase& base = mechBases[static_cast<size_t>(platform)];
  Mech* mech = Unit::Instantiate<Mech>(*mechPrefab, position, rotation);
  if (!mech) return nullptr;
  auto* chassis = MechComponent::Instantiate<MechPlatform>(*base.platfrom, &mech->goTransform());
  auto* gun = MechComponent::Instantiate<MechWeapon>(*base.weapons[static_cast<size_t>(weapon)], &mech->goTransform());
  // Both parts are fitted before Init, so the faction receives a complete mech.
  mech->SetPlatform(chassis);
  mech->SetWeapon(gun);
  mech->Init(faction);
  return mech;
}

Mech::Info FactionConstructor::GetMechInfo(int platform, int weapon) const {
  Mech::Info info;
  if (platform < 0 || platform >= static_cast<int>(mechBases.size())) return info;
  const MechBase& base = mechBases[static_cast<size_t>(platform)];
  // Reads weaponTechnologies, not weapons, so the two lists must keep the same positions. A weapon
  // out of range leaves gun null while the platform is still passed on; a platform out of range
  // has already returned a blank Info.
  const WeaponTechnology* gun = weapon >= 0 && weapon < static_cast<int>(base.weaponTechnologies.size())
                                    ? base.weaponTechnologies[static_cast<size_t>(weapon)]
                                    : nullptr;
  info.Init(faction, base.platformTechnology, gun);
  info.platform = platform;
  info.weapon = weapon;
  return info;
}
