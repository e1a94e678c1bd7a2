// The space map's gestures: the campaign screen's gesture recogniser drives the
// campaign and its camera. A tap on a planet selects it; a touch going down stops
// the camera's glide, a drag pans the camera against the finger (the map follows
// it) and the release lets the camera glide on. On a desktop the recogniser takes
// the mouse as a finger.
#pragma once

class DominationController;
class InteractiveElementsController;

namespace PlanetsMapGestures {
/// Subscribes the controller to the recogniser's events; each handler lives no longer than the
/// controller.
void Bind(InteractiveElementsController& recogniser, DominationController& controller);
}  // namespace PlanetsMapGestures
