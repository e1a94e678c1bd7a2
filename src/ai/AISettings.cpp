/*
 * Reads the bot's settings from three JSON files, checks that the values can be played and copies
 * the module values onto a controller. Load reads the texts, then parses levels, modules and
 * openings in that order; the first failure ends it with an empty result, so a caller gets
 * complete settings or none. The parsers check values only after the strict reader has accepted
 * the text, and their messages name the source and the field. Apply is a separate step for a
 * controller whose modules already exist, and it skips those that are null.
 */
#include "ai/AISettings.h"

#include "ai/AIAnalyser.h"
#include "ai/AIBuilder.h"
#include "ai/AICommander.h"
#include "ai/AIEconomic.h"
#include "ai/AIMilitary.h"
#include "ai/AITechnology.h"
#include "engine/core/json_strict.h"

namespace {
/// The highest opening level the knowledge base knows.
constexpr int MAX_OPENING_LEVEL = 2;

// Indexes count from 0, so a fault in the second level reads "levels[1].aps.min".
std::string Field(size_t index, const char* path) { return "levels[" + std::to_string(index) + "]." + path; }

/// The first fault of a level that reads but cannot be played, as "field why"; empty when it can.
std::string CheckLevel(const AIController::Level& l, size_t i) {
  // The cooldown divides by the actions per second.
  if (l.aps.min < 1) return Field(i, "aps.min") + " must be at least 1";
  if (l.aps.max < l.aps.min) return Field(i, "aps.max") + " must be at least aps.min";
  // A tax of 1 would take back every income.
  if (!(l.incomeTax.min >= 0 && l.incomeTax.min < 1)) return Field(i, "incomeTax.min") + " must be from 0 to below 1";
  // Written as a negated range so that a NaN is refused too: its comparisons are false, and a
  // plain "below 0 or at least 1" would let it through.
  if (!(l.incomeTax.max >= 0 && l.incomeTax.max < 1)) return Field(i, "incomeTax.max") + " must be from 0 to below 1";
  // Equal ends pass, which gives a level one fixed tax.
  if (l.incomeTax.max < l.incomeTax.min) return Field(i, "incomeTax.max") + " must be at least incomeTax.min";
  if (!(l.accuracy.min >= -1 && l.accuracy.min <= 1)) return Field(i, "accuracy.min") + " must be from -1 to 1";
  if (!(l.accuracy.max >= -1 && l.accuracy.max <= 1)) return Field(i, "accuracy.max") + " must be from -1 to 1";
  if (l.accuracy.max < l.accuracy.min) return Field(i, "accuracy.max") + " must be at least accuracy.min";
  // The limit is a constant apart from AIOpening::MAX_LEVEL, which is also 2, so a change to one
  // does not reach the other.
  if (l.openingLevel < 0 || l.openingLevel > MAX_OPENING_LEVEL)
    return Field(i, "openingLevel") + " must be from 0 to " + std::to_string(MAX_OPENING_LEVEL);
  return {};
}

// Lets a parser store its message and return in one statement. Callers must name T, since no
// argument reveals it, and a null error simply drops the message.
template <class T>
std::optional<T> Refuse(std::string* error, const std::string& message) {
  if (error) *error = message;
  return std::nullopt;
}
}  // namespace

std::optional<std::vector<AIController::Level>> AISettings::ParseLevels(std::string_view text, const std::string& source,
                                                                        std::string* error) {
  Levels file;
  // Text that does not read is reported by the reader itself, through the same error pointer.
  if (!engine::json::ReadStrict(text, file, source, error)) return std::nullopt;
  std::vector<AIController::Level> levels;
  // The first faulty level ends the parse and discards those gathered before it. A file with an
  // empty list passes this loop and yields an empty result, not a fault.
  for (size_t i = 0; i < file.levels.size(); ++i) {
    if (std::string fault = CheckLevel(file.levels[i].level, i); !fault.empty())
      return Refuse<std::vector<AIController::Level>>(error, source + ": " + fault);
    levels.push_back(file.levels[i].level);
  }
  return levels;
}

