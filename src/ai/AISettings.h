// The authored settings of the computer opponents: the difficulty levels
// (levels.json) and the modules' settings (modules.json), read strictly and
// checked, so a wrong file is refused with one message naming file and field.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/AIController.h"
#include "ai/AIData.h"
#include "engine/core/json.h"

struct AISettings {
  /// One difficulty level as the file lists it: a name for authors, then the level.
  struct NamedLevel {
    std::string name;
    AIController::Level level;
    template <class V> void Fields(V& v) {
      v("name", name);
      level.Fields(v);
    }
  };
  struct Levels {
    std::vector<NamedLevel> levels;
    template <class V> void Fields(V& v) { v("levels", levels, engine::json::Items(1)); }
  };

  struct Analyser {
    /// Scan interval in the analyser's own turn time (0.1 s of it each fifth controller turn).
    float delay = 5;
    float analyseRange = 12;
    template <class V> void Fields(V& v) {
      v("delay", delay, engine::json::AtLeast(0));
      v("analyseRange", analyseRange);
    }
  };
  struct Builder {
    int buildingRange = 2;
    float optimalBuildUpRatio = 0.5f;
    float productionRangeRatio = 0.75f;
    float mineralsRange = 10;
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("buildingRange", buildingRange, Range(1, 4));
      v("optimalBuildUpRatio", optimalBuildUpRatio, Range(0, 1));
      v("productionRangeRatio", productionRangeRatio, Range(0, 1));
      v("mineralsRange", mineralsRange, Range(0, 64));
    }
  };
  struct Economic {
    float intensity = 1;
    int reserveIncome = 10;
    int refineriesPerMinerals = 3;
    float mineralsRateLimit = 0.75f;
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("intensity", intensity, Range(0, 1));
      v("reserveIncome", reserveIncome, Range(0, 1000));
      v("refineriesPerMinerals", refineriesPerMinerals, Range(1, 10));
      v("mineralsRateLimit", mineralsRateLimit, Range(0, 1));
    }
  };
  struct Technology {
    float intensity = 1;
    int reserveIncome = 10;
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("intensity", intensity, Range(0, 1));
      v("reserveIncome", reserveIncome, Range(0, 1000));
    }
  };
  struct Military {
    float intensity = 1;
    int reserveIncome = 10;
    float armorySupplyRate = 0.4f;
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("intensity", intensity, Range(0, 1));
      v("reserveIncome", reserveIncome, Range(0, 1000));
      v("armorySupplyRate", armorySupplyRate, Range(0, 1));
    }
  };
  struct Commander {
    AIData::IntRange scoutSquadSize{2, 4};
    /// Its min is the defence size at which an assault is launched.
    AIData::IntRange assaultSquadSize{6, 12};
    int rallyPointRange = 10;
    int rallyPointArea = 5;
    /// The posture a bot starts in: 0 passive, 1 aggressive.
    int state = 0;
    float intensity = 0.5f;
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("scoutSquadSize", scoutSquadSize);
      v("assaultSquadSize", assaultSquadSize);
      v("rallyPointRange", rallyPointRange, AtLeast(0));
      v("rallyPointArea", rallyPointArea, AtLeast(1));
      v("state", state, Range(0, 1));
      v("intensity", intensity, Range(0, 1));
    }
  };
  struct Squad {
    float defaultVision = 10;
    float defenceVision = 14;
    float targetRange = 4;
    template <class V> void Fields(V& v) {
      v("defaultVision", defaultVision); v("defenceVision", defenceVision); v("targetRange", targetRange);
    }
  };
  struct Modules {
    Analyser analyser;
    Builder builder;
    Economic economic;
    Technology technology;
    Military military;
    Commander commander;
    Squad squad;
    template <class V> void Fields(V& v) {
      // A module left out keeps the settings above.
      using engine::json::Optional;
      v("analyser", analyser);
      v("builder", builder, Optional());
      v("economic", economic, Optional());
      v("technology", technology, Optional());
      v("military", military, Optional());
      v("commander", commander);
      v("squad", squad);
    }
  };

  /// The openings of one corporation, as openings.json lists them (words for the enums).
  struct OpeningPhase {
    float economic = 1, technology = 1, military = 1;
    std::string commander = "Passive";
    std::string condition = "Params";
    int param = 0;
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("economic", economic, Range(0, 1));
      v("technology", technology, Range(0, 1));
      v("military", military, Range(0, 1));
      v("commander", commander);
      v("condition", condition);
      v("param", param, Range(0, 1000));
    }
  };
  struct OpeningEntry {
    std::string name;
    int level = 0;
    std::vector<OpeningPhase> phases;
    template <class V> void Fields(V& v) {
      using namespace engine::json;
      v("name", name);
      v("level", level, Range(0, 2));
      v("phases", phases, Items(1));
    }
  };
  struct CorporationOpenings {
    std::string corporation;
    std::vector<OpeningEntry> openings;
    template <class V> void Fields(V& v) {
      v("corporation", corporation);
      v("openings", openings, engine::json::Items(1));
    }
  };
  struct OpeningsFile {
    std::vector<CorporationOpenings> corporations;
    template <class V> void Fields(V& v) { v("corporations", corporations, engine::json::Items(1)); }
  };
  /// One corporation's book, read from the words of the file.
  struct CorporationBook {
    std::string corporation;
    std::vector<AIData::Opening> openings;
  };

  std::vector<AIController::Level> levels;
  Modules modules;
  std::vector<CorporationBook> openings;

  /// The levels from levels.json text; nullopt and "source: field why" when refused.
  static std::optional<std::vector<AIController::Level>> ParseLevels(std::string_view text, const std::string& source,
                                                                     std::string* error);
  static std::optional<Modules> ParseModules(std::string_view text, const std::string& source, std::string* error);
  /// The openings of openings.json; a Structure phase's building is checked by the caller,
  /// which knows each corporation's buildings.
  static std::optional<std::vector<CorporationBook>> ParseOpenings(std::string_view text, const std::string& source,
                                                                   std::string* error);
  /// Applies the modules' settings to the modules of a bot.
  void Apply(AIController& controller) const;
  /// The files of the folder (levels, modules, openings); nullopt and the first refusal when one fails.
  static std::optional<AISettings> Load(const std::filesystem::path& folder, std::string* error);
};
