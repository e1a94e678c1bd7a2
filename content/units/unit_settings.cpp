/*
 * Finds weapon settings by name and reads all unit settings from strict JSON. Load reads the file
 * and hands its text to Parse, which fills a scratch object, checks the rules that span several
 * fields and only then replaces the caller's settings, so a refusal leaves them unchanged.
 */
#include "content/units/unit_settings.h"

#include "engine/core/json_strict.h"

namespace content {

const WeaponSettings& UnitSettings::Weapon(std::string_view technologyName) const {
  for (const WeaponSettings& w : weapons)
    if (w.name == technologyName) return w;
  // The returned reference points into this object, so it must not outlive it or a change to
  // weapons.
  return defaultWeapon;
}

bool UnitSettings::Parse(std::string_view text, UnitSettings& settings, const std::string& source, std::string* error) {
  engine::json::Limits caps;
  caps.maxBytes = 256 * 1024;
  caps.maxDepth = 8;
  UnitSettings read;
  if (!engine::json::ReadStrict(text, read, source, error, caps)) return false;
  auto refuse = [&](const std::string& why) {
    if (error) *error = source + ": " + why;
    return false;
  };
  for (size_t i = 0; i < read.weapons.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (read.weapons[i].name == read.weapons[j].name)
        return refuse("weapons[" + std::to_string(i) + "].name repeats \"" + read.weapons[i].name + "\"");
  // Equal times are refused here, while the repair times below may be equal.
  if (!(read.crate.openEventTime < read.crate.finishEventTime))
    return refuse("crate.openEventTime must be before crate.finishEventTime");
  if (read.repairDrone.minRepairTime > read.repairDrone.maxRepairTime)
    return refuse("repairDrone.minRepairTime must not be above repairDrone.maxRepairTime");
  settings = std::move(read);
  return true;
}

bool UnitSettings::Load(const std::filesystem::path& file, UnitSettings& settings, std::string* error) {
  std::string text, why;
  if (!engine::json::ReadTextFile(file, 256 * 1024, text, &why)) {
    if (error) *error = file.string() + ": " + why;
    return false;
  }
  return Parse(text, settings, file.string(), error);
}

}  // namespace content
