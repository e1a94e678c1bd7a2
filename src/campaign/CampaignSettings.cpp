/*
 * Reads the campaign's settings in two passes: the strict JSON reader first, then Check for limits
 * that span fields or depend on the caller's counts. Load passes a file's text on to Parse, which
 * fills a local object and hands it over only after both passes succeed.
 */
#include "campaign/CampaignSettings.h"

#include <algorithm>

#include "battle/scenario/Scenario.h"
#include "engine/core/json_strict.h"

namespace {

/// The first fault the strict reader cannot see: counts and sums across fields.
std::string Check(const CampaignSettings& s, const CampaignSettings::Limits& limits) {
  const PlanetsMapGenerator& g = s.generator;
  const auto& d = s.domination;
  const std::string at = "generator.";
  // Types index the battle settings: with 3 of them, 2 passes and 3 is refused.
  for (size_t i = 0; i < g.types.size(); ++i)
    if (g.types[i] >= limits.settings)
      return at + "types[" + std::to_string(i) + "] must be below " + std::to_string(limits.settings) +
             " (the battle settings)";
  for (size_t i = 0; i < g.sizes.size(); ++i)
    if (g.sizes[i].size >= limits.sizes)
      return at + "sizes[" + std::to_string(i) + "].size must be below " + std::to_string(limits.sizes) + " (the map sizes)";
  // Two cells make a planet: a grid of fewer cells can never seat the player's home.
  const int most = g.width * g.height / 2;
  if (most < 2) return at + "width x height must hold at least 4 cells (two planets)";
  // The index counts from 0 and the halving rounds down: a 5 x 3 grid has 15 cells, seats at most
  // 7 planets and allows an index up to 6.
  if (g.playerPlanetIndex >= most)
    return at + "playerPlanetIndex must be below " + std::to_string(most) + ", the most planets the grid holds";
  // DominationController::Init looks a budget up by faction number, so 4 corporations need entries
  // 0 to 3. Further entries are accepted.
  if (static_cast<int>(d.factionResourcesConfigs.size()) < limits.factions)
    return "domination.factionResourcesConfigs must hold one entry per corporation (" + std::to_string(limits.factions) + ")";
  for (const auto& [name, r] : {std::pair{"enemyResearch", d.enemyResearch}, std::pair{"enemyResources", d.enemyResources}}) {
    if (r.min < 0 || r.max < r.min)
      return std::string("domination.") + name + " must have 0 <= min <= max";
  }
  constexpr int MOST = Scenario::Config::MAX_START_RESOURCES;
  if (d.enemyResources.max > MOST)
    return "domination.enemyResources.max must be at most " + std::to_string(MOST) + " (a battle's start minerals)";
  // Only the largest budget needs testing: with 200 start minerals and budgets of 300 and 500, the
  // sum to compare is 700.
  int richest = 0;
  for (const auto& f : d.factionResourcesConfigs) richest = std::max(richest, f.resources);
  if (d.startResources + richest > MOST)
    return "domination.startResources plus a factionResourcesConfigs resources must be at most " + std::to_string(MOST) +
           " (a battle's start minerals once the player owns every planet)";
  if (d.maxResources > Scenario::Config::MAX_FIELD_MINERALS)
    return "domination.maxResources must be at most " + std::to_string(Scenario::Config::MAX_FIELD_MINERALS);
  return {};
}

}  // namespace

bool CampaignSettings::Parse(std::string_view text, const std::string& source, const Limits& limits,
                             CampaignSettings& into, std::string* error) {
  CampaignSettings read;
  engine::json::Limits caps;
  caps.maxBytes = MAX_FILE_BYTES;
  if (!engine::json::ReadStrict(text, read, source, error, caps)) return false;
  // Check indexes and adds up parsed fields, so it runs only on settings the reader has accepted.
  if (std::string fault = Check(read, limits); !fault.empty()) {
    if (error) *error = source + ": " + fault;
    return false;
  }
  // The one write to the caller's object, placed after the last refusal.
  into = std::move(read);
  return true;
}

bool CampaignSettings::Load(const std::filesystem::path& file, const Limits& limits, CampaignSettings& into,
                            std::string* error) {
  std::string text, why;
  // The same byte limit holds here and in Parse, so text that doesn't come from a file is bounded
  // too.
  if (!engine::json::ReadTextFile(file, MAX_FILE_BYTES, text, &why)) {
    if (error) *error = file.string() + ": " + why;
    return false;
  }
  return Parse(text, file.string(), limits, into, error);
}
