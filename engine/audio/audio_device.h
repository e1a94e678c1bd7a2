// The output device: OpenAL Soft, or the null device when none opens.
//
// The engine keeps each source's clock itself (see AudioSource), so the null
// device behaves exactly like a real one: a source plays for its clip's length,
// then stops. A source holds one of the device's voices only while it plays;
// past the device's limit the voice of the oldest non-looping source is taken
// (that source stops). When every voice loops, the new source plays unheard and
// gets a voice as soon as one frees.
//
// Only this module converts to OpenAL's frame: the engine is left-handed with z
// forward, OpenAL right-handed with -z forward, so z changes sign.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/math.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioDevice {
 public:
  static constexpr int kDefaultVoices = 128;

  /// Opens the default output device. When none opens, says once that the game
  /// runs silent, uses the null device and returns false.
  static bool Open();
  /// Uses the null device with that many voices (tests, --headless); `reason`,
  /// when given, is said once as why the game runs silent.
  static void OpenNull(int maxVoices = kDefaultVoices, const std::string& reason = {});
  /// Stops every voice and closes the device; playing sources go on unheard.
  static void Close();

  /// True while an OpenAL device is open.
  static bool isReal();
  static std::string deviceName();
  static int maxVoices();
  static int voicesInUse();
  /// Whether the device itself still plays the source's voice (OpenAL's own state;
  /// the null device answers by the source's clock). For tests of a real device.
  static bool VoicePlaying(const AudioSource& source);
  /// The frame the device plays of the source's clip (OpenAL's own offset; the null device
  /// answers by the source's clock); -1 without a voice. For tests of a real device.
  static int64_t VoiceFrame(const AudioSource& source);

 private:
  friend class AudioSource;
  friend class AudioSystem;
  friend void ReleaseClipBuffer(const AudioClip&, uint32_t, uint64_t);

  static void EnsureOpen();
  /// A voice for the source, taking the oldest non-looping one when `steal`; -1 when none.
  static int Acquire(AudioSource& owner, bool steal);
  static void Release(int voice);
  /// Starts the voices at once (sample-aligned), each with its source's clip, loop flag and offset in seconds.
  static void Start(std::span<AudioSource* const> sources);
  static void SetVoice(int voice, float gain, float pitch, bool loop, bool spatial, Vector3 position);
  static void SetListener(Vector3 position, Vector3 forward, Vector3 up, float gain);
  /// Groups the updates of one frame so the device applies them together.
  static void BeginUpdates();
  static void EndUpdates();
};

}  // namespace engine
