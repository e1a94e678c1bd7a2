// What a building is: its hit points, price, order time and the buildings it needs.
#pragma once

#include <vector>

#include "battle/technology/Technology.h"

class BuildingTechnology : public Technology {
 public:
  /// The building's hit points.
  float health = 0;
  /// Minerals paid when the building is ordered.
  int price = 0;
  /// Seconds the building order takes.
  float time = 0;
  /// Buildings that must stand before this one can be ordered.
  std::vector<const BuildingTechnology*> requirements;
};
