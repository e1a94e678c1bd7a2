// The desktop and phone platform on SDL: window, touch, mouse and key events
// into Input, Screen and Application; URL opening; the windowed loop with
// frame pacing. On a desktop F11 and Alt+Enter switch full screen, and the
// window's size and full-screen state are kept in the preference store for the
// next run.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/world.h"
#include "engine/gl/gl_device.h"

namespace engine {

/// The window's state kept across runs in the preference store.
namespace WindowPrefs {
inline constexpr const char* WIDTH = "window.width";
inline constexpr const char* HEIGHT = "window.height";
inline constexpr const char* FULLSCREEN = "window.fullscreen";
/// The smallest window the interface fits in whole (a phone's landscape screen scaled down).
inline constexpr int MIN_WIDTH = 640, MIN_HEIGHT = 360;
inline constexpr int MAX_SIZE = 16384;
/// The stored size and full-screen state over the options' own, and the smallest size; a
/// stored size outside [MIN, MAX_SIZE] is ignored (the options' size stays).
void Apply(GlDevice::Options& options);
}  // namespace WindowPrefs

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
  void ToggleFullscreen();
  /// Keeps the window's size (never the full screen's) and its full-screen state for the next run.
  void StoreWindowState();
  GlDevice& device_;
  /// The window's size out of full screen, which leaving full screen brings back.
  int windowedWidth_ = 0, windowedHeight_ = 0;
  std::map<int64_t, int> fingers_;
  uint64_t last_ = 0;
};

/// Runs world in the window until it closes, Application::Quit is called or
/// maxFrames frames ran (all frames when negative). Returns the frames run.
long RunWindowed(World& world, GlDevice& device, long maxFrames);

}  // namespace engine
