// One hit's damage before armour, and who dealt it.
#pragma once

#include "battle/units/UnitRef.h"

struct Damage {
  /// The unit that fired; missing for damage from no unit, or from one that has since died.
  UnitRef source;
  float value = 0;

  Damage() = default;
  Damage(UnitRef source_, float value_) : source(source_), value(value_) {}
};
