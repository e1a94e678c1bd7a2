/*
 * Joins an SDL window to the engine: it translates SDL events into Input, Screen and Application
 * calls, paces frames, and remembers the window's size and full-screen state in Prefs. RunWindowed
 * drives it, pumping events, waiting for the frame's due time and handing the elapsed time to the
 * world. The constructor, ToggleFullscreen and StoreWindowState share the last windowed size,
 * which is kept apart from the display's size so that leaving full screen can restore it.
 */
#include "engine/gl/sdl_platform.h"

#include <SDL.h>

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/prefs.h"

namespace engine {
namespace {
// The back key of a phone acts as Escape. Keys that map to None are dropped in PumpEvents.
KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    default: return KeyCode::None;
  }
}
// SDL numbers the middle button 2 and the right one 3, while Input gets right as 1 and middle as
// 2; other buttons give -1 and are ignored.
int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

void WindowPrefs::Apply(GlDevice::Options& o) {
  o.minWidth = MIN_WIDTH;
  o.minHeight = MIN_HEIGHT;
  const int w = Prefs::GetInt(WIDTH, 0), h = Prefs::GetInt(HEIGHT, 0);
  // Both stored sides must be in range or neither is used, so a size is never half stored and half
  // default.
  if (w >= MIN_WIDTH && w <= MAX_SIZE && h >= MIN_HEIGHT && h <= MAX_SIZE) {
    o.width = w;
    o.height = h;
  }
  o.fullscreen = Prefs::GetInt(FULLSCREEN, o.fullscreen ? 1 : 0) == 1;
}

SdlPlatform::SdlPlatform(GlDevice& device) : device_(device) {
  Application::Platform p;
  p.openURL = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
  p.platform = RuntimePlatform::LinuxPlayer;
  Application::SetPlatform(p);
  int w = 0, h = 0;
  device_.DrawableSize(w, h);
  Screen::SetSize(w, h);
  Screen::SetFullScreen(device_.fullscreen());
  // In full screen the window reports the display's size, so the windowed size comes from Prefs,
  // or from the Options defaults when nothing usable is stored.
  if (device_.fullscreen()) {
    GlDevice::Options stored;
    WindowPrefs::Apply(stored);
    windowedWidth_ = stored.width;
    windowedHeight_ = stored.height;
  } else {
    device_.WindowSize(windowedWidth_, windowedHeight_);
  }
  last_ = SDL_GetPerformanceCounter();
}

void SdlPlatform::ToggleFullscreen() {
  const bool leaving = device_.fullscreen();
  // A refused switch leaves Screen and Prefs as they were.
  if (!device_.SetFullscreen(!leaving)) return;
  // The window comes back at the size it had, not at the display's.
  if (leaving && windowedWidth_ > 0 && windowedHeight_ > 0)
    SDL_SetWindowSize(device_.window(), windowedWidth_, windowedHeight_);
  Screen::SetFullScreen(device_.fullscreen());
  StoreWindowState();
}

void SdlPlatform::StoreWindowState() {
  const bool full = device_.fullscreen();
  Prefs::SetInt(WindowPrefs::FULLSCREEN, full ? 1 : 0);
  // In full screen the size is not read, so the last windowed size is stored again instead of the
  // display's.
  if (!full) {
    int w = 0, h = 0;
    device_.WindowSize(w, h);
    if (w >= WindowPrefs::MIN_WIDTH && h >= WindowPrefs::MIN_HEIGHT) {
      windowedWidth_ = w;
      windowedHeight_ = h;
    }
  }
  if (windowedWidth_ > 0 && windowedHeight_ > 0) {
    Prefs::SetInt(WindowPrefs::WIDTH, windowedWidth_);
    Prefs::SetInt(WindowPrefs::HEIGHT, windowedHeight_);
  }
}

SdlPlatform::~SdlPlatform() { Application::SetPlatform({}); }

int SdlPlatform::FingerIndex(int64_t f, bool create) {
  if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // Fingers get the smallest free number, as phones number them.
  int id = 0;
  // With fingers 0 and 2 down, a new one gets 1. The break skips the loop's own increment, which
  // would otherwise move past the free number.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [k, v] : fingers_)
      if (v == id) taken = true;
    if (!taken) break;
  }
  fingers_[f] = id;
  return id;
}

