// A researched improvement of one platform or weapon. It is never ordered: once
// a faction has it, the part it belongs to is stronger, and dearer and slower to build.
#pragma once

#include "battle/technology/Technology.h"

class UpgradeTechnology : public Technology {
 public:
  /// Which icon the interface shows for it.
  int iconIndex = 0;
  // The amounts added to the platform or weapon it belongs to.
  float health = 0;
  float speed = 0;
  float damage = 0;
  float range = 0;
  float time = 0;
  int price = 0;
};
