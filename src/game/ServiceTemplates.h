// The templates of the persistent services, made from the authored files of a
// folder (content/game in the game): "GameResources" from game_resources.json
// (the first-launch record and the initial hand-over), "Localizator" from
// localizator.json (the languages) and texts.json (the table of texts),
// "AppStoreController" from app_store.json (the store links).
//
// The files are read strictly: a missing or unknown field, a wrong type or a
// number out of range is refused with the file and the field's path. A refused
// file is logged and its template starts from the built-in defaults (a record
// of zeros, or no texts: every tag shows as itself), so the game still runs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "battle/scenario/Scenario.h"
#include "game/HeadlessBattle.h"
#include "game/services/GameResourcesData.h"
#include "game/services/Localizator.h"

namespace ServiceTemplates {

/// The initial values of the template "GameResources".
struct GameResourcesSeed {
  GameResourcesData data;
  Scenario::Config gameConfig;
  template <class V> void Fields(V& v) { v("data", data); v("gameConfig", gameConfig); }
};

/// game_resources.json: both members present, the record's nested records present, every index
/// within the limits. False and "source: field why" when refused.
bool ParseGameResources(std::string_view text, const std::string& source, const BattleConfigLimits& limits,
                        GameResourcesSeed& seed, std::string* error);

/// texts.json. A tag listed twice is not refused: the first keeps it, and a line in *duplicates names
/// both places.
bool ParseTexts(std::string_view text, const std::string& source, LocalizatorData& table, std::string* error,
                std::vector<std::string>* duplicates = nullptr);

struct LanguageList {
  std::vector<Localizator::Language> languages;
  template <class V> void Fields(V& v) { v("languages", languages, engine::json::Items(1)); }
};
bool ParseLanguages(std::string_view text, const std::string& source, LanguageList& list, std::string* error);

/// Reads the folder's files and registers both templates (replacing earlier ones). What they read
/// is kept for the program's life, so localisers made earlier stay valid.
void Register(const std::filesystem::path& folder);

/// Shows the texts in that language for this run only; nothing is stored. False, naming the languages
/// there are, when the localiser has no such language (or there is no localiser).
bool UseLanguageForThisRun(int id, std::string* error);

}  // namespace ServiceTemplates
