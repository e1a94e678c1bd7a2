/*
 * Measures 16-bit clips and judges them against their declarations. Analyse reduces the
 * interleaved samples to one Metrics: the worst channel decides peak, offset, seam and edge, while
 * RMS is taken over the channels together. ReportLine and Check work from those numbers and never
 * look at the samples, so Analyse has to run first. Check gathers its faults instead of stopping
 * at the first.
 */
#include "tools/soundgen/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {

namespace {
// Silence gives -200 instead of the minus infinity of log10(0). Half of full scale gives about
// -6.02.
double Db(double v) { return v > 0 ? 20 * std::log10(v) : -200; }
constexpr double kPeakLimitDb = -1.0;
constexpr double kDcLimit = 0.005;
constexpr double kSeamLimit = 4.0;
// About 0.002 of full scale, or 65 steps of a 16-bit sample.
constexpr double kEdgeLimitDb = -54.0;
}  // namespace

Metrics Analyse(const std::vector<int16_t>& samples, int channels, int rate) {
  Metrics m;
  // Treats a channel count below 1 as mono, so the division is defined. Samples left over from an
  // incomplete last frame are ignored.
  size_t ch = static_cast<size_t>(std::max(channels, 1));
  size_t n = samples.size() / ch;
  m.frames = static_cast<int64_t>(n);
  m.seconds = static_cast<double>(n) / rate;
  // An empty clip keeps the -200 dB defaults, so it passes the peak test but falls below the RMS
  // floor.
  if (n == 0) return m;
  double peak = 0, sum2 = 0, edge = 0;
  double worstDc = 0, worstSeam = 0;
  for (size_t c = 0; c < ch; ++c) {
    auto at = [&](size_t i) { return samples[i * ch + c] / 32768.0; };
    double sum = 0, step2 = 0;
    for (size_t i = 0; i < n; ++i) {
      double v = at(i);
      peak = std::max(peak, std::fabs(v));
      sum += v;
      sum2 += v * v;
      if (i + 1 < n) step2 += (at(i + 1) - v) * (at(i + 1) - v);
    }
    double dc = sum / static_cast<double>(n);
    // Compares sizes but keeps the sign, so the report shows which way the clip leans.
    if (std::fabs(dc) > std::fabs(worstDc)) worstDc = dc;
    double rmsStep = n > 1 ? std::sqrt(step2 / static_cast<double>(n - 1)) : 0;
    double jump = std::fabs(at(0) - at(n - 1));
    // A jump of 0.02 against an RMS step of 0.01 gives 2, within the limit of 4. The 1e-6 floor
    // avoids dividing by zero on a constant channel.
    worstSeam = std::max(worstSeam, jump / std::max(rmsStep, 1e-6));
    edge = std::max({edge, std::fabs(at(0)), std::fabs(at(n - 1))});
  }
  m.peakDb = Db(peak);
  m.rmsDb = Db(std::sqrt(sum2 / static_cast<double>(n * ch)));
  m.dc = worstDc;
  m.seamRatio = worstSeam;
  m.edgeDb = Db(edge);
  return m;
}

std::string ReportLine(const ClipSpec& spec, const Metrics& m) {
  char line[256];
  char tail[64];
  if (spec.loop) std::snprintf(tail, sizeof tail, "loop seam %.2fx", m.seamRatio);
  else std::snprintf(tail, sizeof tail, "edges %6.1f dBFS", m.edgeDb);
  std::snprintf(line, sizeof line, "%-20s %7.3f s  peak %6.2f dBFS  rms %6.2f dBFS  dc %+.4f%%  %s", spec.name.c_str(),
                m.seconds, m.peakDb, m.rmsDb, m.dc * 100, tail);
  return line;
}

std::vector<std::string> Check(const ClipSpec& spec, int channels, int rate, const Metrics& m) {
  std::vector<std::string> faults;
  auto fail = [&](const std::string& why) { faults.push_back(spec.name + ": " + why); };
  char buf[160];
  if (channels != spec.channels) fail("has " + std::to_string(channels) + " channels, " + std::to_string(spec.channels) + " declared");
  if (rate != spec.rate) fail("runs at " + std::to_string(rate) + " Hz, " + std::to_string(spec.rate) + " declared");
  if (m.frames != static_cast<int64_t>(spec.frames())) {
    std::snprintf(buf, sizeof buf, "lasts %lld frames (%.3f s), %zu (%.3f s) declared", static_cast<long long>(m.frames),
                  m.seconds, spec.frames(), spec.seconds);
    fail(buf);
  }
  // The negated test also fails a peak exactly at the limit, and a NaN.
  if (!(m.peakDb < kPeakLimitDb)) {
    std::snprintf(buf, sizeof buf, "peaks at %.2f dBFS, must stay below %.1f", m.peakDb, kPeakLimitDb);
    fail(buf);
  }
  if (m.rmsDb < spec.rmsFloorDb) {
    std::snprintf(buf, sizeof buf, "RMS %.2f dBFS is below its floor of %.1f", m.rmsDb, spec.rmsFloorDb);
    fail(buf);
  }
  if (std::fabs(m.dc) > kDcLimit) {
    std::snprintf(buf, sizeof buf, "DC offset %+.3f%% is above %.1f%%", m.dc * 100, kDcLimit * 100);
    fail(buf);
  }
  if (spec.loop && m.seamRatio > kSeamLimit) {
    std::snprintf(buf, sizeof buf, "jumps %.1fx its typical step at the loop seam (at most %.0fx)", m.seamRatio, kSeamLimit);
    fail(buf);
  }
  if (!spec.loop && m.edgeDb > kEdgeLimitDb) {
    std::snprintf(buf, sizeof buf, "starts or ends at %.1f dBFS, a click (at most %.0f)", m.edgeDb, kEdgeLimitDb);
    fail(buf);
  }
  return faults;
}

}  // namespace soundgen
