// The frame on the minimap that shows what the battle camera sees: its size is
// the camera's visible ground area and it follows the camera over the map.
#pragma once

#include "engine/core/math.h"
#include "ui/MeshEditor.h"
#include "ui/UIElement.h"

class DynamicCamera;

class MiniMapCursor : public UIElement {
 public:
  /// The frame's mesh, sized in the minimap view's units.
  MeshEditor* frame = nullptr;
  /// The minimap view's side in interface units and the map's side in world units.
  float viewSize = 128;
  float mapSize = 64;
  DynamicCamera* camera = nullptr;

  /// The camera's visible ground area, world units.
  void SetArea(engine::Vector2 worldSize);
  engine::Vector2 area() const { return area_; }

 protected:
  void LateUpdate() override;

 private:
  float Scale() const { return mapSize > 0 ? viewSize / mapSize : 0; }
  engine::Vector2 area_;
};
