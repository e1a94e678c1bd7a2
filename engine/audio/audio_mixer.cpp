/*
 * Blends the gains of a mixer's groups towards the snapshot last asked for. TransitionTo records
 * the present gains and the duration, and Update moves each group along a straight line from
 * there. Groups, starting gains and snapshot gains are matched by index, which is why no group can
 * be added once a snapshot exists.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<AudioMixer*>& Registry() {
  // Created on first use, so it is ready for mixers built before main and outlives static ones.
  static std::vector<AudioMixer*> all;
  return all;
}
}  // namespace

void AudioMixerSnapshot::TransitionTo(float seconds) const { mixer_->TransitionTo(*this, seconds); }

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) { Registry().push_back(this); }

AudioMixer::~AudioMixer() { std::erase(Registry(), this); }

const std::vector<AudioMixer*>& AudioMixer::All() { return Registry(); }

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name) {
  if (FindGroup(name) || !snapshots_.empty()) return nullptr;
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, name, static_cast<int>(groups_.size()))));
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

AudioMixerSnapshot* AudioMixer::AddSnapshot(const std::string& name, std::vector<float> gains) {
  if (FindSnapshot(name) || gains.size() != groups_.size()) return nullptr;
  for (float& g : gains) g = std::clamp(g, 0.0f, 1.0f);
  snapshots_.push_back(std::unique_ptr<AudioMixerSnapshot>(new AudioMixerSnapshot(*this, name, std::move(gains))));
  // The mixer starts in its first snapshot, so nothing is heard at the groups' bare gains.
  if (snapshots_.size() == 1) TransitionTo(*snapshots_.back(), 0);
  return snapshots_.back().get();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) const {
  for (const auto& s : snapshots_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
  // Another mixer's snapshot is ignored, as its gains belong to other groups.
  if (&snapshot.mixer() != this) return;
  target_ = &snapshot;
  from_.clear();
  // Starting from the gains of the moment lets a new transition interrupt a blend without a jump.
  for (const auto& g : groups_) from_.push_back(g->gain_);
  elapsed_ = 0;
  duration_ = seconds > 0 ? seconds : 0;
  // Applies a zero-length transition at once; a longer one stays at its starting gains.
  Update(0);
}

void AudioMixer::Update(float dt) {
  if (!target_) return;
  // A blend is reached on the frame its time is used up; float sums of frame steps may fall a hair short.
  if (duration_ <= 0 || elapsed_ + dt >= duration_ - 1e-5f) {
    elapsed_ = duration_;
    for (size_t i = 0; i < groups_.size(); ++i) groups_[i]->gain_ = target_->gains()[i];
    return;
  }
  elapsed_ += dt;
  float t = elapsed_ / duration_;
  // From 1.0 to 0.2 over 2 s, after 0.5 s t is 0.25 and the gain 0.8.
  for (size_t i = 0; i < groups_.size(); ++i) groups_[i]->gain_ = from_[i] + (target_->gains()[i] - from_[i]) * t;
}

}  // namespace engine
