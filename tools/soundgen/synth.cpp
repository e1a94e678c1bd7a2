/*
 * Turns lists of notes into stereo loops and shapes the result. Sequence asks an instrument for
 * each voice, then Mix adds it at its start sample and folds any tail back to the beginning.
 * Oscillators, filters and the reverb carry state from sample to sample, so independent signals
 * need separate objects and samples must be fed in order. Level changes such as Normalise read the
 * whole signal first, so they belong after the effects.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>

namespace synth {

namespace {
// The polyBLEP residual that takes the alias out of a jump at phase 0.
double Blep(double t, double dt) {
  // Just after the jump the value rises from -1 to 0, and just before it from 0 to 1. Saw
  // subtracts it, so both sides meet at 0: at phase 0, -1 + 1 = 0. The two ranges stay apart only
  // while dt is below one half.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
}  // namespace

float Osc::Saw(double hz, double rate) {
  double dt = hz / rate;
  double p = Step(hz, rate);
  return F(2 * p - 1 - Blep(p, dt));
}

float Osc::Square(double hz, double rate, double width) {
  double dt = hz / rate;
  double p = Step(hz, rate);
  double y = p < width ? 1 : -1;
  // The rising edge at phase 0 and the falling edge at `width` are smoothed separately. For the
  // second, the phase is shifted so that the edge lies at 0 and wrapped back into [0, 1).
  y += Blep(p, dt);
  double q = p - width;
  q -= std::floor(q);
  y -= Blep(q, dt);
  return F(y);
}

float Adsr(double t, double length, double attack, double decay, double sustain, double release) {
  if (t < 0) return 0;
  // The strict comparisons also keep an attack or decay of 0 from dividing by zero, as that branch
  // is then never taken.
  auto level = [&](double u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < length) return F(level(t));
  double r = t - length;
  if (r >= release) return 0;
  // The release starts from the level reached at `length`, not from the sustain. A note of 0.9 s
  // with a 1.8 s attack fades from 0.5, without a jump.
  return F(level(length) * (1 - r / release));
}

void Fade(Signal& s, double rate, double in, double out) {
  size_t n = s.size();
  // Ramps are limited to the signal's length; on a very short sound they overlap and both apply. A
  // ramp of zero samples skips its loop, so nothing is divided by zero.
  size_t a = std::min(n, static_cast<size_t>(in * rate));
  size_t b = std::min(n, static_cast<size_t>(out * rate));
  for (size_t i = 0; i < a; ++i) s[i] *= F(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(a)));
  for (size_t i = 0; i < b; ++i)
    s[n - 1 - i] *= F(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(b)));
}

void Biquad::Set(Kind kind, double hz, double q, double rate, double gainDb) {
  // Keeps the frequency below half the rate, where the formulas stop working. `q` must be above 0.
  hz = std::clamp(hz, 10.0, rate * 0.45);
  double w = 2 * kPi * hz / rate;
  double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  double a0 = 1;
  switch (kind) {
    case Kind::LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Kind::HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Kind::BandPass:
      b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Kind::Peak: {
      // Divided by 40, not 20, because A acts in both numerator and denominator and the gain at
      // the centre is A squared. At 0 dB, A is 1 and the signal passes unchanged.
      double A = std::pow(10.0, gainDb / 40);
      b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
      break;
    }
  }
  // The call operator assumes a0 is 1, so all the others are divided by it. The sample history is
  // left alone, so a filter can be retuned while running.
  b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
}

Svf::Out Svf::operator()(float x, double hz, double q, double rate) {
  // Coefficients are worked out on each call, so the cutoff may move with every sample. The
  // tangent grows without bound at half the rate, hence the clamp.
  double g = std::tan(kPi * std::clamp(hz, 10.0, rate * 0.45) / rate);
  double k = 1 / q;
  double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
  double v3 = x - ic2;
  double v1 = a1 * ic1 + a2 * v3;
  double v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2 * v1 - ic1;
  ic2 = 2 * v2 - ic2;
  return {F(v2), F(v1), F(x - k * v1 - v2)};
}

Reverb::Reverb(double rate, double size, double damping) {
  // Freeverb's tunings at 44.1 kHz, scaled to the rate; the right channel is spread a little.
  static const int kComb[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int kAllPass[] = {556, 441, 341, 225};
  double scale = rate / 44100.0;
  for (int ch = 0; ch < 2; ++ch) {
    // At 32 kHz the first comb is 809 samples on the left and 826 on the right; the difference
    // decorrelates the sides. The rate must leave each line at least one sample, as Process takes
    // its index modulo the length.
    for (int c : kComb) combs_[ch].push_back(Comb{std::vector<float>(static_cast<size_t>((c + 23 * ch) * scale), 0.0f)});
    for (int a : kAllPass)
      allpasses_[ch].push_back(AllPass{std::vector<float>(static_cast<size_t>((a + 23 * ch) * scale), 0.0f)});
  }
  // A size of 0.85 gives 0.938, and 1 gives 0.98. The feedback must stay below 1 for the tail to
  // die out.
  feedback_ = F(0.7 + 0.28 * size);
  damping_ = F(damping);
}

void Reverb::Process(const Signal& in, Signal& left, Signal& right, float wet) {
  Signal* outs[2] = {&left, &right};
  for (size_t i = 0; i < in.size(); ++i) {
    float x = in[i] * 0.015f;
    for (int ch = 0; ch < 2; ++ch) {
      float acc = 0;
      for (Comb& c : combs_[ch]) {
        float y = c.line[c.at];
        // A low-pass inside the feedback loop: more damping keeps more of the old value, so high
        // tones fade sooner than low ones.
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.at] = x + c.store * feedback_;
        c.at = (c.at + 1) % c.line.size();
        acc += y;
      }
      for (AllPass& a : allpasses_[ch]) {
        float b = a.line[a.at];
        a.line[a.at] = acc + b * 0.5f;
        a.at = (a.at + 1) % a.line.size();
        acc = b - acc;
      }
      (*outs[ch])[i] += acc * wet;
    }
  }
}

Signal Looped(const Signal& loop, const std::function<void(Signal&)>& chain) {
  // The chain must keep the length, since everything after the first pass is returned.
  Signal twice(loop);
  twice.insert(twice.end(), loop.begin(), loop.end());
  chain(twice);
  return Signal(twice.begin() + static_cast<std::ptrdiff_t>(loop.size()), twice.end());
}

void LoopedStereo(Signal& left, Signal& right, const std::function<void(Signal&, Signal&)>& chain) {
  // The left side's length is used for both, so the two must be equally long.
  size_t n = left.size();
  Signal l2(left), r2(right);
  l2.insert(l2.end(), left.begin(), left.end());
  r2.insert(r2.end(), right.begin(), right.end());
  chain(l2, r2);
  left.assign(l2.begin() + static_cast<std::ptrdiff_t>(n), l2.end());
  right.assign(r2.begin() + static_cast<std::ptrdiff_t>(n), r2.end());
}

void Mix(Signal& out, const Signal& voice, int64_t start, float gain, bool wrap) {
  int64_t n = static_cast<int64_t>(out.size());
  if (n == 0) return;
  for (size_t i = 0; i < voice.size(); ++i) {
    int64_t at = start + static_cast<int64_t>(i);
    // The remainder of a negative number is negative, so n is added before the second one: -3 in a
    // loop of 10 becomes 7. A voice longer than the loop wraps repeatedly.
    if (wrap) at = ((at % n) + n) % n;
    else if (at < 0 || at >= n) continue;
    out[static_cast<size_t>(at)] += voice[i] * gain;
  }
}

namespace {
float Peak(const Signal& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}
}  // namespace

void Normalise(Signal& s, double peakDb) {
  float p = Peak(s);
  if (p <= 0) return;
  float g = DbToGain(peakDb) / p;
  for (float& v : s) v *= g;
}

void Normalise(Signal& left, Signal& right, double peakDb) {
  // One gain from the louder side serves both, which keeps the stereo balance.
  float p = std::max(Peak(left), Peak(right));
  if (p <= 0) return;
  float g = DbToGain(peakDb) / p;
  for (float& v : left) v *= g;
  for (float& v : right) v *= g;
}

void RemoveDc(Signal& s) {
  if (s.empty()) return;
  // Summed in double, as a float total would lose small samples in a long signal.
  double sum = 0;
  for (float v : s) sum += v;
  float mean = F(sum / static_cast<double>(s.size()));
  for (float& v : s) v -= mean;
}

void Sequence(const std::vector<Note>& notes, double bpm, double beats, double rate, const Instrument& instrument,
              Signal& left, Signal& right, float gain) {
  double beat = 60.0 / bpm;
  size_t n = static_cast<size_t>(std::llround(beats * beat * rate));
  // Buffers of the right size keep their content, so repeated calls layer parts; any other size is
  // cleared.
  if (left.size() != n) left.assign(n, 0.0f);
  if (right.size() != n) right.assign(n, 0.0f);
  for (const Note& note : notes) {
    Signal voice = instrument(MidiHz(note.pitch), note.length * beat, note.velocity, rate);
    int64_t start = std::llround(note.beat * beat * rate);
    // Equal-power pan.
    double angle = (static_cast<double>(note.pan) + 1) * kPi / 4;
    // At pan 0 the root of 2 brings both sides to a gain of 1; at -1 the left gets 1.414 and the
    // right 0.
    Mix(left, voice, start, gain * F(std::cos(angle) * std::sqrt(2.0)), true);
    Mix(right, voice, start, gain * F(std::sin(angle) * std::sqrt(2.0)), true);
  }
}

}  // namespace synth
