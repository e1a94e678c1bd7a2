// Anything in a battle that a touch can pick.
#pragma once

#include <cstdint>

#include "foundation/AObject.h"

class InteractiveElement : public AObject {
 public:
  /// Unpickable; set while the fog of war hides a unit.
  bool disable = false;
  /// A touch drags the element (an allied mech) instead of panning the camera.
  bool movable = false;
  /// Wins over lower values when several elements lie under one touch.
  int32_t priority = 0;
  /// Pick radius in world units.
  float bound = 1;

  /// The point that picking and aiming use.
  virtual engine::Vector3 pivot() const { return position(); }
  /// Shows or hides the selection marking.
  virtual void SetSelect(bool value) { (void)value; }

  /// Joins the scene's pickable elements; nothing when the scene has no picker.
  void RegisterElement();
  void UnregisterElement();
};