std::optional<AISettings::Modules> AISettings::ParseModules(std::string_view text, const std::string& source,
                                                            std::string* error) {
  Modules modules;
  if (!engine::json::ReadStrict(text, modules, source, error)) return std::nullopt;
  auto refuse = [&](const std::string& why) { return Refuse<Modules>(error, source + ": " + why); };
  if (!(modules.analyser.analyseRange > 0)) return refuse("analyser.analyseRange must be above 0");
  // Both squad sizes follow the same rules: 3 to 3 is accepted, while 3 to 2 and 0 to 2 are
  // refused. The name in each pair goes into the message.
  for (auto [name, range] : {std::pair<const char*, AIData::IntRange>{"scoutSquadSize", modules.commander.scoutSquadSize},
                             {"assaultSquadSize", modules.commander.assaultSquadSize}}) {
    if (range.min < 1) return refuse(std::string("commander.") + name + ".min must be at least 1");
    if (range.max < range.min) return refuse(std::string("commander.") + name + ".max must be at least " + name + ".min");
  }
  const AISettings::Squad& squad = modules.squad;
  // Zero is refused as well as negative values, and the order of this list decides which fault is
  // reported first.
  for (auto [name, value] : {std::pair<const char*, float>{"defaultVision", squad.defaultVision},
                             {"defenceVision", squad.defenceVision}, {"targetRange", squad.targetRange}})
    if (!(value > 0)) return refuse(std::string("squad.") + name + " must be above 0");
  return modules;
}

std::optional<std::vector<AISettings::CorporationBook>> AISettings::ParseOpenings(std::string_view text,
                                                                               const std::string& source,
                                                                               std::string* error) {
  using Books = std::vector<CorporationBook>;
  OpeningsFile file;
  if (!engine::json::ReadStrict(text, file, source, error)) return std::nullopt;
  Books books;
  for (size_t c = 0; c < file.corporations.size(); ++c) {
    const CorporationOpenings& corporation = file.corporations[c];
    const std::string at = "corporations[" + std::to_string(c) + "]";
    // Compares with the books finished so far, so of two entries with the same name the second is
    // reported, by its index. Each corporation therefore has at most one book in the result.
    for (const CorporationBook& b : books)
      if (b.corporation == corporation.corporation)
        return Refuse<Books>(error, source + ": " + at + ".corporation \"" + corporation.corporation + "\" is listed twice");
    CorporationBook book;
    book.corporation = corporation.corporation;
    for (size_t o = 0; o < corporation.openings.size(); ++o) {
      const OpeningEntry& entry = corporation.openings[o];
      // Name and level are copied as read. A level above the bot's own is no fault here, since
      // AIOpening::Init passes over such an opening.
      AIData::Opening opening;
      opening.name = entry.name;
      opening.level = entry.level;
      for (size_t p = 0; p < entry.phases.size(); ++p) {
        const OpeningPhase& ph = entry.phases[p];
        // Gives a fault its full place, for example "corporations[0].openings[1].phases[2].param"
        // after the source.
        const std::string field = source + ": " + at + ".openings[" + std::to_string(o) + "].phases[" + std::to_string(p) + "].";
        AIData::Opening::Phase phase;
        phase.economic = ph.economic;
        phase.technology = ph.technology;
        phase.military = ph.military;
        // The posture is kept as an int, which AIOpening::Init casts back to the commander's
        // state. The match is exact, so "passive" in lower case is refused.
        if (ph.commander == "Passive") phase.commander = static_cast<int>(AICommander::State::Passive);
        else if (ph.commander == "Aggressive") phase.commander = static_cast<int>(AICommander::State::Aggressive);
        else return Refuse<Books>(error, field + "commander must be Passive or Aggressive, not \"" + ph.commander + "\"");
        using Condition = AIData::Opening::Phase::Condition;
        if (ph.condition == "Params") phase.condition = Condition::Params;
        else if (ph.condition == "Structure") phase.condition = Condition::Structure;
        else if (ph.condition == "Units") phase.condition = Condition::Units;
        else return Refuse<Books>(error, field + "condition must be Params, Structure or Units, not \"" + ph.condition + "\"");
        // A Params phase waits for nothing, so a number given with it would have no effect; it is
        // refused rather than silently ignored.
        if (phase.condition == Condition::Params && ph.param != 0)
          return Refuse<Books>(error, field + "param must be 0 for a Params phase");
        // A count of 0 would end the stage on its first turn, because UnitsStage completes at 0 or
        // below.
        if (phase.condition == Condition::Units && ph.param < 1)
          return Refuse<Books>(error, field + "param must be at least 1 for a Units phase");
        // For a Structure phase this is a building index, which is looked up only when
        // AIOpening::Init has a faction to ask.
        phase.param = ph.param;
        opening.phases.push_back(phase);
      }
      book.openings.push_back(std::move(opening));
    }
    books.push_back(std::move(book));
  }
  return books;
}

