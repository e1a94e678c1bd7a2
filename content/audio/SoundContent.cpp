#include "content/audio/SoundContent.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "content/content_paths.h"
#include "engine/audio/audio_source.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "game/SoundManager.h"
#include "game/SoundSnapshot.h"

namespace content::audio {

namespace {

using engine::json::Json;

struct Fault {
  std::string message;
};

// Strict reading of one file: the first fault names the file and the field's path.
class Doc {
 public:
  explicit Doc(const std::filesystem::path& file) : file_(file.string()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Fault{file_ + ": the file is missing or cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    auto j = engine::json::Parse(text.str());
    if (!j) throw Fault{file_ + ": the text is not JSON"};
    root_ = std::move(*j);
    if (!root_.is_object()) throw Fault{file_ + ": must hold a JSON object"};
  }
  const Json& root() const { return root_; }

  [[noreturn]] void Fail(const std::string& at, const std::string& why) const { throw Fault{file_ + ": " + at + " " + why}; }
  static std::string At(const std::string& path, const std::string& name) { return path.empty() ? name : path + "." + name; }
  static std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

  /// Refuses members the reader does not know: a misspelt field must not pass for a default.
  void Only(const Json& object, const std::string& path, std::initializer_list<const char*> names) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (const char* n : names) known = known || it.key() == n;
      if (!known) Fail(At(path, it.key()), "is not a known field");
    }
  }
  const Json& Member(const Json& object, const std::string& path, const char* name) const {
    auto it = object.find(name);
    if (it == object.end()) Fail(At(path, name), "is missing");
    return *it;
  }
  const Json& Object(const Json& object, const std::string& path, const char* name) const {
    const Json& j = Member(object, path, name);
    if (!j.is_object()) Fail(At(path, name), "must be an object");
    return j;
  }
  const Json& Array(const Json& object, const std::string& path, const char* name) const {
    const Json& j = Member(object, path, name);
    if (!j.is_array()) Fail(At(path, name), "must be an array");
    return j;
  }
  int Count(const Json& object, const std::string& path, const char* name, int min, int max) const {
    const Json& j = Member(object, path, name);
    if (!j.is_number_integer()) Fail(At(path, name), "must be an integer");
    auto v = j.get<int64_t>();
    if (v < min || v > max) Fail(At(path, name), "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(v);
  }
  float Number(const Json& j, const std::string& at, float min, float max) const {
    if (!j.is_number()) Fail(at, "must be a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || v < min || v > max) {
      std::ostringstream range;
      range << "must be from " << min << " to " << max;
      Fail(at, range.str());
    }
    return static_cast<float>(v);
  }
  float Number(const Json& object, const std::string& path, const char* name, float min, float max) const {
    return Number(Member(object, path, name), At(path, name), min, max);
  }
  std::string Name(const Json& j, const std::string& at) const {
    if (!j.is_string() || j.get<std::string>().empty()) Fail(at, "must be a non-empty name");
    std::string s = j.get<std::string>();
    // Names become file names in the sounds folder: nothing that could leave it.
    for (char c : s)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
        Fail(at, "may hold only letters, digits, '_' and '-'");
    return s;
  }
  std::string Name(const Json& object, const std::string& path, const char* name) const {
    return Name(Member(object, path, name), At(path, name));
  }

 private:
  std::string file_;
  Json root_;
};

std::filesystem::path AudioContent() { return content::Directory() / "audio"; }

std::map<std::string, std::shared_ptr<const engine::AudioClip>>& ClipCache() {
  static auto* cache = new std::map<std::string, std::shared_ptr<const engine::AudioClip>>();
  return *cache;
}

}  // namespace

std::filesystem::path SoundsDirectory() {
  if (const char* env = std::getenv("IRONFIELD_SOUNDS"); env && *env) return env;
  return IRONFIELD_SOUNDS_DIR;
}

std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
  auto& cache = ClipCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string error;
  std::shared_ptr<const engine::AudioClip> clip = engine::AudioClip::LoadWav(SoundsDirectory() / (name + ".wav"), &error);
  if (!clip) engine::Log::Warning("Sound \"" + name + "\" stays silent: " + error);
  cache[name] = clip;
  return clip;
}

