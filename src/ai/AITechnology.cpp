#include "ai/AITechnology.h"

void AITechnology::Init(AIController* owner) { AIModule::Init(owner); }

int AITechnology::Perform(float) { return 0; }

float AITechnology::GetEffectivity() { return 0; }

void AITechnology::ResetReservedResources() {}
