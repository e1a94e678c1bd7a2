// A mech part: a platform or a weapon.
#pragma once

#include <vector>

#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/Technology.h"

class MechTechnology : public Technology {
 public:
  /// Minerals this part adds to a mech's price.
  int price = 0;
  /// Seconds this part adds to a mech's build time.
  float time = 0;
  /// Buildings that must stand before a mech with this part can be ordered.
  std::vector<const BuildingTechnology*> requirements;
};
