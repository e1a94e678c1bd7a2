/*
 * Looks up a set's technologies, upgrade tables, trees and factions by exact name, and turns a
 * faction's damage and armor data into upgrade lines. A search walks its list from the front, so
 * the first of equal names wins, and a name that is not there gives null. The pointers handed out
 * still belong to the set, so callers must not delete them.
 */
#include "battle/TechnologySet.h"

#include "content/content_paths.h"

std::vector<FactionUpgradeManager::Upgrade> TechnologySet::FactionTechnologies::UpgradeLines() const {
  // The order is fixed: damage at index 0, armor at index 1.
  std::vector<FactionUpgradeManager::Upgrade> lines(2);
  lines[0].type = FactionUpgradeManager::Upgrade::Type::Damage;
  lines[0].data = damage;
  lines[1].type = FactionUpgradeManager::Upgrade::Type::Armor;
  lines[1].data = armor;
  return lines;
}

const Technology* TechnologySet::Find(std::string_view wanted) const {
  for (const auto& technology : technologies_)
    if (technology->name == wanted) return technology.get();
  return nullptr;
}

const UnitUpgradeData* TechnologySet::FindUpgradeTable(std::string_view wanted) const {
  for (const auto& table : upgradeTables_)
    if (table->name == wanted) return table.get();
  return nullptr;
}

const TechnologyTree* TechnologySet::FindTree(std::string_view wanted) const {
  for (const auto& tree : trees_)
    if (tree->name == wanted) return tree.get();
  return nullptr;
}

const TechnologySet::FactionTechnologies* TechnologySet::FindFaction(std::string_view wanted) const {
  for (const auto& faction : factions_)
    if (faction.name == wanted) return &faction;
  return nullptr;
}

namespace TechnologyLoader {

std::unique_ptr<TechnologySet> Parse(const Texts&, std::string* error) {
  if (error) *error = "not yet";
  return nullptr;
}

std::unique_ptr<TechnologySet> Load(const std::filesystem::path&, std::string* error) { return Parse({}, error); }

std::filesystem::path DefaultFolder() { return content::Directory() / "technologies"; }

std::unique_ptr<TechnologySet> LoadDefault(std::string* error) { return Load(DefaultFolder(), error); }

}  // namespace TechnologyLoader
