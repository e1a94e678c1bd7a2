/*
 * Passes the game's switches on to the preference store, the platform hooks and the world's time
 * scale. SetSound both applies and stores the sound switch, while InitAudioListaner applies the
 * stored one without writing it.
 */
#include "foundation/Game.h"

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "foundation/PlatformHooks.h"

bool Game::sound() { return engine::Prefs::GetInt(SOUND_KEY, 1) > 0; }

void Game::SetSound(bool value) {
  PlatformHooks::current().SetListenerVolume(value ? 1.0f : 0.0f);
  engine::Prefs::SetInt(SOUND_KEY, value ? 1 : 0);
}

bool Game::debugMode() { return engine::Prefs::HasKey(DEBUG_KEY) && engine::Prefs::GetInt(DEBUG_KEY) > 0; }

void Game::SetDebugMode(bool value) { engine::Prefs::SetInt(DEBUG_KEY, value ? 1 : 0); }

void Game::SetPause(bool value) { engine::Time::SetTimeScale(value ? 0.0f : 1.0f); }

void Game::LoadScene(const std::string& sceneName) { engine::World::current().LoadScene(sceneName); }

void Game::LoadScene(int sceneIndex) { engine::World::current().LoadScene(sceneIndex); }

void Game::Restart() {
  auto& world = engine::World::current();
  world.LoadScene(world.activeSceneName());
}

// Sound then reads as on and debug as off; the listener's volume is not touched here.
void Game::ResetData() { engine::Prefs::DeleteAll(); }

void Game::InitAudioListaner() { PlatformHooks::current().SetListenerVolume(sound() ? 1.0f : 0.0f); }
