/*
 * Hooks four counting handlers to one faction's events in Init and takes the same four off in
 * Leave, so the two lists must stay in step.
 */
#include "battle/faction/FactionStatictics.h"

#include "battle/faction/Faction.h"

void FactionStatictics::Init(Faction* faction) {
  // Leaving the former faction first keeps a repeated Init from counting events twice; the totals
  // are not reset and run on.
  Leave();
  faction_ = faction;
  faction->onBuildingAdded.Add(this, &FactionStatictics::OnBuildingAdded);
  faction->onMechAdded.Add(this, &FactionStatictics::OnMechAdded);
  faction->onMechDestroyed.Add(this, &FactionStatictics::OnMechDestroyed);
  faction->onResourcesAdded.Add(this, &FactionStatictics::OnResourcesAdded);
}

void FactionStatictics::Leave() {
  if (Faction* faction = faction_.get()) {
    faction->onBuildingAdded.Remove(this, &FactionStatictics::OnBuildingAdded);
    faction->onMechAdded.Remove(this, &FactionStatictics::OnMechAdded);
    faction->onMechDestroyed.Remove(this, &FactionStatictics::OnMechDestroyed);
    faction->onResourcesAdded.Remove(this, &FactionStatictics::OnResourcesAdded);
  }
  faction_.reset();
}

void FactionStatictics::OnDestroy() { Leave(); }
