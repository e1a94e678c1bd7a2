// The game's sounds: where the authored sound data and the sound files are, the
// clips read from the files that tools/soundgen makes at build time, and the
// effects' clip sets (effects.json).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace content::audio {

/// audio/ of the content folder: mixer.json, sound_manager.json, effects.json.
std::filesystem::path Folder();
/// Folder of the sound files: $IRONFIELD_SOUNDS when set, else the build tree's sounds/.
std::filesystem::path SoundsDirectory();

/// The clip NAME.wav of the sounds folder, read once and shared. A missing or
/// unreadable file is reported once; the clip is then null and plays nothing.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name);
/// The clips of one set of effects.json (a weapon's shot variants, a beam's loop);
/// empty, and reported once, for a set that is not there or a file that is refused.
const std::vector<std::shared_ptr<const engine::AudioClip>>& ClipSet(const std::string& set);

}  // namespace content::audio
