// The few application settings that the start-up code changes but that belong
// to the platform layer: the screen's size, the audio listener's volume, the
// target frame rate, the rendering quality level and the interface cameras'
// orthographic size. The application installs real handlers at start; until it
// does, setters do nothing and the screen reads as 0 by 0.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"

struct PlatformHooks {
  /// Screen width and height in pixels.
  std::function<engine::Vector2()> screenSize;
  /// Global audio listener volume in [0, 1].
  std::function<void(float)> setListenerVolume;
  std::function<void(int)> setTargetFrameRate;
  /// Quality level; the flag says whether expensive changes are applied too.
  std::function<void(int, bool)> setQualityLevel;
  /// Orthographic size (half-height of the view, in interface units) of a camera component.
  std::function<void(engine::Component& camera, float size)> setOrthographicSize;

  static PlatformHooks& current();

  engine::Vector2 ScreenSize() const { return screenSize ? screenSize() : engine::Vector2{0, 0}; }
  void SetListenerVolume(float v) const {
    if (setListenerVolume) setListenerVolume(v);
  }
  void SetTargetFrameRate(int fps) const {
    if (setTargetFrameRate) setTargetFrameRate(fps);
  }
  void SetQualityLevel(int level, bool applyExpensiveChanges) const {
    if (setQualityLevel) setQualityLevel(level, applyExpensiveChanges);
  }
  void SetOrthographicSize(engine::Component& camera, float size) const {
    if (setOrthographicSize) setOrthographicSize(camera, size);
  }
};
