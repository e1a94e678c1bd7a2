// The scene's register of pickable elements. Touch picking itself is the
// gesture recogniser's work; for now this only keeps the list.
#pragma once

#include <vector>

#include "engine/core/object.h"

class InteractiveElement;

class InteractiveElementsController : public engine::Component {
 public:
  /// The scene's controller, looked up once and kept until it is destroyed; null when there is none.
  static InteractiveElementsController* Find();

  void AddElement(InteractiveElement* element) { elements.push_back(element); }
  /// Removes the first entry of the element, if listed.
  void RemoveElement(InteractiveElement* element);
  const std::vector<InteractiveElement*>& GetElements() const { return elements; }

 private:
  std::vector<InteractiveElement*> elements;
};
