/*
 * Turns text into a checked audio mixer and sound set-up, then builds the live sound objects from
 * them. ParseMixer has to run first, since ParseSoundManagerData checks the group and snapshot
 * names of the set-up against its mixer. BuildSoundManager looks the same names up again without
 * testing the results, so it needs data that passed against that same mixer. Both parsers give out
 * a result only after every check has passed.
 */
#include "game/services/SoundManagerData.h"

#include <cctype>

#include "engine/audio/audio_source.h"
#include "engine/core/json_strict.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundSnapshot.h"

namespace {

// Returns false so that a check can fail in a single return statement; callers that return a
// pointer discard it with the comma operator and yield nullptr. A null error pointer drops the
// message but still refuses.
bool Refuse(std::string* error, const std::string& source, const std::string& at, const std::string& why) {
  if (error) *error = source + ": " + at + " " + why;
  return false;
}

// Clip names become file names in the sounds folder: nothing that could lead out of it.
bool PlainName(const std::string& s) {
  if (s.empty()) return false;
  // isalnum is undefined for most negative values, which bytes above 127 become where char is
  // signed, hence the cast. Dots and slashes fail the test, so "a/b" and ".." are turned away.
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

std::unique_ptr<engine::AudioMixer> ParseMixer(std::string_view text, const std::string& source, std::string* error) {
  SoundMixerData data;
  if (!engine::json::ReadStrict(text, data, source, error)) return nullptr;
  auto mixer = std::make_unique<engine::AudioMixer>(source);
  for (size_t i = 0; i < data.groups.size(); ++i) {
    std::string at = "groups[" + std::to_string(i) + "]";
    if (data.groups[i].empty()) return Refuse(error, source, at, "must be a non-empty name"), nullptr;
    if (!mixer->AddGroup(data.groups[i])) return Refuse(error, source, at, "names a group twice"), nullptr;
  }
  for (size_t i = 0; i < data.snapshots.size(); ++i) {
    const SoundMixerData::Snapshot& s = data.snapshots[i];
    std::string at = "snapshots[" + std::to_string(i) + "]";
    // -1 marks a group with no gain yet. It cannot clash with a real gain because the reader holds
    // those to 0..1, and a gain of 0 counts as given. With groups A and B and only A set to 0.5,
    // this ends as {0.5, -1} and B is refused below.
    std::vector<float> gains(mixer->groups().size(), -1.0f);
    for (size_t k = 0; k < s.gains.size(); ++k) {
      std::string gat = at + ".gains[" + std::to_string(k) + "].group";
      engine::AudioMixerGroup* g = mixer->FindGroup(s.gains[k].group);
      if (!g) return Refuse(error, source, gat, "is not a group of the mixer: \"" + s.gains[k].group + "\""), nullptr;
      // Gains are kept by position in groups(), so the pointer is turned back into an index. The
      // walk needs no bound because g came from this same mixer.
      size_t index = 0;
      while (mixer->groups()[index].get() != g) ++index;
      if (gains[index] >= 0) return Refuse(error, source, gat, "gives " + g->name() + " a second gain"), nullptr;
      gains[index] = s.gains[k].gain;
    }
    for (size_t k = 0; k < gains.size(); ++k)
      if (gains[k] < 0) return Refuse(error, source, at + ".gains", "gives " + mixer->groups()[k]->name() + " no gain"), nullptr;
    if (s.name.empty()) return Refuse(error, source, at + ".name", "must be a non-empty name"), nullptr;
    if (!mixer->AddSnapshot(s.name, gains)) return Refuse(error, source, at + ".name", "names a snapshot twice"), nullptr;
  }
  return mixer;
}

// This order must also match kSounds in ParseSoundManagerData, since position is the only link
// between a clip name and its sound.
std::vector<std::string> SoundManagerData::Clips::InOrder() const {
  return {select,  pointer,          rallyPoint,    groupSelection, attack,         error,
          beaconActivation, startResearch, enemyDetected, orderCompleted, upgradeCompleted, notification};
}

bool ParseSoundManagerData(std::string_view text, const std::string& source, const engine::AudioMixer& mixer,
                           SoundManagerData& out, std::string* error) {
  SoundManagerData d;
  if (!engine::json::ReadStrict(text, d, source, error)) return false;
  const std::pair<const char*, const std::string*> snapshots[] = {
      {"menu", &d.snapshots.menu},     {"game", &d.snapshots.game},
      {"gamePause", &d.snapshots.gamePause}, {"battle", &d.snapshots.battle},
      {"battlePause", &d.snapshots.battlePause}};
  for (const auto& [key, name] : snapshots)
    if (!mixer.FindSnapshot(*name))
      return Refuse(error, source, std::string("snapshots.") + key, "is not a snapshot of the mixer: \"" + *name + "\"");
  auto group = [&](const std::string& at, const std::string& name) {
    return mixer.FindGroup(name) ? true : Refuse(error, source, at, "is not a group of the mixer: \"" + name + "\"");
  };
  if (!group("soundsGroup", d.soundsGroup) || !group("worldGroup", d.worldGroup)) return false;
  // The reader's ranges look at each field alone, so the pair is compared here: a maximum of 50
  // with a minimum of 60 is refused, while equal distances pass.
  if (d.worldMaxDistance < d.worldMinDistance)
    return Refuse(error, source, "worldMaxDistance", "must not be below worldMinDistance");
  for (size_t i = 0; i < d.music.size(); ++i) {
    std::string at = "music[" + std::to_string(i) + "]";
    if (!PlainName(d.music[i].clip)) return Refuse(error, source, at + ".clip", "may hold only letters, digits, '_' and '-'");
    if (!group(at + ".group", d.music[i].group)) return false;
  }
  // Index i names the same sound as InOrder()[i]; if the two lists drift apart, a bad clip is
  // reported under another field.
  static const char* const kSounds[] = {"Select",           "Pointer",       "RallyPoint",    "GroupSelection",
                                        "Attack",           "Error",         "BeaconActivation", "StartResearch",
                                        "EnemyDetected",    "OrderCompleted", "UpgradeCompleted", "Notification"};
  std::vector<std::string> clips = d.clips.InOrder();
  for (size_t i = 0; i < clips.size(); ++i)
    if (!PlainName(clips[i]))
      return Refuse(error, source, std::string("clips.") + kSounds[i], "may hold only letters, digits, '_' and '-'");
  out = std::move(d);
  return true;
}

void BuildSoundManager(engine::GameObject& root, const SoundManagerData& data, engine::AudioMixer& mixer,
                       const ClipLookup& clip) {
  auto* manager = root.AddComponent<SoundManager>();
  manager->audioMixer = &mixer;
  manager->menuSnapshot = mixer.FindSnapshot(data.snapshots.menu);
  manager->gameSnapshot = mixer.FindSnapshot(data.snapshots.game);
  manager->gamePauseSnapshot = mixer.FindSnapshot(data.snapshots.gamePause);
  manager->battleSnapshot = mixer.FindSnapshot(data.snapshots.battle);
  manager->battlePauseSnapshot = mixer.FindSnapshot(data.snapshots.battlePause);
  manager->menuSnapshotTransitionTime = data.menuSnapshotTransitionTime;
  manager->gameSnapshotTransitionTime = data.gameSnapshotTransitionTime;
  engine::AudioMixerGroup* sounds = mixer.FindGroup(data.soundsGroup);
  engine::AudioMixerGroup* world = mixer.FindGroup(data.worldGroup);
  for (int i = 0; i < data.audioSources; ++i) {
    auto* source =
        engine::GameObject::Create("Sound " + std::to_string(i), &root.transform())->AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = sounds;
    manager->audioSources.push_back(source);
  }
  for (const auto& stem : data.music) {
    auto* source = engine::GameObject::Create("Music " + stem.clip, &root.transform())->AddComponent<engine::AudioSource>();
    source->SetClip(clip(stem.clip));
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
    // The emitter and its source sit on one object, so the sound moves when SoundSnapshot::Play
    // moves the emitter. Play does nothing until this reference is set.
    emitter->audioSource = source;
    manager->soundSnapshots.push_back(emitter);
  }
  // A null clip is pushed too, which keeps each later clip at the index of its sound.
  for (const auto& name : data.clips.InOrder()) manager->clips.push_back(clip(name));
}
