#pragma once

#include <vector>

#include "battle/Technology.h"

class BuildingTechnology : public Technology {
 public:
  /// Buildings that must stand before this one can be ordered.
  std::vector<const BuildingTechnology*> requirements;
};
