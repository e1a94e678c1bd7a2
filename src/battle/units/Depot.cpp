#include "battle/units/Depot.h"

#include "battle/faction/Faction.h"

void Depot::OnInitiated() {
  if (faction()) faction()->AddDepotsSupply(supply);
  Building::OnInitiated();
}

void Depot::Destroy() {
  // Only a depot that stood gave supply: one still in its crate has none to take back.
  if (initiated() && faction()) faction()->RemoveDepotsSupply(supply);
  Building::Destroy();
}

void Station::OnInitiated() {
  if (faction()) faction()->AddDepotsSupply(supply);
  Building::OnInitiated();
}

void Station::Destroy() {
  if (initiated() && faction()) faction()->RemoveDepotsSupply(supply);
  Building::Destroy();
}
