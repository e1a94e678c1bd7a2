// The campaign's authored settings (campaign/campaign.json) and the
// corporations' technology trees that its rivals and research walk.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "campaign/CampaignSettings.h"

class TechnologyTree;

namespace content {
/// campaign/campaign.json of the content folder.
std::filesystem::path CampaignFile();
/// Checked against the content's corporations, map sizes and settings; false, with *error set,
/// when they cannot be loaded.
bool LoadCampaignSettings(CampaignSettings& settings, std::string* error = nullptr);
/// The corporations' technology trees by faction id; empty when the technologies cannot be loaded.
std::vector<const TechnologyTree*> CorporationTrees();
}  // namespace content
