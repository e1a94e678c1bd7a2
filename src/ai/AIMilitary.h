// The bot's war production: factories, depots, the armory, mech orders and upgrades.
#pragma once

#include "ai/AIModule.h"

class AIMilitary : public AIModule {
 public:
  /// 0 switches the module off; set by the tactic control and the opening.
  float intensity = 1;

  void Init(AIController* owner) override;
  /// One action per building order bought; mech orders and upgrades count 0.
  int Perform(float deltaTime) override;
  /// Supply used over the maximum supply.
  float GetEffectivity() override;
};
