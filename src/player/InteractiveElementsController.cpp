#include "player/InteractiveElementsController.h"

#include <algorithm>

#include "engine/core/world.h"

InteractiveElementsController* InteractiveElementsController::Find() {
  return engine::World::current().FindSingleton<InteractiveElementsController>();
}

void InteractiveElementsController::RemoveElement(InteractiveElement* element) {
  auto it = std::find(elements.begin(), elements.end(), element);
  if (it != elements.end()) elements.erase(it);
}
