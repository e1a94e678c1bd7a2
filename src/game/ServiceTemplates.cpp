/*
 * Reads the authored JSON files of the persistent services and registers a template for each
 * service, whose callback fills a new component from what was read. Each file is handled by
 * itself: a refused one is logged and leaves defaults in its part of Loaded, and the other files
 * are still read. The templates and their callbacks point into the Loaded record, so Register
 * hands that record to Store, which keeps it after the call. UseLanguageForThisRun works later, on
 * the localiser that exists by then.
 */
#include "game/ServiceTemplates.h"

#include <deque>
#include <map>
#include <memory>

#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/AppStoreController.h"
#include "game/services/GameResources.h"

namespace ServiceTemplates {
namespace {

// One megabyte, 1048576 bytes; it caps both the reading of a file and the parsing of its text.
constexpr size_t MAX_BYTES = 1u << 20;

// Puts the file's path in front of the reason. The error may be null, in which case only the
// result tells of the failure.
bool ReadFile(const std::filesystem::path& file, std::string& text, std::string* error) {
  std::string why;
  if (engine::json::ReadTextFile(file, MAX_BYTES, text, &why)) return true;
  if (error) *error = file.string() + ": " + why;
  return false;
}

/// What one Register call read; kept for the program's life.
struct Loaded {
  GameResourcesSeed seed;
  LocalizatorData texts;
  LanguageList languages;
  AppStoreController::Links appStore;
  engine::Template gameResources;
  engine::Template localizator;
  engine::Template appStoreController;
};

// Holds pointers, so a record keeps its address when others are added. A later Register adds a
// record and leaves the earlier ones, which services already made may still point into.
std::deque<std::unique_ptr<Loaded>>& Store() {
  static std::deque<std::unique_ptr<Loaded>> store;
  return store;
}

// Carries over just the four bounds that the record's own check needs.
GameResourcesData::Limits RecordLimits(const BattleConfigLimits& l) {
  GameResourcesData::Limits limits;
  limits.factions = l.factions;
  limits.sizes = l.sizes;
  limits.settings = l.settings;
  limits.difficulties = l.difficulties;
  return limits;
}

}  // namespace

bool ParseGameResources(std::string_view text, const std::string& source, const BattleConfigLimits& limits,
                        GameResourcesSeed& seed, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = source + ": " + why;
    return false;
  };
  std::string why;
  auto j = engine::json::ParseLimited(text, {MAX_BYTES, 32}, &why);
  if (!j) return fail(why);
  // Everything is read and checked in a local copy, and seed is assigned at the very end, so a
  // refused text leaves the caller's seed as it was.
  GameResourcesSeed read;
  if (!engine::json::ReadStrict(*j, read, source, error)) return false;
  // The menus write into these without making them.
  for (const char* member : {"quickGame", "customGame", "statistics"})
    if (!j->at("data").contains(member)) return fail(std::string("data.") + member + " is missing");
  if (!j->at("gameConfig").contains("player")) return fail("gameConfig.player is missing");
  // Repair is used as a check: it runs on a copy, and a single reported repair refuses the file,
  // since authored values are not to be corrected silently. Only the first report is passed on,
  // cut at its first "; ", so "A; B" gives "A".
  GameResourcesData checked = read.data;
  std::vector<std::string> repairs = checked.Repair(RecordLimits(limits), GameResourcesData{});
  if (!repairs.empty()) return fail("data." + repairs.front().substr(0, repairs.front().find("; ")));
  // The config is turned back into JSON to pass through the same check as any battle config. The
  // parsed result is dropped; only whether it was accepted counts.
  Scenario::Config config;
  if (!ParseBattleConfig(engine::json::ToJson(read.gameConfig), config, error, source + ": gameConfig", limits))
    return false;
  seed = std::move(read);
  return true;
}

bool ParseTexts(std::string_view text, const std::string& source, LocalizatorData& table, std::string* error,
                std::vector<std::string>* duplicates) {
  LocalizatorData read;
  if (!engine::json::ReadStrict(text, read, source, error, {MAX_BYTES, 32})) return false;
  // Maps each tag to the place where it was first seen. emplace does not overwrite, so a third use
  // of a tag is also reported against the first.
  std::map<std::string, std::string, std::less<>> seen;
  for (size_t c = 0; c < read.categories.size(); ++c)
    for (size_t f = 0; f < read.categories[c].fields.size(); ++f) {
      const std::string& tag = read.categories[c].fields[f].tag;
      const std::string at = "categories[" + std::to_string(c) + "].fields[" + std::to_string(f) + "]";
      auto [it, added] = seen.emplace(tag, at);
      if (!added && duplicates)
        duplicates->push_back(source + ": " + at + ".tag \"" + tag + "\" is already the tag of " + it->second +
                              "; the first one's texts are used.");
    }
  table = std::move(read);
  return true;
}

