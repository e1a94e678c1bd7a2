/*
 * Plays short sounds on sources taken in rotation and fades the music between mixer snapshots as
 * the stage changes. Awake checks the lists once, and both PlaySound overloads rely on that
 * verdict before they divide by a ring's size or index the clips, so the lists must be filled
 * before Awake and not emptied later. The theme methods share the stage and one countdown, which
 * FixedUpdate runs down to bring back the game mix.
 */
#include "game/services/SoundManager.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

SoundManager* SoundManager::Find() {
  auto& world = engine::World::current();
  if (SoundManager* found = world.FindSingleton<SoundManager>()) return found;
  if (const engine::Template* t = engine::Resources::Load("SoundManager")) world.Instantiate(*t);
  return world.FindSingleton<SoundManager>();
}

bool SoundManager::music() { return engine::Prefs::GetInt(MUSIC_KEY, 1) > 0; }

void SoundManager::SetMusic(bool value) { engine::Prefs::SetInt(MUSIC_KEY, value ? 1 : 0); }

void SoundManager::Awake() {
  gameObject().DontDestroyOnLoad();
  valid_ = Validate();
  // Also writes the switch back, so after the first start the preference is stored as 0 or 1.
  SetEnableMusic(music());
}

// Every ring advances modulo its size and every sound indexes the clips, so an
// empty ring or a short clip list would fault at the first sound.
bool SoundManager::Validate() {
  // An empty string means no fault so far; the loops stop at the first one, so a single reason is
  // logged. A null clip inside a list of the right length passes.
  std::string why;
  if (audioSources.empty()) why = "audioSources holds no source";
  else if (soundSnapshots.empty()) why = "soundSnapshots holds no emitter";
  else if (static_cast<int>(clips.size()) != SOUND_COUNT)
    why = "clips holds " + std::to_string(clips.size()) + " entries, one per sound (" + std::to_string(SOUND_COUNT) +
          ") is needed";
  for (size_t i = 0; why.empty() && i < audioSources.size(); ++i)
    if (!audioSources[i]) why = "audioSources[" + std::to_string(i) + "] is missing";
  for (size_t i = 0; why.empty() && i < soundSnapshots.size(); ++i)
    if (!soundSnapshots[i] || !soundSnapshots[i]->audioSource)
      why = "soundSnapshots[" + std::to_string(i) + "] has no source";
  if (why.empty()) return true;
  engine::Log::Error(gameObject().name() + ": " + why + "; it plays no sound");
  return false;
}

void SoundManager::SetEnableMusic(bool value) {
  SetMusic(value);
  // Missing sources are left out first. The music does not depend on valid_, which guards only the
  // sounds.
  std::vector<engine::AudioSource*> sources;
  for (auto& ref : musicSources)
    if (engine::AudioSource* s = ref.get()) sources.push_back(s);
  if (value) {
    engine::AudioSource::PlayTogether(sources);
  } else {
    for (engine::AudioSource* s : sources) s->Stop();
  }
}

void SoundManager::PlaySound(Sound sound) {
  int index = static_cast<int>(sound);
  if (!valid_ || index < 0 || index >= SOUND_COUNT) return;
  // Steps before use: with four sources the order is 1, 2, 3, 0, so the source cut off is the one
  // started longest ago.
  audioSourceIndex = (audioSourceIndex + 1) % static_cast<int>(audioSources.size());
  engine::AudioSource* source = audioSources[static_cast<size_t>(audioSourceIndex)].get();
  if (!source) return;
  source->Stop();
  source->SetClip(clips[static_cast<size_t>(index)]);
  source->Play();
}

void SoundManager::PlaySound(Sound sound, engine::Vector3 point) {
  int index = static_cast<int>(sound);
  if (!valid_ || index < 0 || index >= SOUND_COUNT) return;
  soundSnapshotIndex = (soundSnapshotIndex + 1) % static_cast<int>(soundSnapshots.size());
  if (SoundSnapshot* emitter = soundSnapshots[static_cast<size_t>(soundSnapshotIndex)].get())
    emitter->Play(clips[static_cast<size_t>(index)], point);
}

namespace {
// With no snapshot set the mix stays as it was, though the caller has already changed the stage.
void Transition(const engine::AudioMixerSnapshot* snapshot, float seconds) {
  if (snapshot) snapshot->TransitionTo(seconds);
}
}  // namespace

void SoundManager::SetMenuTheme() {
  timer = 0;
  stage_ = Stage::Menu;
  Transition(menuSnapshot, menuSnapshotTransitionTime);
}

void SoundManager::SetGameTheme() {
  timer = 0;
  stage_ = Stage::Game;
  Transition(gameSnapshot, gameSnapshotTransitionTime);
}

void SoundManager::SetBattleTheme() {
  // Fades only on entering the stage, so repeated calls during a battle do not restart the
  // transition; each still cancels a pending return to the game mix.
  if (stage_ != Stage::Battle) {
    stage_ = Stage::Battle;
    Transition(battleSnapshot, gameSnapshotTransitionTime);
  }
  timer = 0;
}

void SoundManager::SetGameTheme(float cooldown) {
  // Calling again restarts the wait. A cooldown of 0 cancels it without leaving the stage, since
  // FixedUpdate acts only on a positive timer.
  if (stage_ != Stage::Game) timer = cooldown;
}

void SoundManager::SetPauseTheme(bool pause) {
  // The stage is left alone, so resuming picks the mix that matches the one paused; the countdown
  // is not touched either.
  switch (stage_) {
    case Stage::Game:
      Transition(pause ? gamePauseSnapshot : gameSnapshot, pause ? PAUSE_ON_DELAY : PAUSE_OFF_DELAY);
      break;
    case Stage::Battle:
      Transition(pause ? battlePauseSnapshot : battleSnapshot, pause ? PAUSE_ON_DELAY : PAUSE_OFF_DELAY);
      break;
    case Stage::Menu:
      break;
  }
}

void SoundManager::SetStage(Stage value) {
  // Clearing the countdown keeps an earlier one from later replacing the new stage with Game.
  timer = 0;
  stage_ = value;
}

void SoundManager::FixedUpdate() {
  if (timer > 0) {
    timer -= engine::Time::deltaTime();
    // With steps of 0.02, a cooldown of 0.05 ends on the third step; SetGameTheme zeroes the
    // timer, so this happens once.
    if (timer <= 0) SetGameTheme();
  }
}
