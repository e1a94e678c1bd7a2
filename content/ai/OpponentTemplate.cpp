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
#include "content/content_paths.h"
#include "engine/core/log.h"

namespace content {
namespace {
struct Loaded {
  std::optional<AISettings> settings;
  std::string error;
  AIKnowledgeBase knowledgeBase;
  engine::Template squad;
};

const Loaded& Load() {
  static const Loaded loaded = [] {
    Loaded l;
    l.settings = AISettings::Load(Directory() / "ai", &l.error);
    if (!l.settings) {
      engine::Log::Error("The computer opponents cannot play: " + l.error);
      return l;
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

engine::Template MakeOpponent(const AISettings& settings, const AIKnowledgeBase& knowledgeBase,
                              const engine::Template& squad) {
  return {"AIController", [&settings, &knowledgeBase, &squad](engine::GameObject& root) {
            auto* c = root.AddComponent<AIController>();
            c->knowledgeBase = &knowledgeBase;
            c->levels = settings.levels;
            c->analyser = root.AddComponent<AIAnalyser>();
            c->analyser->delay = settings.modules.analyser.delay;
            c->analyser->analyseRange = settings.modules.analyser.analyseRange;
            c->builder = root.AddComponent<AIBuilder>();
            c->economic = root.AddComponent<AIEconomic>();
            c->technology = root.AddComponent<AITechnology>();
            c->military = root.AddComponent<AIMilitary>();
            c->commander = root.AddComponent<AICommander>();
            const AISettings::Commander& command = settings.modules.commander;
            c->commander->squadPrefab = &squad;
            c->commander->scoutSquadSize = command.scoutSquadSize;
            c->commander->assaultSquadSize = command.assaultSquadSize;
            c->commander->rallyPointRange = command.rallyPointRange;
            c->commander->rallyPointArea = command.rallyPointArea;
            c->commander->state = static_cast<AICommander::State>(command.state);
            c->commander->intensity = command.intensity;
            c->opening = root.AddComponent<AIOpening>();
            c->debug = root.AddComponent<AIDebug>();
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
    return MakeOpponent(*l.settings, l.knowledgeBase, l.squad);
  }();
  if (!opponent && error) *error = Load().error;
  return opponent ? &*opponent : nullptr;
}

int DifficultyLevels() {
  const AISettings* s = AISettingsData();
  return s ? static_cast<int>(s->levels.size()) : 0;
}
}  // namespace content
