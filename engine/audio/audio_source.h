// A sound source: a clip played 2D (at the listener) or 3D at its object with
// a distance roll-off, sent through a mixer group.
//
// The source keeps its own clock on the world's unscaled time: a non-looping
// clip plays for its length divided by the pitch, then the source stops, with
// a device or without one. A paused game does not hold sounds; the mixer's
// pause snapshots silence what should not be heard. Disabling the source (or
// its object) stops it; enabling it plays it when `playOnAwake` is set.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace engine {

class AudioMixerGroup;

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// A new clip stops the source first.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  /// Linear volume, clamped to [0, 1] when applied.
  float volume = 1.0f;
  float pitch() const { return pitch_; }
  /// Playback speed, clamped to [0.01, 10]; the clip's remaining time follows it.
  void SetPitch(float pitch);
  bool loop = false;
  /// Play whenever the source becomes enabled and active.
  bool playOnAwake = false;
  /// 3D at the object's position (with roll-off) instead of at the listener.
  bool spatial = false;
  /// Roll-off: full volume up to minDistance, then minDistance / distance, held from maxDistance on.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  /// Null plays straight to the listener.
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  /// Plays the clip from its start (restarting it if it plays). Nothing without a clip
  /// or while the source is not active and enabled.
  void Play();
  /// Starts every source at once, sample-aligned, each from its start.
  static void PlayTogether(std::span<AudioSource* const> sources);
  void Stop();
  bool isPlaying() const;
  /// Position in the clip in seconds.
  float time() const;
  /// The gain the source reaches the listener with, before the listener's volume:
  /// volume x the group's gain x the roll-off at the listener's distance.
  float audibleGain() const;
  /// Holds a device voice (it plays audibly on a real device).
  bool hasVoice() const { return voice_ >= 0; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioDevice;
  friend class AudioSystem;
  double Now() const;
  double Playhead() const;
  bool Begin();
  void LoseVoice();

  std::shared_ptr<const AudioClip> clip_;
  float pitch_ = 1.0f;
  bool playing_ = false;
  double headBase_ = 0;  // seconds into the clip at timeBase_
  double timeBase_ = 0;  // unscaled world time
  uint64_t playStamp_ = 0;
  int voice_ = -1;
};

/// Where the sources are heard from: the main camera carries it. The first
/// enabled listener counts.
class AudioListener : public Component {
 public:
  ~AudioListener() override;
  /// The global volume in [0, 1] of everything heard.
  static float volume();
  static void SetVolume(float value);
  /// The listener that counts, or null.
  static AudioListener* current();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
