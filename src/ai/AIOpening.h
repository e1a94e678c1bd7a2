// The bot's opening: one scripted build order from the knowledge base, played
// stage by stage; while a stage is active it stands in for the tactic control.
#pragma once

#include <string>

#include "ai/AIModule.h"

class AIOpening : public AIModule {
 public:
  /// The name of the opening played, "None" when there is none.
  std::string tactic = "None";

  void Init(AIController* owner) override;
  /// The active stage's actions.
  int Perform(float deltaTime) override;
  /// The highest opening level the bot may play; set before Init.
  void SetLevel(int value) { level_ = value; }
  int level() const { return level_; }
  /// No stage is active.
  bool done() const { return true; }

 private:
  int level_ = 2;
};
