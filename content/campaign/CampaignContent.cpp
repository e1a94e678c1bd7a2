/*
 * Finds the campaign's settings file and loads it against limits taken from the content:
 * CorporationTrees gives the number of factions, the map sets the number of sizes.
 */
#include "content/campaign/CampaignContent.h"

#include "battle/technology/TechnologySet.h"
#include "content/battle/FactionTemplates.h"
#include "content/content_paths.h"

namespace content {

std::filesystem::path CampaignFile() { return Directory() / "campaign" / "campaign.json"; }

bool LoadCampaignSettings(CampaignSettings& settings, std::string* error) {
  CampaignSettings::Limits limits;
  limits.factions = static_cast<int>(CorporationTrees().size());
  // When the map sets fail to load, limits.sizes keeps its default and loading goes on.
  if (auto sets = LoadMapSets()) limits.sizes = static_cast<int>(sets->mapSets.size());
  std::string why;
  if (!CampaignSettings::Load(CampaignFile(), limits, settings, &why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

std::vector<const TechnologyTree*> CorporationTrees() {
  std::vector<const TechnologyTree*> trees;
  const TechnologySet* set = Technologies();
  if (!set) return trees;
  const size_t corporations = FactionTemplates().size();
  // Stops at the shorter list, so 5 templates and 3 technology factions give 3 trees.
  for (size_t i = 0; i < corporations && i < set->factions().size(); ++i) trees.push_back(set->factions()[i].tree);
  return trees;
}

}  // namespace content
