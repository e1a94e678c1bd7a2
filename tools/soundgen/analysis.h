// Measurements of a clip for the listening report and the clip check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/clips.h"

namespace soundgen {

struct Metrics {
  int64_t frames = 0;
  double seconds = 0;
  double peakDb = -200;  // dBFS
  double rmsDb = -200;   // dBFS
  double dc = 0;         // mean, full scale = 1
  /// Loops: the step from the last sample to the first, in units of the clip's RMS step
  /// between neighbouring samples (1 or so is seamless).
  double seamRatio = 0;
  /// One-shots: the larger of the first and the last sample, dBFS (a click when high).
  double edgeDb = -200;
};

Metrics Analyse(const std::vector<int16_t>& samples, int channels, int rate);
std::string ReportLine(const ClipSpec& spec, const Metrics& m);
/// The faults of a clip against its declaration; empty when it passes.
std::vector<std::string> Check(const ClipSpec& spec, int channels, int rate, const Metrics& m);

}  // namespace soundgen
