#include "ai/AIOpening.h"

void AIOpening::Init(AIController* owner) { AIModule::Init(owner); }

int AIOpening::Perform(float) { return 0; }
