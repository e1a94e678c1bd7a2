// Draws a weapon's or turret's shots and says when each lands. This base draws
// nothing and fires a single shot that lands at once; the looks of each weapon
// derive from it.
#pragma once

#include <vector>

#include "foundation/AObject.h"

class Unit;

class MechFireAnimation : public AObject {
 public:
  /// Fires several projectiles per shot (MultiFire instead of Fire).
  virtual bool isMultiFire() const { return false; }
  /// While true, a weapon without a target keeps its aim.
  virtual bool isPlaying() const { return false; }
  /// Seconds until the single shot reaches the target.
  virtual float Fire(Unit* target) {
    (void)target;
    return 0;
  }
  /// One delay per projectile.
  virtual std::vector<float> MultiFire(Unit* target) {
    (void)target;
    return {};
  }
  virtual void Init() {}
  virtual void Release() {}
};
