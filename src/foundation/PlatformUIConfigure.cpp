#include "foundation/PlatformUIConfigure.h"

#include <algorithm>

#include "foundation/PlatformHooks.h"

float PlatformUIConfigure::CalculateSize(float width, float height) const {
  float h = height;
  // A wider screen is laid out as one of the same aspect that is maxWidth pixels wide.
  if (width > static_cast<float>(maxWidth)) h = static_cast<float>(maxWidth) / (width / height);
  return std::clamp(h * 0.5f, static_cast<float>(minHeight), static_cast<float>(maxHeight));
}

void PlatformUIConfigure::Awake() { Configure(); }

void PlatformUIConfigure::Configure() {
  const auto& hooks = PlatformHooks::current();
  engine::Vector2 screen = hooks.ScreenSize();
  float size = CalculateSize(screen.x, screen.y);
  for (auto& camera : cameras)
    if (camera) hooks.SetOrthographicSize(*camera, size);
}
