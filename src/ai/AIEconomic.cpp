#include "ai/AIEconomic.h"

void AIEconomic::Init(AIController* owner) { AIModule::Init(owner); }

int AIEconomic::Perform(float) { return 0; }

float AIEconomic::GetEffectivity() { return 0; }
