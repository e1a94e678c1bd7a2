/*
 * Lends a limited pool of voices to audio sources and passes their settings to OpenAL, or keeps
 * the same books without sound when the null device is in use. Acquire gives a source a voice
 * index, Start loads its clip and plays it, SetVoice passes on later changes, and Release returns
 * the index to the pool. Everything works on the one State behind S(). Its epoch rises whenever a
 * device is opened or closed, which makes buffers cached in clips stale without having to visit
 * the clips.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct Voice {
  ALuint id = 0;
  AudioSource* owner = nullptr;
  // What the device was last told, so an unchanged source costs no calls.
  float gain = -1, pitch = -1;
  // Later values are only 0 or 1, so -1 makes the first SetVoice send both flags.
  int loop = -1, spatial = -1;
  Vector3 position{1e30f, 1e30f, 1e30f};
};

struct State {
  bool opened = false;
  bool real = false;
  bool saidSilent = false;
  int maxVoices = AudioDevice::kDefaultVoices;
  // Starts at 1 so that a new clip, whose epoch is 0, never seems to have a buffer here.
  uint64_t epoch = 1;
  std::string name = "null";
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALDEFERUPDATESSOFT defer = nullptr;
  LPALPROCESSUPDATESSOFT process = nullptr;
  // Grows on demand up to maxVoices and shrinks only in Close, so an index held by a source stays
  // valid until then.
  std::vector<Voice> voices;
  std::vector<int> freeVoices;
  // Buffers uploaded to the open device, kept so Close can delete those whose clips are still
  // alive.
  std::vector<ALuint> buffers;
};

// Kept for the whole run: clips held by static data are freed after main returns.
State& S() {
  static State* state = new State();
  return *state;
}

void SaySilent(const std::string& reason) {
  // The flag outlives Close, so later reopenings do not repeat the message.
  State& s = S();
  if (s.saidSilent) return;
  s.saidSilent = true;
  Log::Info("No sound: " + reason + "; the game runs silent.");
}

// buffer and epoch are the clip's own cache fields. They are written only once the upload has
// succeeded, so after a failure, which returns 0, the next call tries again.
ALuint BufferFor(const AudioClip& clip, uint32_t& buffer, uint64_t& epoch) {
  State& s = S();
  if (epoch == s.epoch && buffer) return buffer;
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(id, format, clip.data().data(), static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)),
               clip.frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  s.buffers.push_back(id);
  buffer = id;
  epoch = s.epoch;
  return id;
}

Vector3 ToAl(Vector3 v) { return {v.x, v.y, -v.z}; }

}  // namespace

void ReleaseClipBuffer(const AudioClip&, uint32_t buffer, uint64_t epoch) {
  State& s = S();
  // On an epoch mismatch Close has already deleted the buffer, and the same number may now name
  // another clip's buffer on the new device.
  if (!s.real || epoch != s.epoch) return;
  ALuint id = buffer;
  alDeleteBuffers(1, &id);
  std::erase(s.buffers, id);
}

// --- opening and closing -------------------------------------------------------

void AudioDevice::EnsureOpen() {
  if (!S().opened) OpenNull(kDefaultVoices);
}

bool AudioDevice::Open() {
  // Also detaches sources from the previous device, so the voice pool starts out empty.
  Close();
  State& s = S();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    OpenNull(kDefaultVoices, "no sound device opened");
    return false;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    OpenNull(kDefaultVoices, "the sound device gave no context");
    return false;
  }
  s.opened = true;
  s.real = true;
  s.device = device;
  s.context = context;
  ++s.epoch;
  ALCint mono = 0;
  alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
  // A device reporting 0 mono sources gets 128 voices, one reporting 1000 gets 256. Acquire may
  // lower the limit later.
  s.maxVoices = std::clamp(mono > 0 ? mono : kDefaultVoices, 1, 2 * kDefaultVoices);
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  s.name = name ? name : "OpenAL";
  // The engine applies the roll-off itself; OpenAL only places the sound.
  alDistanceModel(AL_NONE);
  // Without the extension both pointers stay null, and BeginUpdates and EndUpdates do nothing.
  if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
    s.defer = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
    s.process = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
  }
  // Clears an error left by the setup, so a later check does not blame it on its own call.
  alGetError();
  Log::Info("Sound: " + s.name + ", " + std::to_string(s.maxVoices) + " voices.");
  return true;
}

void AudioDevice::OpenNull(int maxVoices, const std::string& reason) {
  Close();
  State& s = S();
  s.opened = true;
  s.real = false;
  s.maxVoices = std::max(1, maxVoices);
  s.name = "null";
  if (!reason.empty()) SaySilent(reason);
}

void AudioDevice::Close() {
  State& s = S();
  for (size_t i = 0; i < s.voices.size(); ++i)
    if (AudioSource* owner = s.voices[i].owner) owner->voice_ = -1;  // plays on unheard
  // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
  // first, and a context must not be current when it is destroyed.
  if (s.real) {
    for (Voice& v : s.voices) {
      alSourceStop(v.id);
      alDeleteSources(1, &v.id);
    }
    if (!s.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(s.buffers.size()), s.buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
  }
  s.voices.clear();
  s.freeVoices.clear();
  s.buffers.clear();
  s.device = nullptr;
  s.context = nullptr;
  s.defer = nullptr;
  s.process = nullptr;
  s.real = false;
  s.opened = false;
  ++s.epoch;
}

bool AudioDevice::isReal() { return S().real; }
std::string AudioDevice::deviceName() { return S().name; }
int AudioDevice::maxVoices() {
  EnsureOpen();
  return S().maxVoices;
}
int AudioDevice::voicesInUse() {
  const State& s = S();
  return static_cast<int>(s.voices.size() - s.freeVoices.size());
}

bool AudioDevice::VoicePlaying(const AudioSource& source) {
  State& s = S();
  if (source.voice_ < 0) return false;
  if (!s.real) return source.isPlaying();
  ALint state = 0;
  alGetSourcei(s.voices[static_cast<size_t>(source.voice_)].id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

int64_t AudioDevice::VoiceFrame(const AudioSource& source) {
  State& s = S();
  if (source.voice_ < 0 || !source.clip()) return -1;
  // Half a second into a 44100 Hz clip is frame 22050.
  if (!s.real) return static_cast<int64_t>(static_cast<double>(source.time()) * source.clip()->frequency());
  ALint frame = 0;
  alGetSourcei(s.voices[static_cast<size_t>(source.voice_)].id, AL_SAMPLE_OFFSET, &frame);
  return frame;
}

// --- voices --------------------------------------------------------------------

int AudioDevice::Acquire(AudioSource& owner, bool steal) {
  EnsureOpen();
  State& s = S();
  int index = -1;
  if (!s.freeVoices.empty()) {
    index = s.freeVoices.back();
    s.freeVoices.pop_back();
  } else if (static_cast<int>(s.voices.size()) < s.maxVoices) {
    Voice v;
    bool made = true;
    if (s.real) {
      alGetError();
      alGenSources(1, &v.id);
      if (alGetError() != AL_NO_ERROR) {
        made = false;
        // If the 65th source cannot be made, the limit becomes 64 and later calls do not try
        // again.
        s.maxVoices = static_cast<int>(s.voices.size());  // the device's real limit
      }
    }
    if (made) {
      s.voices.push_back(v);
      index = static_cast<int>(s.voices.size()) - 1;
    }
  }
  if (index < 0 && steal) {
    AudioSource* oldest = nullptr;
    for (size_t i = 0; i < s.voices.size(); ++i) {
      AudioSource* o = s.voices[i].owner;
      // Looping sources are passed over; among the rest the lowest play stamp loses.
      if (o && !o->loop && (!oldest || o->playStamp_ < oldest->playStamp_)) {
        oldest = o;
        index = static_cast<int>(i);
      }
    }
    if (oldest) {
      oldest->LoseVoice();  // releases the voice into the free list
      // The free list was empty on this path, so its only entry is the voice just given up. Taking
      // it off keeps it from being lent twice.
      s.freeVoices.pop_back();
    }
  }
  if (index < 0) return -1;
  Voice& v = s.voices[static_cast<size_t>(index)];
  // Keeps the OpenAL id but forgets the last owner's settings, so the next SetVoice sends them
  // afresh.
  v = Voice{v.id, &owner};
  return index;
}

void AudioDevice::Release(int voice) {
  State& s = S();
  if (voice < 0 || static_cast<size_t>(voice) >= s.voices.size()) return;
  Voice& v = s.voices[static_cast<size_t>(voice)];
  // A second release of the same voice stops here; otherwise its index would enter the free list
  // twice.
  if (!v.owner) return;
  if (s.real) {
    alSourceStop(v.id);
    // Detaches the clip's buffer, which OpenAL would otherwise refuse to delete.
    alSourcei(v.id, AL_BUFFER, 0);
  }
  v.owner = nullptr;
  s.freeVoices.push_back(voice);
}

// Prepares each voice first and plays them all in one call at the end, which is what keeps them
// aligned. Null sources and those without a voice are skipped.
void AudioDevice::Start(std::span<AudioSource* const> sources) {
  State& s = S();
  std::vector<ALuint> ids;
  for (AudioSource* src : sources) {
    if (!src || src->voice_ < 0) continue;
    Voice& v = s.voices[static_cast<size_t>(src->voice_)];
    SetVoice(src->voice_, src->audibleGain(), src->pitch(), src->loop, src->spatial, src->transform().position());
    if (!s.real) continue;
    const AudioClip& clip = *src->clip();
    ALuint buffer = BufferFor(clip, clip.buffer_, clip.deviceEpoch_);
    alSourcei(v.id, AL_BUFFER, static_cast<ALint>(buffer));
    double head = src->Playhead();
    // A looping source's playhead may exceed the clip: 7.5 s into a 2 s clip becomes 1.5 s. The
    // length test avoids a modulo by zero.
    if (src->loop && clip.length() > 0) head = std::fmod(head, static_cast<double>(clip.length()));
    alSourcef(v.id, AL_SEC_OFFSET, static_cast<ALfloat>(head));
    ids.push_back(v.id);
  }
  if (!ids.empty()) alSourcePlayv(static_cast<ALsizei>(ids.size()), ids.data());
}

void AudioDevice::SetVoice(int voice, float gain, float pitch, bool loop, bool spatial, Vector3 position) {
  State& s = S();
  Voice& v = s.voices[static_cast<size_t>(voice)];
  bool real = s.real;
  if (v.gain != gain) {
    v.gain = gain;
    if (real) alSourcef(v.id, AL_GAIN, gain);
  }
  if (v.pitch != pitch) {
    v.pitch = pitch;
    if (real) alSourcef(v.id, AL_PITCH, pitch);
  }
  if (v.loop != static_cast<int>(loop)) {
    v.loop = loop;
    if (real) alSourcei(v.id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  if (v.spatial != static_cast<int>(spatial)) {
    v.spatial = spatial;
    // Coordinates change meaning between world and listener space, so the position must be sent
    // again.
    v.position = Vector3{1e30f, 1e30f, 1e30f};
    if (real) alSourcei(v.id, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  }
  // A non-spatial voice sits at the listener's own origin, so it stays centred wherever the
  // listener moves.
  Vector3 p = spatial ? ToAl(position) : Vector3{0, 0, 0};
  if (!(v.position == p)) {
    v.position = p;
    if (real) alSource3f(v.id, AL_POSITION, p.x, p.y, p.z);
  }
}

void AudioDevice::SetListener(Vector3 position, Vector3 forward, Vector3 up, float gain) {
  State& s = S();
  if (!s.real) return;
  Vector3 p = ToAl(position), f = ToAl(forward), u = ToAl(up);
  // OpenAL takes the forward vector first, then up.
  ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, gain);
}

// Changes made from here are held back until EndUpdates, so the two calls must be paired.
void AudioDevice::BeginUpdates() {
  State& s = S();
  if (s.real && s.defer) s.defer();
}

void AudioDevice::EndUpdates() {
  State& s = S();
  if (s.real && s.process) s.process();
}

}  // namespace engine
