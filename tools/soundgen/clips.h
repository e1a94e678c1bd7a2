// Every sound file of the game: its name, declared length, whether it loops,
// its format, the level it is made at and the loudness floor it is held to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {

struct Rendered {
  synth::Signal left, right;  // right stays empty for mono
};

struct ClipSpec {
  std::string name;
  double seconds = 1;
  bool loop = false;
  int rate = 44100;
  int channels = 1;
  /// The peak the clip is scaled to, dBFS.
  double peakDb = -3;
  /// The RMS the clip must reach, dBFS: a clip below it is too quiet or silent.
  double rmsFloorDb = -30;
  std::function<void(const ClipSpec&, Rendered&)> render;

  size_t frames() const { return static_cast<size_t>(std::llround(seconds * rate)); }
};

/// The game's clips in a fixed order: sounds, interface, weapons and effects, music.
std::vector<ClipSpec> AllClips();
/// The effects' and the interface's clips (clips.cpp), and the music stems (music.cpp).
void AddEffectClips(std::vector<ClipSpec>& out);
void AddMusicClips(std::vector<ClipSpec>& out);

}  // namespace soundgen