// Reads straight into list rather than through a copy, so the caller shouldn't use list after a
// failure; Register puts its own languages there instead.
bool ParseLanguages(std::string_view text, const std::string& source, LanguageList& list, std::string* error) {
  return engine::json::ReadStrict(text, list, source, error, {MAX_BYTES, 8});
}

void Register(const std::filesystem::path& folder) {
  // Allocated on its own so that the address taken in l stays the same when the pointer moves into
  // Store at the end.
  auto loaded = std::make_unique<Loaded>();
  Loaded& l = *loaded;
  std::string text, error;

  const std::filesystem::path resourcesFile = folder / "game_resources.json";
  // The parser runs only if the file was read, and error holds the reason of whichever step
  // failed.
  if (!ReadFile(resourcesFile, text, &error) ||
      !ParseGameResources(text, resourcesFile.string(), BattleConfigLimits::FromContent(), l.seed, &error))
    engine::Log::Error(error + " The first launch starts from a record of zeros.");

  const std::filesystem::path textsFile = folder / "texts.json";
  std::vector<std::string> duplicates;
  // The list of duplicates is logged separately because a repeated tag does not refuse the file.
  if (!ReadFile(textsFile, text, &error) || !ParseTexts(text, textsFile.string(), l.texts, &error, &duplicates))
    engine::Log::Error(error + " Texts are shown by their tags.");
  for (const std::string& d : duplicates) engine::Log::Warning(d);
  l.texts.CheckMissingFields();

  const std::filesystem::path languagesFile = folder / "localizator.json";
  if (!ReadFile(languagesFile, text, &error) || !ParseLanguages(text, languagesFile.string(), l.languages, &error)) {
    engine::Log::Error(error + " Only English is offered.");
    // Replaces the whole list, so nothing from a refused file remains and there is still one
    // language to choose.
    l.languages.languages = {{"English", 0}};
  }

  const std::filesystem::path storeFile = folder / "app_store.json";
  if (!ReadFile(storeFile, text, &error) || !AppStoreController::Parse(text, storeFile.string(), l.appStore, &error))
    engine::Log::Error(error + " The store buttons do nothing.");

  // The values are assigned to each new component, so changes made during play don't reach the
  // seed. The limits are worked out once, when the first component is made, and shared by the
  // later ones.
  l.gameResources = {GameResources::TEMPLATE_NAME, [&l](engine::GameObject& root) {
                       auto* holder = root.AddComponent<GameResources>();
                       holder->data = l.seed.data;
                       holder->gameConfig = l.seed.gameConfig;
                       static const BattleConfigLimits limits = BattleConfigLimits::FromContent();
                       holder->limits = RecordLimits(limits);
                     }};
  l.localizator = {Localizator::TEMPLATE_NAME, [&l](engine::GameObject& root) {
                     auto* localizator = root.AddComponent<Localizator>();
                     // The table of texts is pointed at, not copied, which is why the record must
                     // outlive the localiser.
                     localizator->data = &l.texts;
                     localizator->languages = l.languages.languages;
                   }};
  l.appStoreController = {AppStoreController::TEMPLATE_NAME, [&l](engine::GameObject& root) {
                            root.AddComponent<AppStoreController>()->links = l.appStore;
                          }};
  engine::Resources::Add(&l.gameResources);
  engine::Resources::Add(&l.appStoreController);
  engine::Resources::Add(&l.localizator);
  Store().push_back(std::move(loaded));
}

bool UseLanguageForThisRun(int id, std::string* error) {
  Localizator* localizator = Localizator::Find();
  if (!localizator) {
    if (error) *error = "there are no texts to show in another language";
    return false;
  }
  // Collected during the search, so that it is complete when no id matches. With the fallback list
  // alone the message ends in "0 English".
  std::string known;
  for (const Localizator::Language& l : localizator->languages) {
    if (l.id == id) {
      Localizator::SetLocation(id);
      engine::Log::Info("Texts for this run: " + l.tag + ".");
      return true;
    }
    known += (known.empty() ? "" : ", ") + std::to_string(l.id) + " " + l.tag;
  }
  if (error) *error = "--language takes one of: " + known;
  return false;
}

}  // namespace ServiceTemplates
