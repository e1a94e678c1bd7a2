#pragma once

#include <vector>

#include "battle/BuildingTechnology.h"
#include "battle/Technology.h"

/// A mech part: a platform or a weapon.
class MechTechnology : public Technology {
 public:
  /// Buildings that must stand before a mech with this part can be ordered.
  std::vector<const BuildingTechnology*> requirements;
};
