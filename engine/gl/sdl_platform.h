// The desktop and phone platform on SDL: window, touch, mouse and key events
// into Input, Screen and Application; URL opening; the windowed loop with
// frame pacing.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/world.h"

namespace engine {

class GlDevice;

class SdlPlatform {
 public:
  /// Installs the platform's actions (URL opening) and reads the drawable size.
  explicit SdlPlatform(GlDevice& device);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  /// Hands every waiting event on; false once the window is closed.
  bool PumpEvents();
  /// Waits until the next frame is due at the target frame rate; returns the real
  /// seconds since the previous call.
  float PaceFrame();

 private:
  int FingerIndex(int64_t sdlFinger, bool create);
  GlDevice& device_;
  std::map<int64_t, int> fingers_;
  uint64_t last_ = 0;
};

/// Runs world in the window until it closes, Application::Quit is called or
/// maxFrames frames ran (all frames when negative). Returns the frames run.
long RunWindowed(World& world, GlDevice& device, long maxFrames);

}  // namespace engine
