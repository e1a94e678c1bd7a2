#include "content/battle/FactionTemplates.h"

#include <array>
#include <string>

#include "battle/Faction.h"
#include "battle/FactionConstructor.h"
#include "battle/FactionOrderManager.h"
#include "battle/FactionStatictics.h"
#include "battle/FactionUpgradeManager.h"

namespace content {
namespace {

// Object names are the base of each corporation's localisation tags.
constexpr std::array<const char*, 4> CORPORATIONS = {"Helion", "Kestrel", "Orvant", "Vantor"};

engine::Template MakeFaction(int id) {
  return {CORPORATIONS[static_cast<size_t>(id)], [id](engine::GameObject& root) {
            auto* faction = root.AddComponent<Faction>();
            faction->id = id;
            faction->orderManager = root.AddComponent<FactionOrderManager>();
            faction->upgradeManager = root.AddComponent<FactionUpgradeManager>();
            faction->constructor = root.AddComponent<FactionConstructor>();
            faction->statictics = root.AddComponent<FactionStatictics>();
          }};
}

}  // namespace

const std::vector<const engine::Template*>& FactionTemplates() {
  static const std::array<engine::Template, 4> templates = {MakeFaction(0), MakeFaction(1), MakeFaction(2), MakeFaction(3)};
  static const std::vector<const engine::Template*> list = {&templates[0], &templates[1], &templates[2], &templates[3]};
  return list;
}

}  // namespace content
