// The pirates' template: the commander with its three modules and the
// pirates' faction, tuned by content/ai/pirates.json.
//
// The file is one JSON object with every field below; a missing or unknown
// field, a wrong type, a number out of its range or an unknown build order
// refuses the file with one message naming the file and the field.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/PiratesEconomicModule.h"
#include "battle/faction/Faction.h"
#include "engine/core/json.h"
#include "engine/core/world.h"

namespace content {

struct PiratesSettings {
  /// The faction's minerals at the start.
  int minerals = 0;
  /// The faction's supply without stations, and its cap.
  int basedSupply = 1;
  int maxSupply = 1;
  /// Minerals per second while the army is below its cap.
  int defaultIncome = 0;
  /// The starting orders as written: "Station" or "Pirate", head first.
  std::vector<std::string> buildOrders;
  /// Hunt only the factions on the human player's side.
  bool onlyAlliesMode = false;
  /// Radius around each station within which enemies count as a threat.
  float defenceRange = 6;

  /// buildOrders read as orders.
  std::vector<PiratesEconomicModule::BuildOrder> orders;

  template <class V> void Fields(V& v) {
    using namespace engine::json;
    v("minerals", minerals, Range(0, Faction::MAX_RESOURCES_VALUE));
    v("basedSupply", basedSupply, Range(1, MAX_SUPPLY));
    v("maxSupply", maxSupply, Range(1, MAX_SUPPLY));
    v("defaultIncome", defaultIncome, Range(0, Faction::MAX_RESOURCES_VALUE));
    v("buildOrders", buildOrders, Items(0, MAX_ORDERS));
    v("onlyAlliesMode", onlyAlliesMode);
    v("defenceRange", defenceRange);
  }

  /// Far above any army: the hunting module visits one slot per supply point.
  static constexpr int MAX_SUPPLY = 200;
  static constexpr size_t MAX_ORDERS = 64;
};

/// Reads the settings strictly; `source` names the text in messages. Nullopt,
/// with "source: field why" in *error, when they are refused.
std::optional<PiratesSettings> ParsePiratesSettings(std::string_view text, const std::string& source,
                                                    std::string* error = nullptr);
std::optional<PiratesSettings> LoadPiratesSettings(const std::filesystem::path& file, std::string* error = nullptr);

/// The pirates' template: a commander and its modules on the root, and a copy
/// of the pirates' faction template (station at building 0, mech design 0 x 0)
/// beneath it with the settings' minerals and supply. The faction is never
/// given a battle start of its own, so it is complete as built.
engine::Template MakePiratesTemplate(const PiratesSettings& settings, const engine::Template* factionTemplate);

/// The battle's pirates, from pirates.json of the ai folder given and the
/// pirates' faction; null, with the reason in *error, when either cannot be
/// had. Made on the first call, which names the folder for the program's life.
const engine::Template* PiratesTemplate(const std::filesystem::path& aiFolder, std::string* error = nullptr);

}  // namespace content
