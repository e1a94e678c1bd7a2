#include "ai/AICommander.h"

void AICommander::Init(AIController* owner) { AIModule::Init(owner); }

int AICommander::Perform(float) { return 0; }

void AICommander::Release() {
  AIModule::Release();
  state = State::Surrender;
}
