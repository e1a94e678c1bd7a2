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
#include "content/units/unit_templates.h"
#include "engine/core/log.h"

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
};

engine::Template MakeFaction(int id, const TechnologySet::FactionTechnologies& data, const UnitTemplates* units) {
  return {data.name, [id, &data, units](engine::GameObject& root) {
            auto* faction = root.AddComponent<Faction>();
            faction->id = id;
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
  static const Catalogue catalogue = [] {
    Catalogue c;
    std::string error;
    c.technologies = content::LoadTechnologies(&error);
    if (!c.technologies) {
      engine::Log::Error("The technologies could not be loaded: " + error);
      return c;
    }
    if (!content::LoadUnitSettings(c.unitSettings, &error)) {
      engine::Log::Error("The unit settings could not be loaded: " + error);
      return c;
    }
    const auto& factions = c.technologies->factions();
    for (size_t i = 0; i < factions.size(); ++i) {
      c.units.push_back(UnitTemplates::Make(factions[i], c.unitSettings, nullptr, &error));
      c.factions.push_back(MakeFaction(static_cast<int>(i), factions[i], c.units.back().get()));
      if (static_cast<int>(i) < CORPORATIONS)
        c.corporations.push_back(&c.factions.back());
      else if (factions[i].name == "Pirates")
        c.pirates = &c.factions.back();
    }
    return c;
  }();
  return catalogue;
}

}  // namespace

const TechnologySet* Technologies() { return Load().technologies.get(); }
const std::vector<const engine::Template*>& FactionTemplates() { return Load().corporations; }
const engine::Template* PiratesFactionTemplate() { return Load().pirates; }

}  // namespace content
