// The bot's research: which research building to add next against the enemies seen.
#pragma once

#include "ai/AIModule.h"

class AITechnology : public AIModule {
 public:
  /// 0 switches the module off; set by the tactic control and the opening.
  float intensity = 1;

  void Init(AIController* owner) override;
  /// One action per research building order bought.
  int Perform(float deltaTime) override;
  float GetEffectivity() override;
  /// Gives the minerals set aside for research back to the faction.
  virtual void ResetReservedResources();
};
