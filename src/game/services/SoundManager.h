// The game's one sound service, kept across scenes: the twelve game sounds
// from two fixed rings of sources (plain, and positioned in the world), and the
// music, whose stems all play at once while the mixer's snapshots set their
// levels for the stages menu, game and battle (and a pause variant of the last
// two). The battle mix falls back to the game mix by itself after a cooldown,
// counted down in the physics step.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "game/services/SoundSnapshot.h"

class SoundManager : public engine::Component {
 public:
  enum class Sound {
    Select = 0,
    Pointer = 1,
    RallyPoint = 2,
    GroupSelection = 3,
    Attack = 4,
    Error = 5,
    BeaconActivation = 6,
    StartResearch = 7,
    EnemyDetected = 8,
    OrderCompleted = 9,
    UpgradeCompleted = 10,
    Notification = 11,
  };
  static constexpr int SOUND_COUNT = 12;
  enum class Stage { Menu = 0, Game = 1, Battle = 2 };

  static constexpr const char* MUSIC_KEY = "game.music.enable";
  static constexpr float PAUSE_ON_DELAY = 0.0f;
  static constexpr float PAUSE_OFF_DELAY = 0.5f;

  engine::AudioMixer* audioMixer = nullptr;
  const engine::AudioMixerSnapshot* menuSnapshot = nullptr;
  const engine::AudioMixerSnapshot* gameSnapshot = nullptr;
  const engine::AudioMixerSnapshot* gamePauseSnapshot = nullptr;
  const engine::AudioMixerSnapshot* battleSnapshot = nullptr;
  const engine::AudioMixerSnapshot* battlePauseSnapshot = nullptr;
  float menuSnapshotTransitionTime = 2.0f;
  float gameSnapshotTransitionTime = 3.0f;
  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  std::vector<engine::Ref<engine::AudioSource>> musicSources;
  std::vector<engine::Ref<SoundSnapshot>> soundSnapshots;
  /// Indexed by Sound; a missing clip (a sound file that was not found) plays nothing.
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;

  /// The cached instance (the world's singleton lookup); else the first in the scene; else a new
  /// one from the stored template "SoundManager"; null when there is no such template.
  static SoundManager* Find();

  /// On unless "game.music.enable" holds 0 or less.
  static bool music();
  static void SetMusic(bool value);
  /// Stores the switch, then starts every music source together (on) or stops them (off).
  void SetEnableMusic(bool value);

  /// The next source of the plain ring (stopping what it played) plays the sound.
  void PlaySound(Sound sound);
  /// The next positioned emitter moves to the world point and plays the sound there.
  void PlaySound(Sound sound, engine::Vector3 point);

  void SetMenuTheme();
  void SetGameTheme();
  void SetBattleTheme();
  /// Arms the return to the game mix after `cooldown` seconds, unless the stage is Game already.
  void SetGameTheme(float cooldown);
  void SetPauseTheme(bool pause);
  /// Changes the stage without touching the mix.
  void SetStage(Stage value);
  void ResetTimer() { timer = 0; }

  Stage stage() const { return stage_; }
  float countdown() const { return timer; }
  /// False when the manager was built with an empty ring or without a clip slot for every
  /// sound; it then plays nothing.
  bool valid() const { return valid_; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  bool Validate();

  int audioSourceIndex = 0;
  int soundSnapshotIndex = 0;
  float timer = 0;
  Stage stage_ = Stage::Menu;
  bool valid_ = false;
};
