// Fits the interface cameras to the screen so the interface keeps a virtual
// height between 2 * minHeight and 2 * maxHeight units on every device.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "foundation/AObject.h"

class PlatformUIConfigure : public AObject {
 public:
  /// The orthographic cameras that draw the interface.
  std::vector<engine::Ref<engine::Component>> cameras;
  int minHeight = 320;
  int maxHeight = 384;
  int maxWidth = 1136;

  /// Half-height of the interface for a screen of that many pixels.
  float CalculateSize(float width, float height) const;
  /// Sizes every camera for the current screen (at start, and again when the window is resized).
  void Configure();

 protected:
  void Awake() override;
};
