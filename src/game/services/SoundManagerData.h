// The authored set-up of the sound service: the mixer (its groups and the
// snapshots that give each group a gain) and the sound manager (its rings, its
// snapshots, the music stems and the clip of every sound). Read strictly from
// text that the caller hands over: a missing or unknown field, a wrong type, a
// number out of range, a group or snapshot the mixer lacks, or a clip name that
// is not a plain file name is refused with the source and the field's path.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/json.h"
#include "engine/core/object.h"

struct SoundMixerData {
  struct Gain {
    std::string group;
    float gain = 0;
    template <class V> void Fields(V& v) { v("group", group); v("gain", gain, engine::json::Range(0, 1)); }
  };
  struct Snapshot {
    std::string name;
    std::vector<Gain> gains;
    template <class V> void Fields(V& v) { v("name", name); v("gains", gains); }
  };
  std::vector<std::string> groups;
  std::vector<Snapshot> snapshots;
  template <class V> void Fields(V& v) { v("groups", groups, engine::json::Items(1)); v("snapshots", snapshots); }
};

/// A mixer from its text: every group named once, every snapshot giving every group one gain.
/// Null, with "source: field why" in *error, when the text is refused.
std::unique_ptr<engine::AudioMixer> ParseMixer(std::string_view text, const std::string& source, std::string* error);

struct SoundManagerData {
  struct Snapshots {
    std::string menu, game, gamePause, battle, battlePause;
    template <class V> void Fields(V& v) {
      v("menu", menu); v("game", game); v("gamePause", gamePause); v("battle", battle); v("battlePause", battlePause);
    }
  };
  struct Music {
    std::string clip, group;
    template <class V> void Fields(V& v) { v("clip", clip); v("group", group); }
  };
  /// One clip name per SoundManager::Sound.
  struct Clips {
    std::string select, pointer, rallyPoint, groupSelection, attack, error, beaconActivation, startResearch,
        enemyDetected, orderCompleted, upgradeCompleted, notification;
    template <class V> void Fields(V& v) {
      v("Select", select); v("Pointer", pointer); v("RallyPoint", rallyPoint); v("GroupSelection", groupSelection);
      v("Attack", attack); v("Error", error); v("BeaconActivation", beaconActivation);
      v("StartResearch", startResearch); v("EnemyDetected", enemyDetected); v("OrderCompleted", orderCompleted);
      v("UpgradeCompleted", upgradeCompleted); v("Notification", notification);
    }
    /// In the order of SoundManager::Sound.
    std::vector<std::string> InOrder() const;
  };

  int audioSources = 0;
  int soundSnapshots = 0;
  float menuSnapshotTransitionTime = 2;
  float gameSnapshotTransitionTime = 3;
  Snapshots snapshots;
  std::string soundsGroup, worldGroup;
  float worldMinDistance = 1, worldMaxDistance = 500;
  std::vector<Music> music;
  Clips clips;
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("audioSources", audioSources, Range(1, 64));
    v("soundSnapshots", soundSnapshots, Range(1, 64));
    v("menuSnapshotTransitionTime", menuSnapshotTransitionTime, Range(0, 60));
    v("gameSnapshotTransitionTime", gameSnapshotTransitionTime, Range(0, 60));
    v("snapshots", snapshots);
    v("soundsGroup", soundsGroup);
    v("worldGroup", worldGroup);
    v("worldMinDistance", worldMinDistance, Range(0.01, 10000));
    v("worldMaxDistance", worldMaxDistance, Range(0.01, 100000));
    v("music", music);
    v("clips", clips);
  }
};

/// The sound manager's set-up from its text, checked against the mixer it plays through.
/// False, with "source: field why" in *error and `out` untouched, when refused.
bool ParseSoundManagerData(std::string_view text, const std::string& source, const engine::AudioMixer& mixer,
                           SoundManagerData& out, std::string* error);

/// A clip by its name; null for a clip that stays silent.
using ClipLookup = std::function<std::shared_ptr<const engine::AudioClip>(const std::string& name)>;
/// Fills root with a sound manager: the plain ring, the music stems, the world ring, the clips.
void BuildSoundManager(engine::GameObject& root, const SoundManagerData& data, engine::AudioMixer& mixer,
                       const ClipLookup& clip);
