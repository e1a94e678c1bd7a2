// The game's models, built once from code and shared by every instance and
// every faction: the buildings and the pirates' station, the platforms and
// weapons of the mechs, the drones, the crystals' depletion stages, the
// construction crate, the control point's beacon, the rally point, the crab and
// the props and obstacles of the three settings.
//
// Named parts the units read (beside "Model", "Head", "Root", "WeaponRoot",
// "FirePoint0"..., "View", "Shadow"):
//   weapons     "Barrel0".. (spinning or recoiling), "Muzzle0".. at their tips,
//               "BeamStart0".. where a beam leaves; FirePoints sit at the muzzles
//   platforms   "Mark0".. where tracks and wheels leave marks; legs "LeftLeg",
//               "RightLeg" with "LeftFoot", "RightFoot"; aircraft "Engine0"..
//   drones      "Hands" (the arms) holding "Mineral", "BeamStart0"
//   buildings   refinery "Piston0"..; station "Rotor"; turret "Head" with its
//               beam starts (its gun's debris group is "GunDebris")
//   crate       "View" with "Lid" and "Wall0".."Wall3" apart, and "Shadow"
//   control point "Beacon"
#pragma once

#include <string>
#include <vector>

#include "content/models/model_kit.h"

namespace content::models {

/// The model of that name; null when there is none.
const Model* Find(const std::string& name);
/// Every model's name, in the order of the contact sheet (buildings, mechs, drones, map objects, props).
const std::vector<std::string>& Names();

/// Crystal stages, full first: the names MineralPoint crystals list.
const std::vector<std::string>& CrystalStages();
/// The crab's body meshes to choose from.
const std::vector<std::shared_ptr<engine::Mesh>>& CrabSkins();
/// The props and obstacles of a setting (0 Desert, 1 Barren, 2 Ice): model names.
std::vector<std::string> SettingProps(int setting);
std::vector<std::string> SettingObstacles(int setting);

/// Caps the models stay within: a mech is a platform and a weapon.
constexpr int MECH_TRIANGLES = 600;
constexpr int BUILDING_TRIANGLES = 1500;
constexpr int SMALL_TRIANGLES = 400;

}  // namespace content::models