const std::vector<std::shared_ptr<const engine::AudioClip>>& ClipSet(const std::string& set) {
  static auto* sets = new std::map<std::string, std::vector<std::shared_ptr<const engine::AudioClip>>>();
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    try {
      Doc doc(AudioContent() / "effects.json");
      doc.Only(doc.root(), "", {"sets"});
      const Json& all = doc.Object(doc.root(), "", "sets");
      for (auto it = all.begin(); it != all.end(); ++it) {
        std::string at = Doc::At("sets", it.key());
        if (!it->is_array() || it->empty()) doc.Fail(at, "must be a non-empty array of clip names");
        std::vector<std::string> names;
        for (size_t i = 0; i < it->size(); ++i) names.push_back(doc.Name((*it)[i], Doc::At(at, i)));
        auto& clips = (*sets)[it.key()];
        for (const auto& n : names) clips.push_back(Clip(n));
      }
    } catch (const Fault& f) {
      sets->clear();
      engine::Log::Error(f.message + "; effects play no sound");
    }
  }
  static const std::vector<std::shared_ptr<const engine::AudioClip>> none;
  auto it = sets->find(set);
  if (it != sets->end()) return it->second;
  static std::set<std::string>* said = new std::set<std::string>();
  if (said->insert(set).second) engine::Log::Warning("No sound set \"" + set + "\" in effects.json");
  return none;
}

std::unique_ptr<engine::AudioMixer> LoadMixer(const std::filesystem::path& file, std::string* error) {
  try {
    Doc doc(file);
    const Json& root = doc.root();
    doc.Only(root, "", {"groups", "snapshots"});
    auto mixer = std::make_unique<engine::AudioMixer>(file.stem().string());
    const Json& groups = doc.Array(root, "", "groups");
    if (groups.empty()) doc.Fail("groups", "must name at least one group");
    for (size_t i = 0; i < groups.size(); ++i) {
      std::string at = Doc::At("groups", i);
      if (!mixer->AddGroup(doc.Name(groups[i], at))) doc.Fail(at, "names a group twice");
    }
    const Json& snapshots = doc.Array(root, "", "snapshots");
    for (size_t i = 0; i < snapshots.size(); ++i) {
      std::string at = Doc::At("snapshots", i);
      if (!snapshots[i].is_object()) doc.Fail(at, "must be an object");
      doc.Only(snapshots[i], at, {"name", "gains"});
      std::string name = doc.Name(snapshots[i], at, "name");
      const Json& gains = doc.Object(snapshots[i], at, "gains");
      std::vector<float> values;
      for (const auto& g : mixer->groups())
        values.push_back(doc.Number(gains, Doc::At(at, "gains"), g->name().c_str(), 0.0f, 1.0f));
      for (auto it = gains.begin(); it != gains.end(); ++it)
        if (!mixer->FindGroup(it.key())) doc.Fail(Doc::At(Doc::At(at, "gains"), it.key()), "is not a group of the mixer");
      if (!mixer->AddSnapshot(name, std::move(values))) doc.Fail(Doc::At(at, "name"), "names a snapshot twice");
    }
    return mixer;
  } catch (const Fault& f) {
    if (error) *error = f.message;
    return nullptr;
  }
}

engine::AudioMixer* Mixer() {
  static std::unique_ptr<engine::AudioMixer>* mixer = nullptr;
  if (!mixer) {
    std::string error;
    mixer = new std::unique_ptr<engine::AudioMixer>(LoadMixer(AudioContent() / "mixer.json", &error));
    if (!*mixer) engine::Log::Error(error + "; the music is not mixed");
  }
  return mixer->get();
}

