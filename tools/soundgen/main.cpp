// soundgen: makes the game's sound files, and checks them.
//
//   soundgen --out DIR [--report] [--only NAME]   write every clip (or one) as DIR/NAME.wav
//   soundgen --check DIR [--report]               hold the files in DIR to their declarations
//
// The report gives each clip's length, peak and RMS (dBFS), DC offset and, for
// loops, the jump at the seam (for one-shots, the level of the first and last sample).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "tools/soundgen/analysis.h"
#include "tools/soundgen/clips.h"

namespace {

using namespace soundgen;

std::vector<int16_t> ToPcm(const Rendered& r, int channels, size_t frames) {
  std::vector<int16_t> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      const synth::Signal& s = c == 0 ? r.left : r.right;
      float v = i < s.size() ? s[i] : 0.0f;
      double scaled = std::nearbyint(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
      out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<int16_t>(scaled);
    }
  return out;
}

/// Renders a clip to its declared length and level: loops lose their mean, one-shots
/// lose anything below 20 Hz and start and end at 0.
std::vector<int16_t> Make(const ClipSpec& spec) {
  Rendered r;
  spec.render(spec, r);
  size_t frames = spec.frames();
  r.left.resize(frames, 0.0f);
  if (spec.channels == 2) r.right.resize(frames, 0.0f);
  for (synth::Signal* s : {&r.left, &r.right}) {
    if (s->empty()) continue;
    if (spec.loop) {
      synth::RemoveDc(*s);
    } else {
      synth::Biquad hp(synth::Biquad::Kind::HighPass, 20, 0.7, spec.rate);
      for (float& v : *s) v = hp(v);
      synth::Fade(*s, spec.rate, 0.0005, 0.012);
    }
  }
  if (spec.channels == 2) synth::Normalise(r.left, r.right, spec.peakDb);
  else synth::Normalise(r.left, spec.peakDb);
  return ToPcm(r, spec.channels, frames);
}

int Usage() {
  std::fprintf(stderr,
               "usage: soundgen --out DIR [--report] [--only NAME]\n"
               "       soundgen --check DIR [--report]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, check, only;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--check" && i + 1 < argc) check = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else if (a == "--report") report = true;
    else return Usage();
  }
  if (out.empty() == check.empty()) return Usage();

  std::vector<ClipSpec> clips = AllClips();
  if (!only.empty()) {
    std::erase_if(clips, [&](const ClipSpec& c) { return c.name != only; });
    if (clips.empty()) {
      std::fprintf(stderr, "soundgen: no clip named %s\n", only.c_str());
      return 2;
    }
  }

  if (!out.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (const ClipSpec& spec : clips) {
      std::vector<int16_t> pcm = Make(spec);
      std::string error;
      if (!engine::WriteWav(std::filesystem::path(out) / (spec.name + ".wav"), spec.rate, spec.channels, pcm, &error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
      }
      if (report) std::printf("%s\n", ReportLine(spec, Analyse(pcm, spec.channels, spec.rate)).c_str());
    }
    return 0;
  }

  int failures = 0;
  for (const ClipSpec& spec : clips) {
    std::string error;
    auto clip = engine::AudioClip::LoadWav(std::filesystem::path(check) / (spec.name + ".wav"), &error);
    if (!clip) {
      std::printf("FAIL %s\n", error.c_str());
      ++failures;
      continue;
    }
    Metrics m = Analyse(clip->data(), clip->channels(), clip->frequency());
    if (report) std::printf("%s\n", ReportLine(spec, m).c_str());
    for (const std::string& fault : Check(spec, clip->channels(), clip->frequency(), m)) {
      std::printf("FAIL %s\n", fault.c_str());
      ++failures;
    }
  }
  std::printf("%zu clips checked, %d faults\n", clips.size(), failures);
  return failures == 0 ? 0 : 1;
}
