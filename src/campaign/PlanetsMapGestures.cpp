/*
 * Ties the recogniser's tap and touch events to calls on the campaign controller, passing on the
 * tapped planet and the drag's delta but dropping touch positions.
 */
#include "campaign/PlanetsMapGestures.h"

#include "campaign/DominationController.h"
#include "campaign/Planet.h"
#include "player/InteractiveElementsController.h"

void PlanetsMapGestures::Bind(InteractiveElementsController& recogniser, DominationController& controller) {
  // The handlers capture this raw pointer, so none may run once the controller is gone.
  DominationController* c = &controller;
  recogniser.onElementTap.Add(c, [c](InteractiveElement* element) {
    // Only planets register on the space map; anything else is not the campaign's.
    if (auto* planet = dynamic_cast<Planet*>(element)) c->OnPlanetTapped(planet);
  });
  recogniser.onTouchBegan.Add(c, [c](engine::Vector3) { c->OnTouchBegan(); });
  recogniser.onTouchMoved.Add(c, [c](engine::Vector3, engine::Vector2 delta) { c->OnTouchMoved(delta); });
  recogniser.onTouchEnded.Add(c, [c](engine::Vector3) { c->OnTouchEnded(); });
}
