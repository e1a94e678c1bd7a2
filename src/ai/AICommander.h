// The bot's army command: its mechs in a defence, a scout and an assault squad.
#pragma once

#include "ai/AIModule.h"

class AICommander : public AIModule {
 public:
  enum class State { Passive = 0, Aggressive = 1, Surrender = 2 };

  /// Set by the tactic control.
  float intensity = 0.5f;
  /// The posture.
  State state = State::Passive;

  void Init(AIController* owner) override;
  /// The number of movement commands the squads gave.
  int Perform(float deltaTime) override;
  /// The bot gave up: its army makes one last assault.
  void Release() override;
};
