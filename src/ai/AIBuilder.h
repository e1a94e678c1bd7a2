// The bot's builder: files the building orders other modules paid for and
// places each building when its order completes.
#pragma once

#include "ai/AIModule.h"

class AIBuilder : public AIModule {
 public:
  void Init(AIController* owner) override;
  /// One action per building placed.
  int Perform(float deltaTime) override;
};
