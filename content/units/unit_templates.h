// The templates of one faction's units: its eleven buildings (or the pirates'
// station), the mining drone, the mech body, the platforms and the weapons
// fitted to each, and the construction crate. Health, prices, times, damage,
// range, speed and supply come from the faction's technologies; what the
// templates add (turning speeds, cooldowns, dock points, bounds, repair points,
// the drone's whole trip, the crate's timings) comes from content/units/units.json
// (UnitSettings). This code only assembles. Models come later: the templates
// already carry the named child transforms the units use ("Model", "Head",
// "FirePoint0"..., "WeaponRoot", "Root", "View", "Shadow").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/technology/TechnologySet.h"
#include "content/units/unit_settings.h"
#include "engine/core/world.h"

namespace content {

class UnitTemplates {
 public:
  /// Templates are named "<faction>.<unit>": the pool keeps instances by name,
  /// and one faction's building must never come out of the pool for another.
  std::string prefix;
  /// By Building::Type value; a type the faction lacks has a template without a build step.
  std::vector<engine::Template> buildings;
  /// The refinery's mining drone.
  engine::Template drone;
  engine::Template mechBody;
  /// By platform index.
  std::vector<engine::Template> platforms;
  /// weapons[platform][weapon]: every weapon of the tree, fitted to that platform.
  std::vector<std::vector<engine::Template>> weapons;
  engine::Template crate;
  /// The drones a building under repair shows; the buildings take them with the looks.
  engine::Template repairDrone;

  /// The templates of one faction with these settings; drone: a mining drone's
  /// template for the refineries in place of the faction's own (the caller
  /// keeps it alive). Null, with *error set, when the technologies cannot make
  /// units (a building without health, a tree node of the wrong kind).
  static std::unique_ptr<UnitTemplates> Make(const TechnologySet::FactionTechnologies& faction,
                                             const UnitSettings& settings, const engine::Template* drone = nullptr,
                                             std::string* error = nullptr);
  /// As above with the shipped settings (content/units/units.json, read once).
  static std::unique_ptr<UnitTemplates> Make(const TechnologySet::FactionTechnologies& faction,
                                             const engine::Template* drone = nullptr, std::string* error = nullptr);

  UnitTemplates() = default;
  UnitTemplates(const UnitTemplates&) = delete;
  UnitTemplates& operator=(const UnitTemplates&) = delete;
};

}  // namespace content
