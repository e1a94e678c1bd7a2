/*
 * Works out a part's figures for a faction and answers questions about a technology tree. A
 * platform or weapon starts from its own figures and adds those of its upgrades that the faction
 * has. The tree functions list or search the default technologies and the chains of nodes, turning
 * names into pointers or back. No state is kept between calls and no technology is changed.
 */
#include <algorithm>

#include "battle/faction/Faction.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/TechnologyTree.h"
#include "battle/technology/WeaponTechnology.h"

namespace {
// False for a null faction or upgrade, so figures asked for without a faction come out as the
// part's own and an empty upgrade entry is skipped.
bool Has(const Faction* faction, const UpgradeTechnology* upgrade) {
  return faction && upgrade && faction->IsTechnologyAvailable(static_cast<const Technology*>(upgrade));
}
}  // namespace

// --- platforms and weapons ---------------------------------------------------

PlatformTechnology::Info PlatformTechnology::GetPlatformParams(const Faction* faction) const {
  Info info(kind, health, speed, price, time, supply);
  for (const UpgradeTechnology* upgrade : upgrades) {
    if (!Has(faction, upgrade)) continue;
    // The additions may be negative: health 100 with upgrades of +30 and -10, both held, gives
    // 120.
    info.health += upgrade->health;
    info.speed += upgrade->speed;
    info.price += upgrade->price;
    info.time += upgrade->time;
  }
  return info;
}

WeaponTechnology::Info WeaponTechnology::GetWeaponParams(const Faction* faction) const {
  Info info(kind, damage, range, price, time);
  for (const UpgradeTechnology* upgrade : upgrades) {
    if (!Has(faction, upgrade)) continue;
    info.damage += upgrade->damage;
    info.range += upgrade->range;
    info.price += upgrade->price;
    info.time += upgrade->time;
  }
  return info;
}

// --- the tree ----------------------------------------------------------------

std::vector<std::string> TechnologyTree::GetTechnologies() const {
  std::vector<std::string> names;
  for (const std::vector<Node>* chain : {&platforms, &weapons, &supports})
    for (const Node& node : *chain) {
      names.push_back(node.name());
      for (const UpgradeTechnology* sub : node.subtechnologies)
        if (sub) names.push_back(sub->name);
    }
  return names;
}

// Gives two entries, the last platform and then the last weapon. An empty chain leaves null in its
// place, so each entry needs a check.
std::vector<const Technology*> TechnologyTree::GetUniqueTechnologies() const {
  return {platforms.empty() ? nullptr : platforms.back().technology,
          weapons.empty() ? nullptr : weapons.back().technology};
}

const Technology* TechnologyTree::FindTechnology(std::string_view wanted) const {
  for (const Technology* technology : defaultTechnologies)
    if (technology && technology->name == wanted) return technology;
  for (const std::vector<Node>* chain : {&platforms, &weapons, &supports})
    for (const Node& node : *chain) {
      if (node.technology && node.technology->name == wanted) return node.technology;
      for (const UpgradeTechnology* sub : node.subtechnologies)
        if (sub && sub->name == wanted) return sub;
    }
  return nullptr;
}

// The technology's own name is not compared: its family and index pick a node of this tree, and
// that node's name is looked for. A weapon of index 2 passes when names holds the name of
// weapons[2].
bool TechnologyTree::CheckTechnologyByLevel(const Technology* technology,
                                            const std::vector<std::string>& names) const {
  const std::vector<Node>* chain = nullptr;
  if (dynamic_cast<const WeaponTechnology*>(technology))
    chain = &weapons;
  else if (dynamic_cast<const PlatformTechnology*>(technology))
    chain = &platforms;
  if (!chain || technology->index < 0 || technology->index >= static_cast<int>(chain->size())) return false;
  std::string wanted = (*chain)[static_cast<size_t>(technology->index)].name();
  return std::find(names.begin(), names.end(), wanted) != names.end();
}

std::vector<const Technology*> TechnologyTree::GetAvailableTechnologies(const std::vector<std::string>& names) const {
  auto named = [&names](const std::string& wanted) { return std::find(names.begin(), names.end(), wanted) != names.end(); };
  // Defaults need no name. Since addOnce searches them too, a building that is both a default and
  // a requirement is not added again.
  std::vector<const Technology*> available(defaultTechnologies.begin(), defaultTechnologies.end());
  auto addOnce = [&available](const Technology* technology) {
    if (technology && std::find(available.begin(), available.end(), technology) == available.end())
      available.push_back(technology);
  };
  auto add = [&](const Technology* technology) {
    addOnce(technology);
    if (auto* part = dynamic_cast<const MechTechnology*>(technology))
      for (const BuildingTechnology* requirement : part->requirements) addOnce(requirement);
    // Without them a weapon's design on that kind of platform could never be ordered.
    if (auto* weapon = dynamic_cast<const WeaponTechnology*>(technology)) {
      addOnce(weapon->groundRequirement);
      addOnce(weapon->airRequirement);
    }
  };
  for (const std::vector<Node>* chain : {&weapons, &platforms, &supports})
    for (const Node& node : *chain) {
      if (!node.technology) continue;
      // A node that costs 0 points gets in unnamed. Skipping a node also skips its
      // subtechnologies, even named ones.
      if (node.technology->points != 0 && !named(node.name())) continue;
      add(node.technology);
      // An upgrade must be named even when it costs 0 points.
      for (const UpgradeTechnology* sub : node.subtechnologies)
        if (sub && named(sub->name)) add(sub);
    }
  return available;
}
