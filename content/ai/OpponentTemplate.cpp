#include "content/ai/OpponentTemplate.h"

#include <optional>

#include "ai/AIAnalyser.h"
#include "ai/AIBuilder.h"
#include "ai/AICommander.h"
#include "ai/AIController.h"
#include "ai/AIDebug.h"
#include "ai/AIEconomic.h"
#include "ai/AIKnowledgeBase.h"
#include "ai/AIMilitary.h"
#include "ai/AIOpening.h"
#include "ai/AISettings.h"
#include "ai/AISquad.h"
#include "ai/AITechnology.h"
#include "battle/faction/Faction.h"
#include "battle/technology/TechnologySet.h"
#include "content/battle/FactionTemplates.h"
#include "content/content_paths.h"
#include "engine/core/log.h"

namespace content {
namespace {
struct Loaded {
  std::optional<AISettings> settings;
  std::string error;
  /// One book per corporation, in the file's order.
  std::vector<std::pair<std::string, AIKnowledgeBase>> knowledgeBases;
  engine::Template squad;
};

/// Every building a Structure phase waits for must be one its corporation has,
/// and every corporation named must be one the technologies know.
std::string CheckOpenings(const AISettings& settings, const TechnologySet* technologies, const std::string& source) {
  if (!technologies) return {};
  for (size_t c = 0; c < settings.openings.size(); ++c) {
    const AISettings::CorporationBook& book = settings.openings[c];
    const std::string at = source + ": corporations[" + std::to_string(c) + "]";
    const TechnologySet::FactionTechnologies* corporation = nullptr;
    for (const auto& f : technologies->factions())
      if (f.name == book.corporation) corporation = &f;
    if (!corporation) return at + ".corporation \"" + book.corporation + "\" is not a faction of the technologies";
    for (size_t o = 0; o < book.openings.size(); ++o)
      for (size_t p = 0; p < book.openings[o].phases.size(); ++p) {
        const AIData::Opening::Phase& phase = book.openings[o].phases[p];
        if (phase.condition != AIData::Opening::Phase::Condition::Structure) continue;
        const auto& buildings = corporation->buildings;
        if (phase.param < 0 || phase.param >= static_cast<int>(buildings.size()) ||
            !buildings[static_cast<size_t>(phase.param)])
          return at + ".openings[" + std::to_string(o) + "].phases[" + std::to_string(p) + "].param " +
                 std::to_string(phase.param) + " is not a building of " + book.corporation;
      }
  }
  return {};
}

const Loaded& Load() {
  static const Loaded loaded = [] {
    Loaded l;
    l.settings = AISettings::Load(Directory() / "ai", &l.error);
    if (l.settings) {
      if (std::string fault = CheckOpenings(*l.settings, Technologies(), (Directory() / "ai" / "openings.json").string());
          !fault.empty()) {
        l.error = fault;
        l.settings.reset();
      }
    }
    if (!l.settings) {
      engine::Log::Error("The computer opponents cannot play: " + l.error);
      return l;
    }
    for (const auto& book : l.settings->openings) {
      AIKnowledgeBase kb;
      kb.openings = book.openings;
      l.knowledgeBases.emplace_back(book.corporation, std::move(kb));
    }
    const AISettings::Squad squad = l.settings->modules.squad;
    l.squad = {"Squad", [squad](engine::GameObject& root) {
                 auto* s = root.AddComponent<AISquad>();
                 s->defaultVision = squad.defaultVision;
                 s->defenceVision = squad.defenceVision;
                 s->targetRange = squad.targetRange;
               }};
    return l;
  }();
  return loaded;
}

engine::Template MakeOpponent(const AISettings& settings, const Loaded& loaded) {
  return {"AIController", [&settings, &loaded](engine::GameObject& root) {
            auto* c = root.AddComponent<AIController>();
            // A bot plays the openings of the corporation it is made under; one without a book plays none.
            c->knowledgeBaseOf = [&loaded](const Faction& faction) -> const AIKnowledgeBase* {
              for (const auto& [name, kb] : loaded.knowledgeBases)
                if (name == faction.gameObject().name()) return &kb;
              return nullptr;
            };
            c->levels = settings.levels;
            c->analyser = root.AddComponent<AIAnalyser>();
            c->builder = root.AddComponent<AIBuilder>();
            c->economic = root.AddComponent<AIEconomic>();
            c->technology = root.AddComponent<AITechnology>();
            c->military = root.AddComponent<AIMilitary>();
            c->commander = root.AddComponent<AICommander>();
            const AISettings::Commander& command = settings.modules.commander;
            c->commander->squadPrefab = &loaded.squad;
            c->commander->scoutSquadSize = command.scoutSquadSize;
            c->commander->assaultSquadSize = command.assaultSquadSize;
            c->commander->rallyPointRange = command.rallyPointRange;
            c->commander->rallyPointArea = command.rallyPointArea;
            c->commander->state = static_cast<AICommander::State>(command.state);
            c->commander->intensity = command.intensity;
            c->opening = root.AddComponent<AIOpening>();
            c->debug = root.AddComponent<AIDebug>();
            settings.Apply(*c);
          }};
}
}  // namespace

const AISettings* AISettingsData(std::string* error) {
  const Loaded& l = Load();
  if (!l.settings && error) *error = l.error;
  return l.settings ? &*l.settings : nullptr;
}

const engine::Template* OpponentTemplate(std::string* error) {
  static const std::optional<engine::Template> opponent = []() -> std::optional<engine::Template> {
    const Loaded& l = Load();
    if (!l.settings) return std::nullopt;
    return MakeOpponent(*l.settings, l);
  }();
  if (!opponent && error) *error = Load().error;
  return opponent ? &*opponent : nullptr;
}

int DifficultyLevels() {
  const AISettings* s = AISettingsData();
  return s ? static_cast<int>(s->levels.size()) : 0;
}
}  // namespace content
