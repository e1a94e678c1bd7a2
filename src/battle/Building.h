// A building of a faction. Only what the faction reads of it so far.
#pragma once

#include "battle/Unit.h"

class BuildingTechnology;

class Building : public Unit {
 public:
  /// What the building is; standing buildings meet the requirements of technologies.
  const BuildingTechnology* technology = nullptr;
};
