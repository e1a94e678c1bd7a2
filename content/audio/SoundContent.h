// The game's sounds: clips read from the sound files that tools/soundgen makes
// at build time, the mixer with its snapshots (mixer.json), the effects' clip
// sets (effects.json) and the template "SoundManager" (sound_manager.json).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"

namespace content::audio {

/// Folder of the sound files: $IRONFIELD_SOUNDS when set, else the build tree's sounds/.
std::filesystem::path SoundsDirectory();

/// The clip NAME.wav of the sounds folder, read once and shared. A missing or
/// unreadable file is reported once; the clip is then null and plays nothing.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name);
/// The clips of one set of effects.json (a weapon's shot variants, a beam's loop);
/// empty, and reported once, for a set that is not there.
const std::vector<std::shared_ptr<const engine::AudioClip>>& ClipSet(const std::string& set);

/// The game's mixer, read once from mixer.json; null when the file is refused (reported).
engine::AudioMixer* Mixer();
/// Reads a mixer: groups, then snapshots that give every group a gain in [0, 1].
/// Null with *error naming the file and the field when the file is not one.
std::unique_ptr<engine::AudioMixer> LoadMixer(const std::filesystem::path& file, std::string* error);

struct SoundManagerData {
  int audioSources = 0;
  int soundSnapshots = 0;
  float menuSnapshotTransitionTime = 2;
  float gameSnapshotTransitionTime = 3;
  std::string menu, game, gamePause, battle, battlePause;  // snapshot names
  std::string soundsGroup, worldGroup;
  float worldMinDistance = 1, worldMaxDistance = 500;
  struct Music {
    std::string clip, group;
  };
  std::vector<Music> music;
  /// One clip name per SoundManager::Sound, in its order.
  std::vector<std::string> clips;
};
/// Reads sound_manager.json strictly against the mixer: every field present with
/// its type, at least one source in each ring, a clip for every sound, snapshots
/// and groups that the mixer has. False with *error naming the file and the field.
bool LoadSoundManagerData(const std::filesystem::path& file, const engine::AudioMixer& mixer, SoundManagerData& out,
                          std::string* error);
/// Fills root with a sound manager: its rings of sources and emitters, the music stems and the clips.
void BuildSoundManager(engine::GameObject& root, const SoundManagerData& data, engine::AudioMixer& mixer);

/// The template "SoundManager"; null when its data is refused (reported once).
const engine::Template* SoundManagerTemplate();

}  // namespace content::audio
