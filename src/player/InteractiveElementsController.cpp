#include "player/InteractiveElementsController.h"

#include <algorithm>

#include "engine/core/world.h"

InteractiveElementsController* InteractiveElementsController::Find() {
  if (!cached) cached = engine::World::current().FindObjectOfType<InteractiveElementsController>();
  return cached.get();
}

void InteractiveElementsController::RemoveElement(InteractiveElement* element) {
  auto it = std::find(elements.begin(), elements.end(), element);
  if (it != elements.end()) elements.erase(it);
}
