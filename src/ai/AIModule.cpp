#include "ai/AIModule.h"

#include "ai/AIController.h"

Map* AIModule::map() const { return controller ? controller->map() : nullptr; }
Faction* AIModule::faction() const { return controller ? controller->faction() : nullptr; }

void AIModule::Init(AIController* owner) {
  controller = owner;
  initiated = true;
}

int AIModule::Perform(float) { return 0; }
void AIModule::Release() { initiated = false; }
float AIModule::GetEffectivity() { return 0; }
