// The base of the objects the map places on cells (control points, mineral
// fields), and the spawner an authoring scene copies them with.
#pragma once

#include <typeindex>
#include <vector>

#include "engine/core/world.h"
#include "foundation/AObject.h"

class MapElement : public AObject {
 public:
  /// A copy of an element template at a pose under parent, as its element component T.
  template <class T>
  static T* Instantiate(const engine::Template& elementTemplate, engine::Vector3 position, engine::Quaternion rotation,
                        engine::Transform* parent) {
    engine::GameObject* copy = engine::World::current().Instantiate(elementTemplate, position, rotation, parent);
    return copy->GetComponent<T>();
  }
  template <class T>
  static T* Instantiate(const engine::Template& elementTemplate, engine::Vector3 position, engine::Transform* parent) {
    return Instantiate<T>(elementTemplate, position, engine::Quaternion::identity(), parent);
  }
};

/// Copies element templates to points, each under its own root (an authoring aid).
class MapElementSpawner : public engine::Component {
 public:
  struct Element {
    const engine::Template* element = nullptr;
    engine::Transform* root = nullptr;
    /// The element component the template's root carries.
    std::type_index type = typeid(MapElement);

    template <class T>
    static Element Of(const engine::Template& elementTemplate, engine::Transform* root) {
      return {&elementTemplate, root, typeid(T)};
    }
  };
  std::vector<Element> elements;

  /// A copy of the first listed element whose template is a T, at the point
  /// without rotation under its root; null when no element is a T.
  template <class T>
  T* Spawn(engine::Vector3 worldPoint) const {
    for (const Element& e : elements)
      if (e.element && e.type == typeid(T)) return MapElement::Instantiate<T>(*e.element, worldPoint, e.root);
    return nullptr;
  }
};
