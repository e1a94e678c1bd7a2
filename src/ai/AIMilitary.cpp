#include "ai/AIMilitary.h"

void AIMilitary::Init(AIController* owner) { AIModule::Init(owner); }

int AIMilitary::Perform(float) { return 0; }

float AIMilitary::GetEffectivity() { return 0; }
