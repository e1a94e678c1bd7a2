// Sound clips: 16-bit PCM samples, mono or interleaved stereo, from a WAV file
// or from samples made in memory. A clip is a shared data asset; the device
// keeps one buffer per clip while the clip lives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// A clip of `samples` (interleaved when stereo); null when the channel count
  /// is not 1 or 2, the rate is not positive or the samples do not fill whole frames.
  static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels, std::vector<int16_t> samples);
  /// Reads a 16-bit PCM WAV file (mono or stereo). Null, with the reason in *error,
  /// when the file is missing or is not such a file; the clip is named after the file's stem.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string* error = nullptr);
  /// The longest music stem is a few megabytes; a sound file near this is not one of the game's.
  static constexpr size_t MAX_FILE_BYTES = 256u << 20;

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  /// Frames (samples per channel).
  int64_t frames() const { return static_cast<int64_t>(data_.size()) / channels_; }
  /// Seconds at pitch 1.
  float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
  const std::vector<int16_t>& data() const { return data_; }

 private:
  AudioClip() = default;
  friend class AudioDevice;
  std::string name_;
  int frequency_ = 44100;
  int channels_ = 1;
  std::vector<int16_t> data_;
  // The device's buffer for this clip, valid while deviceEpoch_ matches the open device.
  mutable uint32_t buffer_ = 0;
  mutable uint64_t deviceEpoch_ = 0;
};

/// Writes 16-bit PCM samples (interleaved when stereo) as a WAV file; false with the reason in *error.
bool WriteWav(const std::filesystem::path& file, int frequency, int channels, const std::vector<int16_t>& samples,
              std::string* error = nullptr);

}  // namespace engine
