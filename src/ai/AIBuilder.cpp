#include "ai/AIBuilder.h"

void AIBuilder::Init(AIController* owner) { AIModule::Init(owner); }

int AIBuilder::Perform(float) { return 0; }
