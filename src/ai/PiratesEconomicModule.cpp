#include "ai/PiratesEconomicModule.h"

#include <algorithm>

#include "ai/AITurnTimes.h"
#include "ai/PiratesCommander.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/units/Depot.h"
#include "battle/units/Movement.h"
#include "engine/core/random.h"
#include "map/Map.h"

void PiratesEconomicModule::Init(PiratesCommander* owner) {
  PiratesCommanderModule::Init(owner);
  FactionConstructor* constructor = faction() ? faction()->constructor : nullptr;
  if (!constructor) return;
  const BuildingTechnology* station = constructor->GetBuildingTechnology(STATION_INDEX);
  stationPrice = station ? station->price : 0;
  piratePrice = constructor->GetMechInfo(PLATFORM_INDEX, WEAPON_INDEX).price;
}

void PiratesEconomicModule::FixedUpdate() {
  if (!initiated() || !GetTick(SEC_DELAY)) return;
  ai::TurnTimer clock(&ai::TurnTimes::pirates);
  Step();
}

void PiratesEconomicModule::Step() {
  Faction* f = faction();
  if (!f) return;
  if (f->supply() < f->maxSupply) f->Income(defaultIncome);
  const int c = cooldown++;
  if (c <= SPAWN_COOLDOWN) return;  // the orders move on every seventh second
  cooldown = 0;
  ProcessOrders();
}

PiratesEconomicModule::BuildOrder PiratesEconomicModule::ChooseOrder() const {
  Faction* f = faction();
  if (f->availableSupply() == 0) return BuildOrder::Station;
  // The fuller the army, the likelier a new station. A supply limit of 0 reads as an empty army.
  const int limit = f->supplyLimit();
  const float fullness = limit > 0 ? static_cast<float>(f->supply()) / static_cast<float>(limit) : 0.0f;
  return engine::Random::Range(0.0f, 1.0f) < fullness ? BuildOrder::Station : BuildOrder::Pirate;
}

void PiratesEconomicModule::ProcessOrders() {
  if (!faction() || !faction()->constructor) return;
  if (buildOrders.empty()) {
    buildOrders.push_back(ChooseOrder());
    return;
  }
  const bool done = buildOrders.front() == BuildOrder::Station ? BuildStation() : BuildPirates();
  if (done) buildOrders.erase(buildOrders.begin());
}

bool PiratesEconomicModule::BuildStation() {
  Faction* f = faction();
  if (!f->CheckPayment(stationPrice)) return false;
  // Without a hidden free spot the order is dropped unpaid.
  engine::Vector3 location;
  if (commander->FindAvailableStationLocation(location) && f->Payment(stationPrice))
    f->constructor->ConstructBuilding(STATION_INDEX, location, false);
  return true;
}

bool PiratesEconomicModule::BuildPirates() {
  Faction* f = faction();
  const int available = f->availableSupply();
  if (available <= 0) return true;  // the army is full: dropped unpaid
  if (!f->Payment(piratePrice)) return false;
  // One price pays for a mech at each of as many different stations as the
  // supply allows; with no station standing it buys nothing.
  stations = commander->stations;
  const int count = std::min(static_cast<int>(stations.size()), available);
  Map* map = commander->map();
  for (int i = 0; i < count; ++i) {
    const int pick = engine::Random::Range(0, static_cast<int>(stations.size()));
    Station* station = stations[static_cast<size_t>(pick)];
    stations.erase(stations.begin() + pick);
    engine::Vector3 spawn = station->GetSpawnPoint();
    // A dock that juts over water or rock would leave the mech off the ground for good.
    if (map) spawn = map->GetNavMeshPoint(spawn, Movement::GROUND_AREA_MASK, 4.0f);
    f->constructor->ConstructMech(PLATFORM_INDEX, WEAPON_INDEX, spawn);
  }
  stations.clear();
  return true;
}