bool LoadSoundManagerData(const std::filesystem::path& file, const engine::AudioMixer& mixer, SoundManagerData& out,
                          std::string* error) {
  static const char* const kSounds[SoundManager::SOUND_COUNT] = {
      "Select",        "Pointer",       "RallyPoint",     "GroupSelection", "Attack",           "Error",
      "BeaconActivation", "StartResearch", "EnemyDetected", "OrderCompleted", "UpgradeCompleted", "Notification"};
  try {
    Doc doc(file);
    const Json& root = doc.root();
    doc.Only(root, "", {"audioSources", "soundSnapshots", "menuSnapshotTransitionTime", "gameSnapshotTransitionTime",
                        "snapshots", "soundsGroup", "worldGroup", "worldMinDistance", "worldMaxDistance", "music", "clips"});
    SoundManagerData d;
    d.audioSources = doc.Count(root, "", "audioSources", 1, 64);
    d.soundSnapshots = doc.Count(root, "", "soundSnapshots", 1, 64);
    d.menuSnapshotTransitionTime = doc.Number(root, "", "menuSnapshotTransitionTime", 0, 60);
    d.gameSnapshotTransitionTime = doc.Number(root, "", "gameSnapshotTransitionTime", 0, 60);
    auto group = [&](const Json& object, const std::string& path, const char* name) {
      std::string g = doc.Name(object, path, name);
      if (!mixer.FindGroup(g)) doc.Fail(Doc::At(path, name), "is not a group of the mixer: " + g);
      return g;
    };
    const Json& snapshots = doc.Object(root, "", "snapshots");
    doc.Only(snapshots, "snapshots", {"menu", "game", "gamePause", "battle", "battlePause"});
    std::string* names[] = {&d.menu, &d.game, &d.gamePause, &d.battle, &d.battlePause};
    const char* keys[] = {"menu", "game", "gamePause", "battle", "battlePause"};
    for (int i = 0; i < 5; ++i) {
      *names[i] = doc.Name(snapshots, "snapshots", keys[i]);
      if (!mixer.FindSnapshot(*names[i]))
        doc.Fail(Doc::At("snapshots", keys[i]), "is not a snapshot of the mixer: " + *names[i]);
    }
    d.soundsGroup = group(root, "", "soundsGroup");
    d.worldGroup = group(root, "", "worldGroup");
    d.worldMinDistance = doc.Number(root, "", "worldMinDistance", 0.01f, 10000);
    d.worldMaxDistance = doc.Number(root, "", "worldMaxDistance", d.worldMinDistance, 100000);
    const Json& music = doc.Array(root, "", "music");
    for (size_t i = 0; i < music.size(); ++i) {
      std::string at = Doc::At("music", i);
      if (!music[i].is_object()) doc.Fail(at, "must be an object");
      doc.Only(music[i], at, {"clip", "group"});
      d.music.push_back({doc.Name(music[i], at, "clip"), group(music[i], at, "group")});
    }
    const Json& clips = doc.Object(root, "", "clips");
    std::vector<const char*> known(std::begin(kSounds), std::end(kSounds));
    for (auto it = clips.begin(); it != clips.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) doc.Fail(Doc::At("clips", it.key()), "is not a sound of the sound manager");
    }
    for (const char* sound : kSounds) d.clips.push_back(doc.Name(clips, "clips", sound));
    out = std::move(d);
    return true;
  } catch (const Fault& f) {
    if (error) *error = f.message;
    return false;
  }
}

void BuildSoundManager(engine::GameObject& root, const SoundManagerData& data, engine::AudioMixer& mixer) {
  auto* manager = root.AddComponent<SoundManager>();
  manager->audioMixer = &mixer;
  manager->menuSnapshot = mixer.FindSnapshot(data.menu);
  manager->gameSnapshot = mixer.FindSnapshot(data.game);
  manager->gamePauseSnapshot = mixer.FindSnapshot(data.gamePause);
  manager->battleSnapshot = mixer.FindSnapshot(data.battle);
  manager->battlePauseSnapshot = mixer.FindSnapshot(data.battlePause);
  manager->menuSnapshotTransitionTime = data.menuSnapshotTransitionTime;
  manager->gameSnapshotTransitionTime = data.gameSnapshotTransitionTime;
  engine::AudioMixerGroup* sounds = mixer.FindGroup(data.soundsGroup);
  engine::AudioMixerGroup* world = mixer.FindGroup(data.worldGroup);
  for (int i = 0; i < data.audioSources; ++i) {
    auto* source = engine::GameObject::Create("Sound " + std::to_string(i), &root.transform())->AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = sounds;
    manager->audioSources.push_back(source);
  }
  for (const auto& stem : data.music) {
    auto* source = engine::GameObject::Create("Music " + stem.clip, &root.transform())->AddComponent<engine::AudioSource>();
    source->SetClip(Clip(stem.clip));
    source->loop = true;
    source->outputAudioMixerGroup = mixer.FindGroup(stem.group);
    manager->musicSources.push_back(source);
  }
  for (int i = 0; i < data.soundSnapshots; ++i) {
    engine::GameObject* o = engine::GameObject::Create("SoundSnapshot " + std::to_string(i), &root.transform());
    auto* emitter = o->AddComponent<SoundSnapshot>();
    auto* source = o->AddComponent<engine::AudioSource>();
    source->spatial = true;
    source->minDistance = data.worldMinDistance;
    source->maxDistance = data.worldMaxDistance;
    source->outputAudioMixerGroup = world;
    emitter->audioSource = source;
    manager->soundSnapshots.push_back(emitter);
  }
  for (const auto& name : data.clips) manager->clips.push_back(Clip(name));
}

const engine::Template* SoundManagerTemplate() {
  static engine::Template* made = nullptr;
  static bool tried = false;
  if (tried) return made;
  tried = true;
  engine::AudioMixer* mixer = Mixer();
  if (!mixer) return nullptr;
  auto* data = new SoundManagerData();
  std::string error;
  if (!LoadSoundManagerData(AudioContent() / "sound_manager.json", *mixer, *data, &error)) {
    engine::Log::Error(error + "; the game has no sound manager");
    delete data;
    return nullptr;
  }
  made = new engine::Template{"SoundManager", [data, mixer](engine::GameObject& root) { BuildSoundManager(root, *data, *mixer); }};
  return made;
}

}  // namespace content::audio
