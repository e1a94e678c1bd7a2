/*
 * Fills the shared platform hooks with functions that pass screen, sound, frame rate, quality and
 * camera requests on to the engine, and has the preferences saved on pause and on quit.
 */
#include "game/EngineHooks.h"

#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/core/prefs.h"
#include "engine/render/camera.h"
#include "foundation/PlatformHooks.h"

void InstallEngineHooks() {
  PlatformHooks& hooks = PlatformHooks::current();
  hooks.screenSize = [] {
    return engine::Vector2{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  };
  hooks.setListenerVolume = [](float volume) { engine::AudioListener::SetVolume(volume); };
  hooks.setTargetFrameRate = [](int fps) { engine::Application::SetTargetFrameRate(fps); };
  hooks.setQualityLevel = [](int level, bool) { engine::QualitySettings::SetQualityLevel(level); };
  hooks.setOrthographicSize = [](engine::Component& c, float size) {
    // A component that is not a camera is left alone.
    if (auto* camera = dynamic_cast<engine::Camera*>(&c)) camera->orthographicSize = size;
  };
  // The store is flushed whenever the game may be killed without warning.
  static bool subscribed = false;
  // The hooks above are plain assignments and can be repeated, but each Add would subscribe
  // another handler, so the flag limits that to the first call.
  if (!subscribed) {
    subscribed = true;
    engine::Application::paused().Add([](bool paused) {
      if (paused) engine::Prefs::Save();
    });
    engine::Application::quitting().Add([] { engine::Prefs::Save(); });
  }
}
