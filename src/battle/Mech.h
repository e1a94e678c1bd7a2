// A mech: the unit the factories build. Only what the faction reads of it so far.
#pragma once

#include "battle/Unit.h"

class Mech : public Unit {
 public:
  /// Supply the mech takes from its faction while it lives.
  int supply = 0;
};
