/*
 * Enters and removes elements from the scene's picker, which is looked up on each call instead of
 * being kept.
 */
#include "battle/units/InteractiveElement.h"

#include "player/InteractiveElementsController.h"

void InteractiveElement::RegisterElement() {
  if (InteractiveElementsController* controller = InteractiveElementsController::Find()) controller->AddElement(this);
}

void InteractiveElement::UnregisterElement() {
  if (InteractiveElementsController* controller = InteractiveElementsController::Find())
    controller->RemoveElement(this);
}
