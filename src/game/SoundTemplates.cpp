/*
 * Builds the sound manager's template from two files, the mixer and the manager's set-up. Register
 * reads and checks both before it registers anything, so a failure leaves the registered templates
 * as they were.
 */
#include "game/SoundTemplates.h"

#include <memory>
#include <vector>

#include "content/audio/SoundContent.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/services/SoundManagerData.h"

namespace SoundTemplates {

namespace {
// The template's callback uses the mixer and the data of the same record, so the three are kept
// together.
struct Made {
  std::unique_ptr<engine::AudioMixer> mixer;
  SoundManagerData data;
  engine::Template manager;
};
// Registered templates and the mixers their managers point at stay for the run.
std::vector<std::unique_ptr<Made>>& Kept() {
  // Allocated with new and not deleted, so the mixers are not destroyed at exit while something
  // may still point at them.
  static auto* kept = new std::vector<std::unique_ptr<Made>>();
  return *kept;
}

bool Read(const std::filesystem::path& file, std::string& text, std::string* error) {
  std::string why;
  if (engine::json::ReadTextFile(file, engine::json::Limits{}.maxBytes, text, &why)) return true;
  *error = file.string() + ": " + why;
  return false;
}
}  // namespace

bool Register(const std::filesystem::path& folder, std::string* error) {
  std::string why, mixerText, managerText;
  auto made = std::make_unique<Made>();
  bool ok = Read(folder / "mixer.json", mixerText, &why) && Read(folder / "sound_manager.json", managerText, &why);
  if (ok) {
    made->mixer = ParseMixer(mixerText, (folder / "mixer.json").string(), &why);
    // The mixer is parsed first because the manager's data is checked against it.
    ok = made->mixer && ParseSoundManagerData(managerText, (folder / "sound_manager.json").string(), *made->mixer,
                                              made->data, &why);
  }
  if (!ok) {
    engine::Log::Error(why + "; the game has no sound manager");
    if (error) *error = why;
    return false;
  }
  // The callback holds a plain pointer; it stays good because moving the unique_ptr into Kept does
  // not move the record.
  Made* m = made.get();
  m->manager = engine::Template{"SoundManager", [m](engine::GameObject& root) {
                                  BuildSoundManager(root, m->data, *m->mixer, content::audio::Clip);
                                }};
  engine::Resources::Add(&m->manager);
  Kept().push_back(std::move(made));
  return true;
}

}  // namespace SoundTemplates
