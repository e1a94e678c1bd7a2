/*
 * Keeps one threat area per pirate building and recounts the enemies in it on the module's tick.
 * Building events add and remove areas; Step then writes the commander's enemy count into each.
 * The list, the map and the building list change together, so the three must stay in step.
 */
#include "ai/PiratesDefenceModule.h"

#include <algorithm>

#include "ai/AITurnTimes.h"
#include "battle/faction/Faction.h"
#include "battle/units/Building.h"

void PiratesDefenceModule::Init(PiratesCommander* owner) {
  // The base has to run first: faction() reads the commander it sets.
  PiratesCommanderModule::Init(owner);
  if (Faction* f = faction()) f->onBuildingAdded.Add(this, &PiratesDefenceModule::OnBuildingAdded);
}

void PiratesDefenceModule::OnDestroy() {
  if (Faction* f = faction()) f->onBuildingAdded.Remove(this, &PiratesDefenceModule::OnBuildingAdded);
  for (Building* b : buildings_) b->onDestroyed.RemoveAll(this);
  buildings_.clear();
}

void PiratesDefenceModule::OnBuildingAdded(Building* building) {
  // The area keeps the position and range of this moment and has value 0 until the next Step.
  auto area = std::make_shared<Area>(building->position(), defenceRange, 1.0f);
  areas.push_back(area);
  areasMap[building] = area;
  buildings_.push_back(building);
  building->onDestroyed.Add(this, &PiratesDefenceModule::OnBuildingDestroyed);
}

void PiratesDefenceModule::OnBuildingDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &PiratesDefenceModule::OnBuildingDestroyed);
  auto* building = static_cast<Building*>(unit);
  buildings_.erase(std::remove(buildings_.begin(), buildings_.end(), building), buildings_.end());
  auto it = areasMap.find(building);
  if (it == areasMap.end()) return;
  // A mech on its way there reads it as spent and looks for another.
  it->second->SetValue(0);
  areas.erase(std::remove(areas.begin(), areas.end(), it->second), areas.end());
  // The map entry goes last, because the lines above still read the area through the iterator.
  areasMap.erase(it);
}

std::shared_ptr<PiratesDefenceModule::Area> PiratesDefenceModule::GetArea(const Building* building) const {
  auto it = areasMap.find(building);
  return it == areasMap.end() ? nullptr : it->second;
}

void PiratesDefenceModule::FixedUpdate() {
  if (!initiated() || !GetTick(SEC_DELAY)) return;
  // Started after the tick check, so idle physics steps record no time.
  ai::TurnTimer clock(&ai::TurnTimes::pirates);
  Step();
}

void PiratesDefenceModule::Step() {
  for (const std::shared_ptr<Area>& area : areas)
    area->SetValue(static_cast<float>(commander->GetEnemiesInRange(area->position(), area->range())));
}
