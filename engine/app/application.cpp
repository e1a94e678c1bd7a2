/*
 * Keeps the screen and application state in two function-local statics, which the free functions
 * read and change. The size and pause setters ignore calls that change nothing, so their events
 * mark real changes only. Opening an address goes through the URL check before the platform's own
 * action is reached.
 */
#include "engine/app/application.h"

#include "engine/app/input.h"
#include <cctype>

#include "engine/core/log.h"

namespace engine {
namespace {
struct ScreenState {
  int width = 1280, height = 720;
  Rect safe{0, 0, 1280, 720};
  bool safeSet = false;
  bool fullScreen = false;
  Event<int, int> resized;
};
// Created on first use, so it is ready even for code that runs during static initialisation.
ScreenState& SS() {
  static ScreenState s;
  return s;
}
struct AppState {
  Application::Platform platform;
  int targetFrameRate = 60;
  bool quit = false, paused = false;
  Event<bool> pausedEvent;
  Event<> quitting;
  int quality = 2;
};
AppState& AS() {
  static AppState s;
  return s;
}
constexpr const char* kQualityNames[] = {"Low", "Medium", "High"};
}  // namespace

namespace Screen {
int width() { return SS().width; }
int height() { return SS().height; }
// Until an area has been set, this follows the current screen size. Once set, the area stays as
// given through later resizes, so the platform layer has to update it.
Rect safeArea() { return SS().safeSet ? SS().safe : Rect(0, 0, float(SS().width), float(SS().height)); }
float dpi() { return 96.0f; }
void SetSize(int w, int h) {
  if (w <= 0 || h <= 0 || (w == SS().width && h == SS().height)) return;
  // The new size is stored before the event, so handlers that ask for width or height get the new
  // values.
  SS().width = w;
  SS().height = h;
  SS().resized(w, h);
}
void SetSafeArea(Rect area) {
  SS().safe = area;
  SS().safeSet = true;
}
Event<int, int>& resized() { return SS().resized; }
bool fullScreen() { return SS().fullScreen; }
void SetFullScreen(bool value) { SS().fullScreen = value; }
}  // namespace Screen

namespace Application {
RuntimePlatform platform() { return AS().platform.platform; }
bool isMobilePlatform() {
  return platform() == RuntimePlatform::Android || platform() == RuntimePlatform::IPhonePlayer;
}
int targetFrameRate() { return AS().targetFrameRate; }
void SetTargetFrameRate(int fps) { AS().targetFrameRate = fps; }

bool IsSafeURL(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size() || url.size() > 2048) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    // Covers the space and all control characters, including an embedded null. Bytes from 0x80 up
    // pass.
    if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  }
  return true;
}

bool OpenURL(std::string_view url) {
  if (!IsSafeURL(url)) {
    Log::Warning("refused to open a non-https address");
    return false;
  }
  if (!AS().platform.openURL) return false;
  return AS().platform.openURL(std::string(url));
}
void Quit() { AS().quit = true; }
bool quitRequested() { return AS().quit; }
void ClearQuitRequest() { AS().quit = false; }
Event<bool>& paused() { return AS().pausedEvent; }
Event<>& quitting() { return AS().quitting; }
bool isPaused() { return AS().paused; }
void SetPaused(bool p) {
  if (p == AS().paused) return;
  // Set before the event, so a handler that calls isPaused gets the new state.
  AS().paused = p;
  AS().pausedEvent(p);
}
void NotifyQuitting() { AS().quitting(); }
void SetPlatform(Platform p) { AS().platform = std::move(p); }
}  // namespace Application

namespace QualitySettings {
int levelCount() { return 3; }
int GetQualityLevel() { return AS().quality; }
// Out-of-range levels move to the nearest end: -1 becomes 0 and 7 becomes 2.
void SetQualityLevel(int level) { AS().quality = Mathf::Clamp(level, 0, levelCount() - 1); }
const char* levelName(int level) { return kQualityNames[Mathf::Clamp(level, 0, levelCount() - 1)]; }
}  // namespace QualitySettings

void InputSystem::BeginFrame() { Input::BeginFrame(world_.unscaledDeltaTime()); }

}  // namespace engine
