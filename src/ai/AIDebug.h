// An authoring aid of the opponent template: logs how a hand-picked group of
// units would fare against another. Takes no turns; nothing in a battle calls it.
#pragma once

#include <vector>

#include "ai/AIModule.h"

class Unit;

class AIDebug : public AIModule {
 public:
  std::vector<Unit*> units;
  std::vector<Unit*> targets;

  /// Writes the analyser's effectiveness of units against targets to the debug log.
  void GetLogEffectivity();
};
