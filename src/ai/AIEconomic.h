// The bot's economy: refineries on its minerals points.
#pragma once

#include "ai/AIModule.h"

class AIEconomic : public AIModule {
 public:
  /// 0 switches the module off; set by the tactic control and the opening.
  float intensity = 1;

  void Init(AIController* owner) override;
  /// One action per building order bought.
  int Perform(float deltaTime) override;
  float GetEffectivity() override;
};
