/*
 * Builds clips from samples in memory or from a WAV file's bytes, and writes samples back out as
 * WAV. LoadWav walks the bytes, decodes the samples and passes them to Create, so both ways in
 * meet the same checks on channels, rate and whole frames. A clip frees no device buffer itself:
 * its destructor hands the buffer and the epoch it was made under to the audio device code, which
 * decides whether it still exists.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>
#include <fstream>

#include "engine/core/json_strict.h"

namespace engine {

void ReleaseClipBuffer(const AudioClip& clip, uint32_t buffer, uint64_t epoch);  // audio_device.cpp

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels, std::vector<int16_t> samples) {
  // The channel count is tested first, so the modulo never divides by zero. Five samples in stereo
  // leave a remainder of 1 and give null; no samples at all pass as an empty clip.
  if ((channels != 1 && channels != 2) || frequency <= 0 || samples.size() % static_cast<size_t>(channels) != 0)
    return nullptr;
  // The constructor is private, which std::make_shared could not call.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->frequency_ = frequency;
  clip->channels_ = channels;
  clip->data_ = std::move(samples);
  return clip;
}

AudioClip::~AudioClip() {
  // A buffer of 0 means the clip was never uploaded.
  if (buffer_) ReleaseClipBuffer(*this, buffer_, deviceEpoch_);
}

namespace {
// Little-endian: bytes 44 AC 00 00 (hex) give 44100. The top byte is widened before its shift so
// that it cannot land in an int's sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
// Returns false so that a bool function can set the reason and leave in one statement.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}
}  // namespace

// RIFF chunks are walked one by one; anything but "fmt " and "data" is skipped.
std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string* error) {
  // Read as any outside file is: a regular file of bounded size, never a FIFO that would block.
  std::string bytes, unreadable;
  if (!json::ReadTextFile(file, MAX_FILE_BYTES, bytes, &unreadable)) {
    Fail(error, file.string() + ": " + unreadable);
    return nullptr;
  }
  auto bad = [&](const std::string& why) {
    Fail(error, file.string() + ": " + why);
    return nullptr;
  };
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t size = bytes.size();
  if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return bad("not a RIFF WAVE file");
  int channels = 0, frequency = 0, bits = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= size) {
    uint32_t length = U32(p + at + 4);
    size_t body = at + 8;
    // body is at most size here, so the subtraction cannot wrap, while adding a huge length to
    // body might on a 32-bit size_t.
    if (length > size - body) return bad("a chunk runs past the end of the file");
    if (std::memcmp(p + at, "fmt ", 4) == 0) {
      if (length < 16) return bad("the format chunk is too short");
      if (U16(p + body) != 1) return bad("only PCM WAV files are read");
      channels = U16(p + body + 2);
      frequency = static_cast<int>(U32(p + body + 4));
      bits = U16(p + body + 14);
      if (bits != 16) return bad("only 16-bit samples are read");
      if (channels != 1 && channels != 2) return bad("only mono and stereo files are read");
      if (frequency <= 0 || frequency > 384000) return bad("the sample rate is out of range");
      haveFormat = true;
    } else if (std::memcmp(p + at, "data", 4) == 0) {
      // The sample count below is divided by channels, which stays 0 until a format chunk is read.
      if (!haveFormat) return bad("the data chunk comes before the format chunk");
      size_t count = length / 2;
      // Drops a trailing partial frame so Create accepts the rest: 10 bytes of stereo are 5
      // samples, of which 4 are kept.
      count -= count % static_cast<size_t>(channels);
      std::vector<int16_t> samples(count);
      for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(U16(p + body + 2 * i));
      return Create(file.stem().string(), frequency, channels, std::move(samples));
    }
    // Chunks are padded to an even size: a length of 5 moves on by 6.
    at = body + length + (length & 1);
  }
  return bad(haveFormat ? "no data chunk" : "no format chunk");
}

bool WriteWav(const std::filesystem::path& file, int frequency, int channels, const std::vector<int16_t>& samples,
              std::string* error) {
  if ((channels != 1 && channels != 2) || frequency <= 0) return Fail(error, file.string() + ": bad format");
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out its own 8 leading bytes, hence 44 - 8 = 36 plus the samples.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, static_cast<uint16_t>(channels));
  Put32(s, static_cast<uint32_t>(frequency));
  Put32(s, static_cast<uint32_t>(frequency * channels * 2));
  Put16(s, static_cast<uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
  // The bytes go to a neighbouring file that then replaces the target, so a write that reports
  // failure leaves the old file as it was. The inner block closes the stream before the rename.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    if (!out) return Fail(error, file.string() + ": cannot be written");
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) return Fail(error, file.string() + ": cannot be written (" + ec.message() + ")");
  return true;
}

}  // namespace engine
