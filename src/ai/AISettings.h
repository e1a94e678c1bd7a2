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
    Commander commander;
    Squad squad;
    template <class V> void Fields(V& v) { v("analyser", analyser); v("commander", commander); v("squad", squad); }
  };

  std::vector<AIController::Level> levels;
  Modules modules;

  /// The levels from levels.json text; nullopt and "source: field why" when refused.
  static std::optional<std::vector<AIController::Level>> ParseLevels(std::string_view text, const std::string& source,
                                                                     std::string* error);
  static std::optional<Modules> ParseModules(std::string_view text, const std::string& source, std::string* error);
  /// Both files of the folder; nullopt and the first refusal when either fails.
  static std::optional<AISettings> Load(const std::filesystem::path& folder, std::string* error);
};
