#include "tools/fuzz/targets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ai/AISettings.h"
#include "campaign/CampaignSettings.h"
#include "content/ai/PiratesTemplate.h"
#include "content/effects/effects_content.h"
#include "battle/technology/TechnologySet.h"
#include "content/content_paths.h"
#include "content/models/faction_colors.h"
#include "content/ui/BitmapFonts.h"
#include "content/units/unit_settings.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/json.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/CommandLine.h"
#include "game/HeadlessBattle.h"
#include "game/ServiceTemplates.h"
#include "game/services/GameResourcesData.h"
#include "game/services/SoundManagerData.h"
#include "map/MapConfigLoader.h"
#include "map/MapData.h"
#include "map/TileSchemesLoader.h"

namespace fuzz {
namespace {
namespace fs = std::filesystem;

std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// A broken property: stops the program so the fuzzer keeps the input.
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

/// Inputs of several texts hold them one after another, each ended by a NUL byte
/// (which no JSON text or command-line argument holds).
std::vector<std::string> Parts(std::string_view text, size_t count) {
  std::vector<std::string> parts;
  while (parts.size() + 1 < count) {
    const size_t end = text.find('\0');
    if (end == std::string_view::npos) break;
    parts.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  parts.emplace_back(text);
  parts.resize(count);
  return parts;
}

/// A folder of this process's own for the readers that take a file.
const fs::path& ScratchFolder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("ironfield-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void WriteFile(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The stored map record: a record that loads saves to a text that loads to the same record.
int MapRecord(const uint8_t* data, size_t size) {
  auto record = MapData::Load(Text(data, size));
  if (!record) return 0;
  const std::string saved = record->Save();
  auto again = MapData::Load(saved);
  if (!again) Broken("a saved map record does not load");
  if (again->Save() != saved) Broken("a map record reads back different");
  // Every area and spot of a loaded record lies on the map: the queries on them stay inside.
  for (const Map::Point& p : record->spots) (void)record->CheckTilesAround(p.x, p.y, 1, {Map::WATER});
  for (const auto* areas : {&record->mainAreas, &record->expandAreas})
    for (const Map::Area& a : *areas) {
      (void)record->CheckZonesAround(a.center.x, a.center.y, a.zone, 2);
      for (const Map::Point& m : a.minerals) (void)record->GetTile(m);
      for (const Map::Point& l : a.lifts) (void)record->GetZone(l.x, l.y);
    }
  return 0;
}

int MapSets(const uint8_t* data, size_t size) {
  (void)MapConfigLoader::Parse(Text(data, size), "map_sets.json");
  return 0;
}

// The four technology files, NUL-separated: technologies, upgrades, trees, factions.
int Technologies(const uint8_t* data, size_t size) {
  auto parts = Parts(Text(data, size), 4);
  TechnologyLoader::Texts texts{parts[0], parts[1], parts[2], parts[3]};
  (void)TechnologyLoader::Parse(texts);
  return 0;
}

const BattleConfigLimits& ContentLimits() {
  static const BattleConfigLimits limits = BattleConfigLimits::FromContent();
  return limits;
}

// A hand-over battle file: one that is taken reads back the same from what it says.
int BattleConfig(const uint8_t* data, size_t size) {
  Scenario::Config config;
  std::vector<int> difficulties;
  std::string error;
  if (!ParseBattleConfig(std::string(Text(data, size)), config, &error, "battle.json", ContentLimits(), &difficulties))
    return 0;
  const std::string written = engine::json::ToJson(config);
  Scenario::Config again;
  if (!ParseBattleConfig(written, again, &error, "battle.json", ContentLimits()))
    Broken("a taken battle configuration, written out, is refused");
  if (engine::json::ToJson(again) != written) Broken("a battle configuration reads back different");
  return 0;
}

// The preference file: whatever it holds, a store that opened it saves and opens again.
int Preferences(const uint8_t* data, size_t size) {
  const fs::path dir = ScratchFolder() / "prefs";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.json";
  WriteFile(file, Text(data, size));
  engine::PreferenceStore store;
  if (!store.Open(file)) {
    if (store.inMemoryOnly()) Broken("a regular preference file was left in memory only");
    if (fs::exists(file)) Broken("a preference file that could not be read was not set aside");
    return 0;
  }
  store.SetString("fuzz.mark", "kept");
  if (!store.Save()) Broken("a store that opened its file could not save it");
  engine::PreferenceStore again;
  if (!again.Open(file)) Broken("a saved preference file does not open");
  if (again.GetString("fuzz.mark") != "kept") Broken("a saved preference was lost");
  return 0;
}

// The saved progress as stored: once read and mended, it saves to a text that reads
// in full and needs no more mending.
int Progress(const uint8_t* data, size_t size) {
  std::string problem;
  auto record = GameResourcesData::Load(Text(data, size), &problem);
  if (!record) return 0;
  const GameResourcesData::Limits limits{ContentLimits().factions, ContentLimits().sizes, ContentLimits().settings,
                                         ContentLimits().difficulties};
  const GameResourcesData initial;
  (void)record->Repair(limits, initial);
  const std::string saved = record->Save();
  std::string again;
  auto reread = GameResourcesData::Load(saved, &again);
  if (!reread) Broken("saved progress does not read");
  if (!again.empty()) Broken("saved progress does not read in full");
  if (!reread->Repair(limits, initial).empty()) Broken("mended progress needs mending again");
  if (reread->Save() != saved) Broken("saved progress reads back different");
  return 0;
}

// The texts and the languages of the localiser (each input is tried as both).
int Texts(const uint8_t* data, size_t size) {
  LocalizatorData table;
  std::vector<std::string> duplicates;
  std::string error;
  (void)ServiceTemplates::ParseTexts(Text(data, size), "texts.json", table, &error, &duplicates);
  ServiceTemplates::LanguageList languages;
  (void)ServiceTemplates::ParseLanguages(Text(data, size), "localizator.json", languages, &error);
  return 0;
}

// The first-launch record and hand-over (game_resources.json).
int GameResourcesFile(const uint8_t* data, size_t size) {
  ServiceTemplates::GameResourcesSeed seed;
  std::string error;
  (void)ServiceTemplates::ParseGameResources(Text(data, size), "game_resources.json", ContentLimits(), seed, &error);
  return 0;
}

// The bots' levels, modules and openings (each input is tried as all three).
int AiSettings(const uint8_t* data, size_t size) {
  std::string error;
  (void)AISettings::ParseLevels(Text(data, size), "levels.json", &error);
  (void)AISettings::ParseModules(Text(data, size), "modules.json", &error);
  (void)AISettings::ParseOpenings(Text(data, size), "openings.json", &error);
  return 0;
}

int PiratesFile(const uint8_t* data, size_t size) {
  std::string error;
  (void)content::ParsePiratesSettings(Text(data, size), "pirates.json", &error);
  return 0;
}

int CampaignFile(const uint8_t* data, size_t size) {
  const CampaignSettings::Limits limits{ContentLimits().factions, ContentLimits().sizes, ContentLimits().settings};
  CampaignSettings settings;
  std::string error;
  (void)CampaignSettings::Parse(Text(data, size), "campaign.json", limits, settings, &error);
  return 0;
}

int TileSchemes(const uint8_t* data, size_t size) {
  std::string error;
  (void)TileSchemesLoader::Parse(Text(data, size), "tile_schemes.json", &error);
  return 0;
}

int Emitters(const uint8_t* data, size_t size) {
  std::string error;
  (void)content::effects::CheckEmitters(std::string(Text(data, size)), "emitters.json", &error);
  return 0;
}

// The mixer and the sound manager's set-up, NUL-separated; the set-up is checked
// against the mixer when that loads, else against the shipped one.
int Sound(const uint8_t* data, size_t size) {
  auto parts = Parts(Text(data, size), 2);
  std::string error;
  auto mixer = ParseMixer(parts[0], "mixer.json", &error);
  if (!mixer) {
    static const std::string shipped = [] {
      std::string text, why;
      engine::json::ReadTextFile(content::Directory() / "audio" / "mixer.json", 1u << 20, text, &why);
      return text;
    }();
    mixer = ParseMixer(shipped, "mixer.json", &error);
    if (!mixer) Broken("the shipped mixer does not load");
  }
  SoundManagerData manager;
  (void)ParseSoundManagerData(parts[1], "sound_manager.json", *mixer, manager, &error);
  return 0;
}

int UnitSettingsFile(const uint8_t* data, size_t size) {
  content::UnitSettings settings;
  std::string error;
  (void)content::UnitSettings::Parse(Text(data, size), settings, "units.json", &error);
  return 0;
}

int FactionColorsFile(const uint8_t* data, size_t size) {
  std::string error;
  (void)content::FactionColors::Parse(Text(data, size), "faction_colors.json", &error);
  return 0;
}

// A sound file (the game reads them from a folder $IRONFIELD_SOUNDS may name).
int Wav(const uint8_t* data, size_t size) {
  const fs::path file = ScratchFolder() / "clip.wav";
  WriteFile(file, Text(data, size));
  std::string error;
  auto clip = engine::AudioClip::LoadWav(file, &error);
  if (clip && (clip->channels() < 1 || clip->channels() > 2 || clip->frequency() <= 0))
    Broken("a WAV file was taken with a channel count or rate the clip cannot have");
  return 0;
}

// The interface's bitmap font: its data, a NUL, then its grid image (PNG).
int BitmapFont(const uint8_t* data, size_t size) {
  auto parts = Parts(Text(data, size), 2);
  const fs::path json = ScratchFolder() / "font.json", png = ScratchFolder() / "font.png";
  WriteFile(json, parts[0]);
  WriteFile(png, parts[1]);
  std::string error;
  auto font = content::ui::LoadBitmapFont(json, png, &error);
  if (font && (font->texture->width() % font->data.xCount != 0 || font->texture->height() % font->data.yCount != 0))
    Broken("a bitmap font was taken whose image does not split into its cells");
  return 0;
}

// The game's command line, one NUL-separated argument after another.
int CommandLineArgs(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string_view text = Text(data, size);
  while (!text.empty() && args.size() < 64) {
    const size_t end = text.find('\0');
    args.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  CommandLine options;
  std::string error;
  (void)options.Parse(args, &error);
  return 0;
}

constexpr Target kTargets[] = {
    {"map_record", "a stored map record", MapRecord},
    {"map_sets", "content/maps/map_sets.json", MapSets},
    {"technologies", "content/technologies/{technologies,upgrades,trees,factions}.json, NUL-separated", Technologies},
    {"battle_config", "a hand-over battle file (content/battles/*.json)", BattleConfig},
    {"prefs", "the preference file (prefs.json)", Preferences},
    {"progress", "the saved progress record (\"game.resources.data\")", Progress},
    {"texts", "content/game/texts.json and localizator.json", Texts},
    {"game_resources", "content/game/game_resources.json", GameResourcesFile},
    {"ai_settings", "content/ai/levels.json and modules.json", AiSettings},
    {"pirates", "content/ai/pirates.json", PiratesFile},
    {"campaign", "content/campaign/campaign.json", CampaignFile},
    {"tile_schemes", "content/tiles/tile_schemes.json", TileSchemes},
    {"emitters", "content/effects/emitters.json", Emitters},
    {"sound", "content/audio/mixer.json and sound_manager.json, NUL-separated", Sound},
    {"unit_settings", "content/units/units.json", UnitSettingsFile},
    {"faction_colors", "content/models/faction_colors.json", FactionColorsFile},
    {"wav", "a sound file", Wav},
    {"bitmap_font", "the bitmap font's data and grid image (generated/fonts/), NUL-separated", BitmapFont},
    {"command_line", "the game's arguments, NUL-separated", CommandLineArgs},
};

}  // namespace

std::span<const Target> Targets() { return kTargets; }

const Target* Find(std::string_view name) {
  for (const Target& t : kTargets)
    if (name == t.name) return &t;
  return nullptr;
}

void QuietLog() {
  engine::Log::SetSink([](engine::Log::Level, const std::string&) {});
}

}  // namespace fuzz
