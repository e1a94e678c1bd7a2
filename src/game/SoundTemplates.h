// The template "SoundManager", made from the authored files of a folder
// (content/audio in the game): the mixer (mixer.json) and the manager's set-up
// (sound_manager.json), with the clips from the sound files. A refused file is
// reported once and no template is registered, so the game runs without sound.
#pragma once

#include <filesystem>
#include <string>

namespace SoundTemplates {
/// Reads the folder's files and registers the template (replacing an earlier one). What it
/// reads is kept for the program's life. False, with the reason logged and in *error, when refused.
bool Register(const std::filesystem::path& folder, std::string* error = nullptr);
}  // namespace SoundTemplates
