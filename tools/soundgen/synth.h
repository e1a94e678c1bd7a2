// A small synthesiser for the game's sounds and music: oscillators, noise,
// envelopes, filters, FM, a delay and a reverb, and a sequencer of notes.
// Everything is deterministic (seeded noise), so a build makes the same files.
//
// Loops: a loop must join its end to its start without a jump. Oscillators of
// a loop run at whole cycles per loop (LoopHz); effects with memory (filters,
// delays, reverb) run over the loop twice and keep the second pass (Looped), so
// the start carries the tail of the end exactly as a repeat would.
#pragma once

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <vector>

namespace synth {

using Signal = std::vector<float>;
constexpr double kPi = 3.14159265358979323846;

inline float F(double v) { return static_cast<float>(v); }
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline float DbToGain(double db) { return F(std::pow(10.0, db / 20.0)); }
/// The nearest frequency with a whole number of cycles in `seconds` (at least one).
inline double LoopHz(double hz, double seconds) { return std::max(1.0, std::round(hz * seconds)) / seconds; }

/// Seeded white noise in [-1, 1] (xorshift32).
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed = 1) : state(seed ? seed : 1) {}
  float operator()() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return F(static_cast<double>(state) / 2147483647.5 - 1.0);
  }
  /// Uniform in [lo, hi].
  double Range(double lo, double hi) { return lo + (hi - lo) * 0.5 * (static_cast<double>((*this)()) + 1.0); }
};

/// A phase accumulator with band-limited (polyBLEP) saw and square.
struct Osc {
  double phase = 0;  // in cycles, [0, 1)
  float Sine(double hz, double rate) { return F(std::sin(2 * kPi * Step(hz, rate))); }
  float Saw(double hz, double rate);
  float Square(double hz, double rate, double width = 0.5);
  float Triangle(double hz, double rate) {
    double p = Step(hz, rate);
    return F(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
  }

 private:
  /// Returns the phase before the step, then advances.
  double Step(double hz, double rate) {
    double p = phase;
    phase += hz / rate;
    phase -= std::floor(phase);
    return p;
  }
};

/// A fresh signal of `seconds` filled sample by sample from f(t), t in seconds.
template <class Fn>
Signal Render(double seconds, double rate, Fn f) {
  Signal s(static_cast<size_t>(std::max(0.0, seconds) * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / rate);
  return s;
}

/// Exponential decay to -60 dB over `seconds` after a linear attack.
inline float Perc(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return F(t / attack);
  return F(std::exp(-6.9077552789821 * (t - attack) / decay));
}
/// Attack, decay to sustain, release after `length`; 0 before 0.
float Adsr(double t, double length, double attack, double decay, double sustain, double release);
/// A short raised-cosine ramp in at the start and out at the end of a finite sound, so it starts and ends at 0.
void Fade(Signal& s, double rate, double in, double out);

/// RBJ biquad: low-pass, high-pass, band-pass (constant peak), peaking.
struct Biquad {
  enum class Kind { LowPass, HighPass, BandPass, Peak };
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  Biquad() = default;
  Biquad(Kind kind, double hz, double q, double rate, double gainDb = 0) { Set(kind, hz, q, rate, gainDb); }
  void Set(Kind kind, double hz, double q, double rate, double gainDb = 0);
  float operator()(float x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return F(y);
  }
};

/// Chamberlin-style state-variable filter (TPT form), cheap to sweep every sample.
struct Svf {
  double ic1 = 0, ic2 = 0;
  struct Out {
    float low, band, high;
  };
  Out operator()(float x, double hz, double q, double rate);
};

/// A one-pole smoother / low-pass.
struct OnePole {
  double z = 0;
  float Low(float x, double hz, double rate) {
    double a = 1 - std::exp(-2 * kPi * hz / rate);
    z += a * (x - z);
    return F(z);
  }
  float High(float x, double hz, double rate) { return x - Low(x, hz, rate); }
};

/// Two-operator FM: a sine carrier whose phase a sine modulator at `ratio` drives with `index`.
struct Fm {
  double carrier = 0, modulator = 0;
  float operator()(double hz, double ratio, double index, double rate) {
    double m = std::sin(2 * kPi * modulator);
    double y = std::sin(2 * kPi * carrier + index * m);
    carrier += hz / rate;
    carrier -= std::floor(carrier);
    modulator += hz * ratio / rate;
    modulator -= std::floor(modulator);
    return F(y);
  }
};

/// A feedback delay line.
struct Delay {
  std::vector<float> line;
  size_t at = 0;
  explicit Delay(size_t samples) : line(std::max<size_t>(samples, 1), 0.0f) {}
  float operator()(float x, float feedback) {
    float y = line[at];
    line[at] = x + y * feedback;
    at = (at + 1) % line.size();
    return y;
  }
};

/// A small stereo room: parallel damped combs into series all-passes per channel.
class Reverb {
 public:
  Reverb(double rate, double size, double damping);
  /// Adds the wet signal of the mono input `in` to left and right.
  void Process(const Signal& in, Signal& left, Signal& right, float wet);

 private:
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t at = 0;
  };
  std::vector<Comb> combs_[2];
  std::vector<AllPass> allpasses_[2];
  float feedback_, damping_;
};

/// Runs `chain` over the loop played twice and keeps the second pass: the start then
/// carries the end's tail, as a repeat would.
Signal Looped(const Signal& loop, const std::function<void(Signal&)>& chain);
/// The same for a stereo pair processed together.
void LoopedStereo(Signal& left, Signal& right, const std::function<void(Signal&, Signal&)>& chain);

/// Adds `voice` into `out` from `start`, wrapping past the end when `wrap` (loops), else cut.
void Mix(Signal& out, const Signal& voice, int64_t start, float gain, bool wrap);
/// Scales so the peak sits at `peakDb` dBFS; a silent signal stays silent.
void Normalise(Signal& s, double peakDb);
void Normalise(Signal& left, Signal& right, double peakDb);
/// Takes out the mean (a loop stays a loop: the same offset leaves every sample).
void RemoveDc(Signal& s);

/// One note of a sequence: start and length in beats, MIDI pitch, velocity 0..1, pan -1..1.
struct Note {
  double beat, length, pitch;
  float velocity = 1.0f;
  float pan = 0.0f;
};
/// Renders one note into a fresh signal (it may ring past the note's length).
using Instrument = std::function<Signal(double hz, double seconds, float velocity, double rate)>;
/// Renders the notes at `bpm` into a stereo pair of `beats` beats; tails past the end wrap
/// to the start, so the sequence loops.
void Sequence(const std::vector<Note>& notes, double bpm, double beats, double rate, const Instrument& instrument,
              Signal& left, Signal& right, float gain);

}  // namespace synth
