// The campaign's authored settings: the planets map generator's and the
// campaign controller's. Read strictly; a setting the campaign cannot live
// with is refused with the source and the field.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "campaign/DominationController.h"
#include "campaign/PlanetsMapGenerator.h"

struct CampaignSettings {
  /// The file is a few kilobytes; anything near this is not one.
  static constexpr size_t MAX_FILE_BYTES = 256 * 1024;

  PlanetsMapGenerator generator;
  DominationController::Settings domination;

  /// What the settings may name: counts of corporations, map sizes and environment settings.
  struct Limits {
    int factions = 4;
    int sizes = 3;
    int settings = 3;
  };

  template <class V> void Fields(V& v) { v("generator", generator); v("domination", domination); }

  /// From JSON text; false, with "source: field why" in *error and `into` untouched, when refused.
  static bool Parse(std::string_view text, const std::string& source, const Limits& limits, CampaignSettings& into,
                    std::string* error);
  static bool Load(const std::filesystem::path& file, const Limits& limits, CampaignSettings& into, std::string* error);
};
