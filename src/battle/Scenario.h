// The battle's scenario. Its set-up of the battle comes later; so far it only
// holds the battle's factions, which the control points read at their Init.
#pragma once

#include <vector>

#include "engine/core/object.h"

class Faction;

class Scenario : public engine::Component {
 public:
  /// The scene's scenario, looked up once and kept until it is destroyed; null when there is none.
  static Scenario* Find();

  /// Every faction of the battle, in the order of the faction templates.
  std::vector<Faction*> factions;

 private:
  static inline engine::Ref<Scenario> cached;
};
