// The base of the objects the map places on cells (control points, mineral fields).
#pragma once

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
