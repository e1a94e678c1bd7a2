#include "content/battle/FactionTemplates.h"

#include <deque>
#include <memory>
#include <string>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/technology/TechnologySet.h"
#include "content/content_paths.h"
#include "content/models/faction_colors.h"
#include "content/units/unit_templates.h"

namespace content {
namespace {

constexpr int CORPORATIONS = 4;

struct Catalogue {
  std::unique_ptr<TechnologySet> technologies;
  UnitSettings unitSettings;
  std::deque<std::unique_ptr<UnitTemplates>> units;  // stable addresses: templates point into them
  std::deque<engine::Template> factions;
  std::vector<const engine::Template*> corporations;
  const engine::Template* pirates = nullptr;
  /// Why the content cannot field a battle; empty when it can.
  std::string error;
};

engine::Template MakeFaction(int id, const TechnologySet::FactionTechnologies& data, const UnitTemplates* units) {
  return {data.name, [id, &data, units](engine::GameObject& root) {
            auto* faction = root.AddComponent<Faction>();
            faction->id = id;
            // The side's colour: what its alert marks and the player's interface are tinted with.
            const content::FactionColors& colors = content::FactionColors::Default();
            if (static_cast<size_t>(id) < colors.schemes.size()) faction->colorScheme = colors.schemes[static_cast<size_t>(id)].main;
            // Corporations fight over territory; the pirates raid but hold no ground.
            faction->invader = id < CORPORATIONS;
            faction->technologyTree = data.tree;
            faction->orderManager = root.AddComponent<FactionOrderManager>();
            faction->upgradeManager = root.AddComponent<FactionUpgradeManager>();
            faction->upgradeManager->upgrades = data.UpgradeLines();
            faction->statictics = root.AddComponent<FactionStatictics>();
            auto* constructor = root.AddComponent<FactionConstructor>();
            faction->constructor = constructor;
            constructor->faction = faction;
            if (!units) return;
            for (const engine::Template& b : units->buildings) constructor->buildings.push_back(b.build ? &b : nullptr);
            constructor->buildingTechnologies = data.buildings;
            constructor->containerPrefab = &units->crate;
            constructor->mechPrefab = &units->mechBody;
            const TechnologyTree& tree = *data.tree;
            for (size_t p = 0; p < units->platforms.size(); ++p) {
              FactionConstructor::MechBase base;
              base.platfrom = &units->platforms[p];
              base.platformTechnology = dynamic_cast<const PlatformTechnology*>(tree.platforms[p].technology);
              for (size_t w = 0; w < units->weapons[p].size(); ++w) {
                base.weapons.push_back(&units->weapons[p][w]);
                base.weaponTechnologies.push_back(dynamic_cast<const WeaponTechnology*>(tree.weapons[w].technology));
              }
              constructor->mechBases.push_back(std::move(base));
            }
          }};
}

const Catalogue& Load() {
  // Loaded once; a fault leaves no faction at all (never factions without their
  // units), and the battle that asks for them is refused with the message.
  static const Catalogue catalogue = [] {
    Catalogue c;
    std::string error;
    c.technologies = content::LoadTechnologies(&error);
    if (!c.technologies) {
      c.error = error;
      return c;
    }
    if (!content::LoadUnitSettings(c.unitSettings, &error)) {
      c.error = error;
      return c;
    }
    const auto& factions = c.technologies->factions();
    for (size_t i = 0; i < factions.size(); ++i) {
      auto units = UnitTemplates::Make(factions[i], c.unitSettings, nullptr, &error);
      if (!units) {
        c.error = "the unit templates of " + factions[i].name + " cannot be made: " + error;
        break;
      }
      c.units.push_back(std::move(units));
      c.factions.push_back(MakeFaction(static_cast<int>(i), factions[i], c.units.back().get()));
      if (static_cast<int>(i) < CORPORATIONS)
        c.corporations.push_back(&c.factions.back());
      else if (factions[i].name == "Pirates")
        c.pirates = &c.factions.back();
    }
    if (c.error.empty() && c.corporations.empty()) c.error = "factions.json: lists no corporation";
    if (!c.error.empty()) {
      c.corporations.clear();
      c.pirates = nullptr;
    }
    return c;
  }();
  return catalogue;
}

}  // namespace

const TechnologySet* Technologies() { return Load().technologies.get(); }
const std::vector<const engine::Template*>& FactionTemplates() { return Load().corporations; }
const engine::Template* PiratesFactionTemplate() { return Load().pirates; }
const std::string& FactionTemplatesError() { return Load().error; }

}  // namespace content
