// The mixer: named groups that sources send to, each with a gain, and
// snapshots, named sets of group gains that the mixer blends to over a time.
// Blends run on unscaled time (AudioSystem advances them every frame), so a
// paused game still blends. A mixer is a data asset; sources point at its groups.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  /// Linear gain in [0, 1] that every source sending here is scaled by.
  float gain() const { return gain_; }
  AudioMixer& mixer() const { return *mixer_; }

 private:
  friend class AudioMixer;
  AudioMixerGroup(AudioMixer& mixer, std::string name, int index) : name_(std::move(name)), mixer_(&mixer), index_(index) {}
  std::string name_;
  AudioMixer* mixer_;
  int index_;
  float gain_ = 1.0f;
};

class AudioMixerSnapshot {
 public:
  const std::string& name() const { return name_; }
  /// One gain per group, in the mixer's group order.
  const std::vector<float>& gains() const { return gains_; }
  AudioMixer& mixer() const { return *mixer_; }
  /// Blends the mixer from its present gains to this snapshot's over `seconds`
  /// of unscaled time; 0 or less applies it at once.
  void TransitionTo(float seconds) const;

 private:
  friend class AudioMixer;
  AudioMixerSnapshot(AudioMixer& mixer, std::string name, std::vector<float> gains)
      : name_(std::move(name)), mixer_(&mixer), gains_(std::move(gains)) {}
  std::string name_;
  AudioMixer* mixer_;
  std::vector<float> gains_;
};

class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "Mixer");
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  /// Adds a group at gain 1. Null when the name is taken or a snapshot exists already
  /// (every snapshot gives every group a gain).
  AudioMixerGroup* AddGroup(const std::string& name);
  AudioMixerGroup* FindGroup(const std::string& name) const;
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }
  /// Adds a snapshot with one gain per group (clamped to [0, 1]); null when the name
  /// is taken or the count differs from the groups'. The first one added is applied at once:
  /// the mixer starts in it.
  AudioMixerSnapshot* AddSnapshot(const std::string& name, std::vector<float> gains);
  AudioMixerSnapshot* FindSnapshot(const std::string& name) const;

  void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
  /// The snapshot of the last transition, reached or not; null before the first.
  const AudioMixerSnapshot* target() const { return target_; }
  bool transitioning() const { return elapsed_ < duration_; }
  /// Moves a blend on by dt seconds; AudioSystem calls it with the unscaled frame time.
  void Update(float dt);

  /// Every mixer alive, for AudioSystem.
  static const std::vector<AudioMixer*>& All();

 private:
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  const AudioMixerSnapshot* target_ = nullptr;
  std::vector<float> from_;
  float elapsed_ = 0, duration_ = 0;
};

}  // namespace engine
