#pragma once

#include "battle/MechTechnology.h"

class WeaponTechnology : public MechTechnology {
 public:
  /// The building a ground platform carrying this weapon needs in addition; may be none.
  const BuildingTechnology* groundRequirement = nullptr;
  /// The same for an air platform.
  const BuildingTechnology* airRequirement = nullptr;
};
