/*
 * Runs each sound on a clock computed from world time, with the device voice as an optional extra.
 * Starting a source sets its clock and puts it in one process-wide playing list;
 * AudioSystem::Update then walks that list, stopping sources whose clip is over, seeking voices
 * for those without one and sending the rest their settings. Stop clears both, so playing_ and
 * membership of the list change together.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_internal.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

namespace audio_detail {
std::vector<AudioSource*>& Playing() {
  static std::vector<AudioSource*> playing;
  return playing;
}
}  // namespace audio_detail

namespace {
uint64_t nextStamp = 0;

std::vector<AudioListener*>& Listeners() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}
float listenerVolume = 1.0f;

float Rolloff(float distance, float minDistance, float maxDistance) {
  // Clamping needs lo <= hi, and lo above zero keeps the division valid. With limits 1 and 500, a
  // distance of 4 gives 0.25 and 1000 gives 1/500.
  float lo = std::max(minDistance, 1e-3f);
  float hi = std::max(maxDistance, lo);
  return lo / std::clamp(distance, lo, hi);
}
}  // namespace

// --- AudioSource -----------------------------------------------------------------

AudioSource::~AudioSource() { Stop(); }

double AudioSource::Now() const { return gameObject().world().unscaledTime(); }

// Grows past the clip's length; callers wrap, cap or compare it. With a base of 1 s and pitch 2,
// it is 7 s after 3 s.
double AudioSource::Playhead() const { return headBase_ + (Now() - timeBase_) * pitch_; }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetPitch(float pitch) {
  float p = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.01f, 10.0f);
  if (playing_) {
    // Bank the part played at the old pitch before pitch_ changes, and before timeBase_ moves,
    // since Playhead reads both. After 4 s at pitch 1, a switch to 2 gives 6 one second later, not
    // 10.
    headBase_ = Playhead();
    timeBase_ = Now();
  }
  pitch_ = p;
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip_) return false;
  return loop || Playhead() < clip_->length();
}

float AudioSource::time() const {
  if (!clip_ || !playing_) return 0;
  double head = Playhead();
  double length = clip_->length();
  // A looping clip of length 0 skips this, as fmod by zero gives NaN.
  if (loop && length > 0) return static_cast<float>(std::fmod(head, length));
  return static_cast<float>(std::min(head, length));
}

float AudioSource::audibleGain() const {
  float g = std::clamp(volume, 0.0f, 1.0f);
  if (outputAudioMixerGroup) g *= outputAudioMixerGroup->gain();
  if (spatial) {
    AudioListener* listener = AudioListener::current();
    // Without a listener, distance is measured from the origin.
    Vector3 at = listener ? listener->transform().position() : Vector3{};
    g *= Rolloff((transform().position() - at).magnitude(), minDistance, maxDistance);
  }
  return g;
}

// Sets the clock running and joins the playing list; the voice comes after.
bool AudioSource::Begin() {
  if (!clip_ || !isActiveAndEnabled()) return false;
  if (voice_ >= 0) {
    AudioDevice::Release(voice_);
    voice_ = -1;
  }
  playing_ = true;
  headBase_ = 0;
  timeBase_ = Now();
  playStamp_ = ++nextStamp;
  auto& playing = audio_detail::Playing();
  // A restarted source moves to the end instead of being listed twice.
  std::erase(playing, this);
  playing.push_back(this);
  // Getting no voice is no failure: the clock runs silently and Update asks again.
  voice_ = AudioDevice::Acquire(*this, true);
  return true;
}

void AudioSource::Play() {
  if (!Begin()) return;
  AudioSource* self = this;
  if (voice_ >= 0) AudioDevice::Start(std::span<AudioSource* const>(&self, 1));
}

void AudioSource::PlayTogether(std::span<AudioSource* const> sources) {
  std::vector<AudioSource*> begun;
  // Null entries and sources that cannot begin are left out of the shared start.
  for (AudioSource* s : sources)
    if (s && s->Begin()) begun.push_back(s);
  // One clock for all of them: the same world time, one device call.
  for (AudioSource* s : begun) s->timeBase_ = begun.front()->timeBase_;
  AudioDevice::Start(begun);
}

void AudioSource::Stop() {
  if (voice_ >= 0) AudioDevice::Release(voice_);
  voice_ = -1;
  if (playing_) std::erase(audio_detail::Playing(), this);
  playing_ = false;
  headBase_ = 0;
}

// Losing the voice ends playback; the source does not go back to waiting for one.
void AudioSource::LoseVoice() { Stop(); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// --- AudioListener ---------------------------------------------------------------

AudioListener::~AudioListener() { std::erase(Listeners(), this); }

float AudioListener::volume() { return listenerVolume; }

// NaN would pass through clamp unchanged, so non-finite values become silence first.
void AudioListener::SetVolume(float value) { listenerVolume = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f); }

AudioListener* AudioListener::current() { return Listeners().empty() ? nullptr : Listeners().front(); }

void AudioListener::OnEnable() {
  if (std::find(Listeners().begin(), Listeners().end(), this) == Listeners().end()) Listeners().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Listeners(), this); }

// --- AudioSystem -----------------------------------------------------------------

AudioSystem::AudioSystem(World& world) : world_(world) { world_.AddSystem(this); }

AudioSystem::~AudioSystem() { world_.RemoveSystem(this); }

void AudioSystem::Update(float dt) {
  // Blends move first, so the group gains read below are this frame's.
  for (AudioMixer* mixer : AudioMixer::All()) mixer->Update(dt);

  AudioListener* listener = AudioListener::current();
  if (listener && &listener->gameObject().world() != &world_) listener = nullptr;
  if (listener) {
    const Transform& t = listener->transform();
    AudioDevice::SetListener(t.position(), t.forward(), t.up(), AudioListener::volume());
  } else {
    AudioDevice::SetListener({}, Vector3::forward(), Vector3::up(), AudioListener::volume());
  }

  AudioDevice::BeginUpdates();
  // A copy: stopping a source takes it out of the list.
  std::vector<AudioSource*> playing = audio_detail::Playing();
  for (AudioSource* s : playing) {
    // The list is shared by all worlds; each system handles its own sources.
    if (&s->gameObject().world() != &world_) continue;
    if (!s->isPlaying()) {
      s->Stop();
      continue;
    }
    if (s->voice_ < 0) {
      s->voice_ = AudioDevice::Acquire(*s, false);
      if (s->voice_ >= 0) AudioDevice::Start(std::span<AudioSource* const>(&s, 1));
      continue;
    }
    AudioDevice::SetVoice(s->voice_, s->audibleGain(), s->pitch(), s->loop, s->spatial, s->transform().position());
  }
  AudioDevice::EndUpdates();
}

}  // namespace engine
