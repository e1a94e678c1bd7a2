// The game's global switches and scene changes, all static. The sound and debug
// switches live in the preference store and the pause in the world's time
// scale, so they survive restarts and Game has no state of its own.
#pragma once

#include <string>

class Game {
 public:
  static constexpr const char* DEBUG_KEY = "game.debug";
  static constexpr const char* SOUND_KEY = "game.sound";

  /// On unless "game.sound" holds 0 or less.
  static bool sound();
  /// Sets the listener volume to 1 or 0, then stores 1 or 0.
  static void SetSound(bool value);
  /// "game.debug" exists and is greater than 0.
  static bool debugMode();
  static void SetDebugMode(bool value);

  /// Time scale 0 while paused, 1 otherwise.
  static void SetPause(bool value);
  /// Replaces the current scene with the named one once the current frame ends.
  static void LoadScene(const std::string& sceneName);
  static void LoadScene(int sceneIndex);
  /// Loads the active scene again by its name.
  static void Restart();
  /// Deletes every preference.
  static void ResetData();
  /// Sets the listener volume from the sound switch.
  static void InitAudioListaner();
};
