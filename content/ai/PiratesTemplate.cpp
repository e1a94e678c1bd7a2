#include "content/ai/PiratesTemplate.h"

#include <memory>

#include "ai/PiratesCommander.h"
#include "ai/PiratesDefenceModule.h"
#include "ai/PiratesHuntingModule.h"
#include "content/battle/FactionTemplates.h"
#include "engine/core/json_strict.h"

namespace content {
namespace {
constexpr size_t MAX_FILE_BYTES = 64 * 1024;

bool Check(PiratesSettings& s, const std::string& source, std::string* error) {
  auto refuse = [&](const std::string& what) {
    if (error) *error = source + ": " + what;
    return false;
  };
  if (!(s.defenceRange > 0)) return refuse("defenceRange must be above 0");
  s.orders.clear();
  for (size_t i = 0; i < s.buildOrders.size(); ++i) {
    const std::string& word = s.buildOrders[i];
    if (word == "Station")
      s.orders.push_back(PiratesEconomicModule::BuildOrder::Station);
    else if (word == "Pirate")
      s.orders.push_back(PiratesEconomicModule::BuildOrder::Pirate);
    else
      return refuse("buildOrders[" + std::to_string(i) + "] must be \"Station\" or \"Pirate\"");
  }
  return true;
}
}  // namespace

std::optional<PiratesSettings> ParsePiratesSettings(std::string_view text, const std::string& source,
                                                    std::string* error) {
  PiratesSettings s;
  engine::json::Limits limits;
  limits.maxBytes = MAX_FILE_BYTES;
  limits.maxDepth = 4;
  if (!engine::json::ReadStrict(text, s, source, error, limits)) return std::nullopt;
  if (!Check(s, source, error)) return std::nullopt;
  return s;
}

std::optional<PiratesSettings> LoadPiratesSettings(const std::filesystem::path& file, std::string* error) {
  std::string text, why;
  if (!engine::json::ReadTextFile(file, MAX_FILE_BYTES, text, &why)) {
    if (error) *error = file.string() + ": " + why;
    return std::nullopt;
  }
  return ParsePiratesSettings(text, file.string(), error);
}

engine::Template MakePiratesTemplate(const PiratesSettings& settings, const engine::Template* factionTemplate) {
  return {"PiratesCommander", [settings, factionTemplate](engine::GameObject& root) {
            auto* commander = root.AddComponent<PiratesCommander>();
            commander->onlyAlliesMode = settings.onlyAlliesMode;
            auto* economic = root.AddComponent<PiratesEconomicModule>();
            economic->defaultIncome = settings.defaultIncome;
            economic->buildOrders = settings.orders;
            auto* hunting = root.AddComponent<PiratesHuntingModule>();
            auto* defence = root.AddComponent<PiratesDefenceModule>();
            defence->defenceRange = settings.defenceRange;
            commander->economicModule = economic;
            commander->huntingModule = hunting;
            commander->defenceModule = defence;
            if (!factionTemplate) return;
            Faction* faction = Faction::Instantiate(*factionTemplate, &root.transform());
            if (!faction) return;
            faction->SetResources(settings.minerals);
            faction->basedSupply = settings.basedSupply;
            faction->maxSupply = settings.maxSupply;
            commander->SetFaction(faction);
          }};
}

const engine::Template* PiratesTemplate(const std::filesystem::path& aiFolder, std::string* error) {
  struct Made {
    std::unique_ptr<engine::Template> made;
    std::string error;
  };
  static const Made made = [&aiFolder] {
    Made m;
    const engine::Template* faction = PiratesFactionTemplate();
    if (!faction) {
      m.error = "the technologies hold no pirates' faction";
      return m;
    }
    auto settings = LoadPiratesSettings(aiFolder / "pirates.json", &m.error);
    if (settings) m.made = std::make_unique<engine::Template>(MakePiratesTemplate(*settings, faction));
    return m;
  }();
  if (error) *error = made.error;
  return made.made.get();
}

}  // namespace content
