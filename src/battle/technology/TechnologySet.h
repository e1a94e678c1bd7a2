// The authored technologies (content/technologies/): every technology asset, the
// upgrade tables and each faction's tree and upgrade lines, loaded and checked
// together. The set owns the assets; everything else refers to them by pointer,
// so the set lives as long as any faction that uses them.
//
// Each file is read by the strict reader. A file that is not JSON, a missing,
// unknown or mistyped field, a number out of range, an unknown name, a
// duplicate name, a time or health that is not above 0 and the other faults the
// battle cannot live with refuse the whole set, naming the file and the field.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/technology/BuildingTechnology.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/TechnologyTree.h"
#include "battle/technology/Technology.h"
#include "battle/technology/TurretTechnology.h"
#include "battle/technology/UnitUpgradeData.h"
#include "battle/technology/UpgradeTechnology.h"
#include "battle/technology/WeaponTechnology.h"

class TechnologySet {
 public:
  /// One faction template's technologies.
  struct FactionTechnologies {
    /// The faction template's name.
    std::string name;
    const TechnologyTree* tree = nullptr;
    /// The Damage and Armor lines' tables.
    const UnitUpgradeData* damage = nullptr;
    const UnitUpgradeData* armor = nullptr;
    /// Building technologies by Building::Type value, as the faction's constructor lists them.
    std::vector<const BuildingTechnology*> buildings;

    /// Fresh upgrade lines for the faction's upgrade manager: position = Upgrade::Type.
    std::vector<FactionUpgradeManager::Upgrade> UpgradeLines() const;
  };

  TechnologySet() = default;
  TechnologySet(const TechnologySet&) = delete;
  TechnologySet& operator=(const TechnologySet&) = delete;

  /// The technology of that asset name; null when none.
  const Technology* Find(std::string_view name) const;
  template <class T>
  const T* Find(std::string_view name) const {
    return dynamic_cast<const T*>(Find(name));
  }
  const UnitUpgradeData* FindUpgradeTable(std::string_view name) const;
  const TechnologyTree* FindTree(std::string_view name) const;
  const FactionTechnologies* FindFaction(std::string_view name) const;

  const std::vector<std::unique_ptr<Technology>>& technologies() const { return technologies_; }
  const std::vector<std::unique_ptr<UnitUpgradeData>>& upgradeTables() const { return upgradeTables_; }
  const std::vector<std::unique_ptr<TechnologyTree>>& trees() const { return trees_; }
  /// In the order of the faction templates.
  const std::vector<FactionTechnologies>& factions() const { return factions_; }

 private:
  friend class TechnologyLoaderAccess;
  std::vector<std::unique_ptr<Technology>> technologies_;
  std::vector<std::unique_ptr<UnitUpgradeData>> upgradeTables_;
  std::vector<std::unique_ptr<TechnologyTree>> trees_;
  std::vector<FactionTechnologies> factions_;
};

namespace TechnologyLoader {

/// The shipped files are tens of kilobytes; anything near this is not one.
constexpr size_t MAX_FILE_BYTES = 1u << 20;

/// The technology files' texts, by their file names in the folder.
struct Texts {
  std::string technologies;  ///< technologies.json
  std::string upgrades;      ///< upgrades.json
  std::string trees;         ///< trees.json
  std::string factions;      ///< factions.json
};

/// The set from the files' texts; null, with *error set, on the first fault (the caller reports it).
std::unique_ptr<TechnologySet> Parse(const Texts& texts, std::string* error = nullptr);
/// The set from a folder holding the four files.
std::unique_ptr<TechnologySet> Load(const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace TechnologyLoader
