#include "battle/faction/FactionStatictics.h"

#include "battle/faction/Faction.h"

void FactionStatictics::Init(Faction* faction) {
  faction->onBuildingAdded.Add([this](Building*) { ++structures_; });
  faction->onMechAdded.Add([this](Mech*) { ++units_; });
  faction->onMechDestroyed.Add([this](Mech*) { ++loses_; });
  faction->onResourcesAdded.Add([this](int amount) { minerals_ += amount; });
}
