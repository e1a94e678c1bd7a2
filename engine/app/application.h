// Application services: screen, frame rate, quality, platform, URLs, quit and
// the pause and quit notifications. The state lives here with no platform
// attached; the window layer (engine/gl) plugs in the real actions, and tests
// drive the same calls headless.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

namespace Screen {
int width();
int height();
/// The part of the screen free of notches and rounded corners, pixels, origin bottom left.
Rect safeArea();
float dpi();
/// Called by the platform layer when the drawable size changes; raises resized when it did.
void SetSize(int width, int height);
void SetSafeArea(Rect area);
/// Width and height after a change.
Event<int, int>& resized();
/// Whether the window covers the whole display; the platform layer keeps it.
bool fullScreen();
void SetFullScreen(bool value);
}  // namespace Screen

namespace Application {
RuntimePlatform platform();
bool isMobilePlatform();
/// Frames per second the loop aims for; 0 or less means as fast as the display allows.
int targetFrameRate();
void SetTargetFrameRate(int fps);
/// Opens an https address in the system's browser. Anything else (other schemes,
/// spaces, control characters) is refused and logged; returns whether it was handed on.
bool OpenURL(std::string_view url);
/// Whether url is an address OpenURL hands on.
bool IsSafeURL(std::string_view url);
/// Asks the loop to end after this frame.
void Quit();
bool quitRequested();
/// Raised with true when the game loses focus or is minimised, false when it is back.
Event<bool>& paused();
/// Raised once before the game closes.
Event<>& quitting();
bool isPaused();
/// For the platform layer.
void SetPaused(bool paused);
void NotifyQuitting();
void ClearQuitRequest();

/// The platform's actions; unset ones do nothing (headless).
struct Platform {
  std::function<bool(const std::string& url)> openURL;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
};
void SetPlatform(Platform p);
}  // namespace Application

namespace QualitySettings {
int GetQualityLevel();
/// Clamped to the known levels.
void SetQualityLevel(int level);
int levelCount();
const char* levelName(int level);
}  // namespace QualitySettings

/// Feeds Input::BeginFrame from the loop.
class InputSystem : public System {
 public:
  explicit InputSystem(World& world) : world_(world) {}
  void BeginFrame() override;

 private:
  World& world_;
};

}  // namespace engine
