// The SDL window and its OpenGL 3.3 core context. With SDL_VIDEODRIVER=offscreen
// the same code runs with no display (Mesa llvmpipe here).
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GlDevice {
 public:
  struct Options {
    std::string title = "Ironfield";
    int width = 1280, height = 720;
    bool hidden = false;
    bool resizable = true;
    bool vsync = true;
    /// Covers the whole display (at the desktop's resolution); width and height are the window's
    /// size when it leaves full screen.
    bool fullscreen = false;
    /// The smallest size a resizable window may be given; 0 for no limit.
    int minWidth = 0, minHeight = 0;
  };
  /// Null when no GL 3.3 core context can be made; error() then says why.
  static std::unique_ptr<GlDevice> Create(const Options& options);
  static const std::string& error();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  SDL_Window* window() const { return window_; }
  /// The drawable size in pixels.
  void DrawableSize(int& width, int& height) const;
  /// The window's size in window coordinates.
  void WindowSize(int& width, int& height) const;
  bool fullscreen() const;
  /// Switches between the window and the whole display; false when the platform refused.
  bool SetFullscreen(bool value);
  void Swap();

 private:
  GlDevice() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