// Overwrites the fields without looking at their present values. Opening stages set the same three
// intensities, so calling this while a stage is active replaces that stage's values until another
// one starts. Levels, openings, and the commander and squad values are not written here.
void AISettings::Apply(AIController& c) const {
  if (c.analyser) {
    c.analyser->delay = modules.analyser.delay;
    c.analyser->analyseRange = modules.analyser.analyseRange;
  }
  if (c.builder) {
    c.builder->buildingRange = modules.builder.buildingRange;
    c.builder->optimalBuildUpRatio = modules.builder.optimalBuildUpRatio;
    c.builder->productionRangeRatio = modules.builder.productionRangeRatio;
    c.builder->mineralsRange = modules.builder.mineralsRange;
  }
  if (c.economic) {
    c.economic->intensity = modules.economic.intensity;
    c.economic->reserveIncome = modules.economic.reserveIncome;
    c.economic->refineriesPerMinerals = modules.economic.refineriesPerMinerals;
    c.economic->mineralsRateLimit = modules.economic.mineralsRateLimit;
  }
  if (c.technology) {
    c.technology->intensity = modules.technology.intensity;
    c.technology->reserveIncome = modules.technology.reserveIncome;
  }
  if (c.military) {
    c.military->intensity = modules.military.intensity;
    c.military->reserveIncome = modules.military.reserveIncome;
    c.military->armorySupplyRate = modules.military.armorySupplyRate;
  }
}

std::optional<AISettings> AISettings::Load(const std::filesystem::path& folder, std::string* error) {
  auto read = [error](const std::filesystem::path& file, std::string& text) {
    // The reason goes into a local string first, so that the file's path can be put before it and
    // a null error is no obstacle.
    std::string why;
    if (engine::json::ReadTextFile(file, 1u << 20, text, &why)) return true;
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  std::string levelsText, modulesText, openingsText;
  const std::filesystem::path levelsFile = folder / "levels.json", modulesFile = folder / "modules.json",
                              openingsFile = folder / "openings.json";
  // All three files are read before any is parsed, so an unreadable openings file is reported even
  // when the levels have a fault. Reading stops at the first failure, which keeps its message from
  // being overwritten.
  if (!read(levelsFile, levelsText) || !read(modulesFile, modulesText) || !read(openingsFile, openingsText))
    return std::nullopt;
  // The path is passed as the source, so each parser's own value faults already name the file and
  // the error needs no further wrapping here.
  auto levels = ParseLevels(levelsText, levelsFile.string(), error);
  if (!levels) return std::nullopt;
  auto modules = ParseModules(modulesText, modulesFile.string(), error);
  if (!modules) return std::nullopt;
  auto openings = ParseOpenings(openingsText, openingsFile.string(), error);
  if (!openings) return std::nullopt;
  AISettings settings;
  settings.levels = std::move(*levels);
  settings.modules = *modules;
  settings.openings = std::move(*openings);
  return settings;
}
