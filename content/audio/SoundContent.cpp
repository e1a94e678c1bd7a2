#include "content/audio/SoundContent.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "content/content_paths.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"

namespace content::audio {

namespace {

struct EffectSets {
  struct Set {
    std::string name;
    std::vector<std::string> clips;
    template <class V> void Fields(V& v) { v("name", name); v("clips", clips, engine::json::Items(1)); }
  };
  std::vector<Set> sets;
  template <class V> void Fields(V& v) { v("sets", sets); }
};

using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

// Kept for the whole run: clips are shared by templates that live as long.
std::map<std::string, std::shared_ptr<const engine::AudioClip>>& ClipCache() {
  static auto* cache = new std::map<std::string, std::shared_ptr<const engine::AudioClip>>();
  return *cache;
}

bool PlainName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

std::map<std::string, Clips>& LoadSets() {
  static std::map<std::string, Clips>* sets = nullptr;
  if (sets) return *sets;
  sets = new std::map<std::string, Clips>();
  EffectSets data;
  std::string error;
  std::filesystem::path file = Folder() / "effects.json";
  if (!engine::json::LoadStrict(file, data, &error)) {
    engine::Log::Error(error + "; effects play no sound");
    return *sets;
  }
  for (size_t i = 0; i < data.sets.size(); ++i)
    for (size_t k = 0; k < data.sets[i].clips.size(); ++k)
      if (!PlainName(data.sets[i].clips[k])) {
        engine::Log::Error(file.string() + ": sets[" + std::to_string(i) + "].clips[" + std::to_string(k) +
                           "] may hold only letters, digits, '_' and '-'; effects play no sound");
        return *sets;
      }
  for (const auto& set : data.sets) {
    Clips& clips = (*sets)[set.name];
    for (const auto& name : set.clips) clips.push_back(Clip(name));
  }
  return *sets;
}

}  // namespace

std::filesystem::path Folder() { return content::Directory() / "audio"; }

std::filesystem::path SoundsDirectory() {
  if (const char* env = std::getenv("IRONFIELD_SOUNDS"); env && *env) return env;
  return IRONFIELD_SOUNDS_DIR;
}

std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
  auto& cache = ClipCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string error;
  std::shared_ptr<const engine::AudioClip> clip;
  if (PlainName(name)) clip = engine::AudioClip::LoadWav(SoundsDirectory() / (name + ".wav"), &error);
  else error = "\"" + name + "\" is not a plain file name";
  if (!clip) engine::Log::Warning("Sound \"" + name + "\" stays silent: " + error);
  cache[name] = clip;
  return clip;
}

const Clips& ClipSet(const std::string& set) {
  static const Clips none;
  auto& sets = LoadSets();
  if (auto it = sets.find(set); it != sets.end()) return it->second;
  static auto* said = new std::set<std::string>();
  if (said->insert(set).second) engine::Log::Warning("No sound set \"" + set + "\" in effects.json");
  return none;
}

}  // namespace content::audio
