// A stored reference to a unit that survives the unit's reuse from the pool.
//
// Units go back to the pool when they die and come out again as new units,
// possibly of another faction. A plain weak reference would still read as the
// old unit, so every kept target, queued hit and damage source also remembers
// the unit's life number and reads as missing once that life has ended.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/object.h"

class Unit;

class UnitRef {
 public:
  UnitRef() = default;
  UnitRef(std::nullptr_t) {}
  UnitRef(Unit* unit) { reset(unit); }

  void reset(Unit* unit = nullptr);
  /// The unit while it is in the life it had when the reference was taken, else null.
  Unit* get() const;
  Unit* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  engine::Ref<Unit> unit_;
  uint32_t life_ = 0;
};