bool SdlPlatform::PumpEvents() {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  device_.DrawableSize(dw, dh);
  SDL_GetWindowSize(device_.window(), &ww, &wh);
  // Mouse positions come in window units and the game uses pixels with y upward. For a 1280x720
  // window with a 2560x1440 drawable, the mouse at y 100 becomes 1440 - 200 = 1240. A zero window
  // size falls back to a scale of 1.
  float sx = ww > 0 ? float(dw) / float(ww) : 1.0f, sy = wh > 0 ? float(dh) / float(wh) : 1.0f;
  auto mouse = [&](int x, int y) { return Vector2(float(x) * sx, float(dh) - float(y) * sy); };
  // Touch positions run from 0 to 1 across the window, so they scale by the drawable size
  // directly.
  auto finger = [&](float x, float y) { return Vector2(x * float(dw), (1.0f - y) * float(dh)); };
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            device_.DrawableSize(dw, dh);
            Screen::SetSize(dw, dh);
            Screen::SetFullScreen(device_.fullscreen());
            StoreWindowState();
            break;
          }
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED: Application::SetPaused(false); break;
          default: break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: Application::SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: Application::SetPaused(false); break;
      case SDL_MOUSEMOTION:
        Input::InjectMouseMove(mouse(e.motion.x, e.motion.y), e.motion.which == SDL_TOUCH_MOUSEID);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (int b = MapButton(e.button.button); b >= 0) {
          bool fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
          // The position goes first, so the button change happens where the pointer was at that
          // moment.
          Input::InjectMouseMove(mouse(e.button.x, e.button.y), fromTouch);
          Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, fromTouch);
        }
        break;
      case SDL_MOUSEWHEEL: {
        // A flipped wheel reports reversed values; the sign turns them back.
        float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::InjectWheel({e.wheel.preciseX * dir, e.wheel.preciseY * dir});
        break;
      }
      case SDL_FINGERDOWN:
        Input::InjectTouchDown(FingerIndex(e.tfinger.fingerId, true), finger(e.tfinger.x, e.tfinger.y),
                               e.tfinger.pressure);
        break;
      case SDL_FINGERMOTION:
        if (int id = FingerIndex(e.tfinger.fingerId, false); id >= 0)
          Input::InjectTouchMove(id, finger(e.tfinger.x, e.tfinger.y), e.tfinger.pressure);
        break;
      case SDL_FINGERUP:
        if (int id = FingerIndex(e.tfinger.fingerId, false); id >= 0) {
          Input::InjectTouchUp(id, finger(e.tfinger.x, e.tfinger.y));
          // Erased after the lift is reported, which frees the number for the next finger.
          fingers_.erase(e.tfinger.fingerId);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keycode sym = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        // These presses and releases stop here, so the game doesn't see a Return from Alt+Return.
        // Ignoring repeats keeps a held key from toggling again and again.
        if (sym == SDLK_F11 || (sym == SDLK_RETURN && alt)) {
          if (e.type == SDL_KEYDOWN && e.key.repeat == 0) ToggleFullscreen();
          break;
        }
        if (e.key.repeat == 0)
          if (KeyCode k = MapKey(sym); k != KeyCode::None) Input::InjectKey(k, e.type == SDL_KEYDOWN);
        break;
      }
      default: break;
    }
  }
  return open;
}

float SdlPlatform::PaceFrame() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  int fps = Application::targetFrameRate();
  if (fps > 0) {
    // At 60 frames a second this is about 16.7 ms after the previous frame's time; a rate of 0 or
    // less skips the wait.
    double due = static_cast<double>(last_) + freq / fps;
    for (;;) {
      double now = static_cast<double>(SDL_GetPerformanceCounter());
      double left = (due - now) / freq;
      if (left <= 0) break;
      // A sleep can overrun, so it aims to wake 1 ms early and the last 2 ms are spent polling the
      // clock. With 10.5 ms left it sleeps for 9.
      if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    }
  }
  // Read after the wait, so dt includes it. The next due time counts from here, and a late frame
  // is not made up by shorter ones.
  uint64_t now = SDL_GetPerformanceCounter();
  float dt = static_cast<float>(static_cast<double>(now - last_) / freq);
  last_ = now;
  return dt;
}

// A negative maxFrames means no limit.
long RunWindowed(World& world, GlDevice& device, long maxFrames) {
  SdlPlatform platform(device);
  long frames = 0;
  while (maxFrames < 0 || frames < maxFrames) {
    if (!platform.PumpEvents() || Application::quitRequested()) break;
    world.Frame(platform.PaceFrame());
    ++frames;
  }
  // Runs while platform still exists, since its destructor resets the Application's platform on
  // return.
  Application::NotifyQuitting();
  return frames;
}

}  // namespace engine
