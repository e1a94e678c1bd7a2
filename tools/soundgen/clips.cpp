// The game's sounds, interface sounds, weapons and effects.
#include "tools/soundgen/clips.h"

#include <algorithm>

namespace soundgen {

using namespace synth;

namespace {

using B = Biquad::Kind;

// Silence of the full clip length, as a base to add notes to: Add does not lengthen its target.
Signal Blank(const ClipSpec& c) { return Signal(c.frames(), 0.0f); }

/// The clip's length filled sample by sample from f(t), t in seconds.
template <class Fn>
Signal Draw(const ClipSpec& c, Fn f) {
  // The resize fixes the length at frames(), whatever count Render arrives at, padding with
  // silence if needed.
  Signal s = Render(c.seconds, c.rate, f);
  s.resize(c.frames(), 0.0f);
  return s;
}

/// A clean tone with a soft attack and an exponential tail: the interface's bleeps.
Signal Bleep(const ClipSpec& c, double startHz, double endHz, double start, double attack, double decay, double harmonics = 0.25) {
  // The oscillators get a frequency and no time, so they carry their phase from sample to sample
  // and the pitch can glide without jumps. The lambda may hold them by reference because Draw has
  // finished with it before this function returns.
  Osc a, b;
  double rate = c.rate;
  return Draw(c, [&](double t) {
    double u = t - start;
    if (u < 0) return 0.0f;
    double k = std::min(1.0, u / std::max(decay, 1e-3));
    // Glides by equal ratios, reaching endHz when u equals decay and holding it there. From 600 to
    // 1200 Hz the halfway pitch is 849, not 900. Both frequencies must be above 0.
    double hz = startHz * std::pow(endHz / startHz, k);
    return Perc(u, attack, decay) * (a.Sine(hz, rate) + F(harmonics) * b.Sine(2 * hz, rate));
  });
}

/// An FM bell: inharmonic ratio, index falling with the tail.
Signal Bell(const ClipSpec& c, double hz, double start, double decay, double ratio = 1.4, double index = 2.0) {
  Fm fm;
  double rate = c.rate;
  return Draw(c, [&](double t) {
    double u = t - start;
    if (u < 0) return 0.0f;
    float env = Perc(u, 0.003, decay);
    // The envelope sets both loudness and modulation index, so the bell grows purer as it fades.
    return env * fm(hz, ratio, index * env, rate);
  });
}

// Mixes over the shorter of the two lengths, so the end of a longer source is dropped. Sums may
// pass 1.0, since the finished clip is scaled to its declared peak later.
void Add(Signal& to, const Signal& from, float gain = 1.0f) {
  for (size_t i = 0; i < to.size() && i < from.size(); ++i) to[i] += from[i] * gain;
}

/// A burst of noise through a low-pass that closes from `fromHz` to `toHz` as it decays.
Signal NoiseBurst(const ClipSpec& c, uint32_t seed, double attack, double decay, double fromHz, double toHz, double q = 0.7) {
  Noise noise(seed);
  Svf svf;
  double rate = c.rate;
  return Draw(c, [&](double t) {
    double k = std::min(1.0, t / std::max(decay, 1e-3));
    // The cutoff moves by equal ratios and stays at toHz once t passes decay. From 5000 to 250 Hz
    // it is about 1118 halfway.
    double hz = fromHz * std::pow(toHz / fromHz, k);
    return Perc(t, attack, decay) * svf(noise(), hz, q, rate).low;
  });
}

/// A falling sine: the body of a shot or an explosion.
Signal Thump(const ClipSpec& c, double fromHz, double toHz, double sweep, double decay, double start = 0) {
  Osc o;
  double rate = c.rate;
  return Draw(c, [&](double t) {
    double u = t - start;
    if (u < 0) return 0.0f;
    // After `sweep` seconds about 37% of the gap is left: from 95 to 55 Hz with a sweep of 0.03,
    // the pitch at 0.03 s is near 70 Hz. It nears toHz without crossing it.
    double hz = toHz + (fromHz - toHz) * std::exp(-u / sweep);
    return Perc(u, 0.002, decay) * o.Sine(hz, rate);
  });
}

void Mono(Rendered& r, Signal s) { r.left = std::move(s); }

// --- the sound manager's twelve sounds ------------------------------------------------

void Select(const ClipSpec& c, Rendered& r) { Mono(r, Bleep(c, 1320, 1500, 0, 0.003, 0.09)); }

void Pointer(const ClipSpec& c, Rendered& r) {
  Signal s = Bleep(c, 980, 620, 0, 0.003, 0.12);
  // An octave above the first bleep. Its shorter decay also makes it finish its glide sooner, at
  // 0.05 s against 0.12.
  Add(s, Bleep(c, 1960, 1240, 0, 0.002, 0.05), 0.2f);
  Mono(r, std::move(s));
}

void RallyPoint(const ClipSpec& c, Rendered& r) {
  Signal s = Bell(c, 880, 0, 0.3, 2.0, 1.2);
  // A fifth above the first note (1320 / 880 = 1.5), entering 60 ms later.
  Add(s, Bell(c, 1320, 0.06, 0.25, 2.0, 0.8), 0.6f);
  Mono(r, std::move(s));
}

void GroupSelection(const ClipSpec& c, Rendered& r) {
  Signal s = Blank(c);
  const double notes[] = {88, 91, 95};  // E6, G6, B6
  for (int i = 0; i < 3; ++i) Add(s, Bleep(c, MidiHz(notes[i]), MidiHz(notes[i]), 0.05 * i, 0.003, 0.08), 0.8f);
  Mono(r, std::move(s));
}

void Attack(const ClipSpec& c, Rendered& r) {
  Osc o;
  Svf svf;
  Noise n(7);
  double rate = c.rate;
  Mono(r, Draw(c, [&](double t) {
    // Rises one octave, from 200 to 400 Hz, in the first 0.12 s and then holds.
    double hz = 200 * std::pow(2.0, std::min(t, 0.12) / 0.12);
    float body = o.Saw(hz, rate) + 0.3f * n();
    // The cutoff falls in a straight line and is 600 Hz at the declared end of 0.3 s. It would
    // reach 0 at 0.4 s, so a longer clip needs another slope.
    return Perc(t, 0.004, 0.2) * svf(body, 2400 - 6000 * t, 1.2, rate).low;
  }));
}

void Error(const ClipSpec& c, Rendered& r) {
  Osc a, b;
  Biquad lp(B::LowPass, 1400, 0.7, c.rate);
  double rate = c.rate;
  Mono(r, Draw(c, [&](double t) {
    // Two short low buzzes.
    double u = t < 0.14 ? t : t - 0.16;
    // Between 0.14 and 0.16 s u is negative, which makes the gap between the buzzes. The filter
    // below still runs through it, so its ringing dies away naturally. The two squares, 12.4 Hz
    // apart, beat against each other.
    float env = u < 0 ? 0.0f : Adsr(u, 0.1, 0.004, 0.03, 0.7, 0.03);
    return lp(env * (a.Square(220, rate) + b.Square(207.6, rate)) * 0.5f);
  }));
}

void BeaconActivation(const ClipSpec& c, Rendered& r) {
  Osc o;
  Fm fm;
  double rate = c.rate;
  Mono(r, Draw(c, [&](double t) {
    // Climbs an octave and a half in 0.5 s, from 330 to about 933 Hz, then holds while the shimmer
    // takes over.
    double hz = 330 * std::pow(2.0, std::min(t / 0.5, 1.0) * 1.5);
    float sweep = Adsr(t, 0.55, 0.05, 0.2, 0.6, 0.3) * o.Sine(hz, rate);
    float shimmer = Perc(t - 0.45, 0.01, 0.4) * fm(MidiHz(93), 3.0, 1.5, rate);
    return 0.8f * sweep + 0.5f * shimmer;
  }));
}

void StartResearch(const ClipSpec& c, Rendered& r) {
  Signal s = Blank(c);
  const double notes[] = {76, 79, 83, 88};  // E5 G5 B5 E6
  // A ratio of 1 replaces Bell's inharmonic default, so the overtones are harmonic and the notes
  // sound in tune together. They start 80 ms apart, the last at 0.24 s, and ring over one another.
  for (int i = 0; i < 4; ++i) Add(s, Bell(c, MidiHz(notes[i]), 0.08 * i, 0.35, 1.0, 1.0), 0.6f);
  Mono(r, std::move(s));
}

void EnemyDetected(const ClipSpec& c, Rendered& r) {
  Osc o, p;
  Biquad lp(B::LowPass, 2200, 0.7, c.rate);
  double rate = c.rate;
  Mono(r, Draw(c, [&](double t) {
    // Two-tone alarm: high, low, high, low; each tone shaped so no edge clicks.
    int step = static_cast<int>(t / 0.18);
    double u = t - step * 0.18;
    // Four tones of 0.18 s end at 0.72 s; the rest of the 0.75 s clip is silent. At t = 0.2 the
    // step is 1 and u is 0.02, so the low tone has just begun.
    if (step > 3) return 0.0f;
    double hz = step % 2 == 0 ? 740 : 554;
    float env = Adsr(u, 0.15, 0.005, 0.02, 0.8, 0.02);
    return lp(env * (0.6f * o.Square(hz, rate, 0.5) + 0.4f * p.Triangle(hz, rate)));
  }));
}

void OrderCompleted(const ClipSpec& c, Rendered& r) {
  Signal s = Blank(c);
  const double notes[] = {84, 88, 91};  // C6 E6 G6
  for (int i = 0; i < 3; ++i) Add(s, Bell(c, MidiHz(notes[i]), 0.07 * i, 0.5, 1.0, 0.7), 0.6f);
  Mono(r, std::move(s));
}

void UpgradeCompleted(const ClipSpec& c, Rendered& r) {
  Signal s = Blank(c);
  const double notes[] = {79, 83, 86, 91};  // G5 B5 D6 G6
  for (int i = 0; i < 4; ++i) Add(s, Bell(c, MidiHz(notes[i]), 0.09 * i, 0.6, 1.0, 0.9), 0.55f);
  // G4, an octave below the first note, sounds from the start with the longest decay and holds the
  // rising notes together.
  Add(s, Bell(c, MidiHz(67), 0.0, 0.8, 1.0, 0.5), 0.4f);
  Mono(r, std::move(s));
}

void Notification(const ClipSpec& c, Rendered& r) {
  Signal s = Bell(c, MidiHz(79), 0, 0.35, 1.0, 0.6);
  Add(s, Bell(c, MidiHz(86), 0.14, 0.4, 1.0, 0.6), 0.8f);
  Mono(r, std::move(s));
}

// --- interface ------------------------------------------------------------------------

void Tick(const ClipSpec& c, Rendered& r, double hz, double decay, uint32_t seed) {
  // The tone drops by a tenth over its decay. The noise on top decays in 0.4 of that time, 10 ms
  // for Focus, so it marks just the onset.
  Signal s = Bleep(c, hz, hz * 0.9, 0, 0.001, decay, 0.1);
  Signal click = NoiseBurst(c, seed, 0.0005, decay * 0.4, 6000, 2500);
  Add(s, click, 0.3f);
  Mono(r, std::move(s));
}

void Focus(const ClipSpec& c, Rendered& r) { Tick(c, r, 2200, 0.025, 11); }
void Click(const ClipSpec& c, Rendered& r) { Tick(c, r, 1500, 0.045, 12); }
void Tab(const ClipSpec& c, Rendered& r) { Tick(c, r, 1800, 0.04, 13); }

void Toggle(const ClipSpec& c, Rendered& r) {
  Signal s = Bleep(c, 1400, 1350, 0, 0.001, 0.03, 0.1);
  // The second, higher tick starts at 45 ms, after the 30 ms decay time of the first, so the two
  // are heard apart.
  Add(s, Bleep(c, 1900, 1850, 0.045, 0.001, 0.03, 0.1), 0.8f);
  Mono(r, std::move(s));
}

/// Filtered noise whose band moves from one frequency to another: whooshes.
Signal Whoosh(const ClipSpec& c, uint32_t seed, double fromHz, double toHz, double q) {
  Noise n(seed);
  Svf svf;
  double rate = c.rate, length = c.seconds;
  return Draw(c, [&](double t) {
    double k = t / length;
    double hz = fromHz * std::pow(toHz / fromHz, k);
    // The half sine is 0 at the start and close to 0 at the end; squaring it softens both. A
    // quarter of the way in, the sine is 0.707 and the gain 0.5.
    float env = F(std::sin(kPi * k));
    return env * env * svf(n(), hz, q, rate).band;
  });
}

void Drag(const ClipSpec& c, Rendered& r) { Mono(r, Whoosh(c, 21, 700, 1400, 1.5)); }

void ScreenAppear(const ClipSpec& c, Rendered& r) {
  Signal s = Whoosh(c, 22, 500, 3000, 1.2);
  Add(s, Bleep(c, 600, 1200, 0.05, 0.05, 0.3, 0.2), 0.3f);
  Mono(r, std::move(s));
}

void ScreenDisappear(const ClipSpec& c, Rendered& r) {
  Signal s = Whoosh(c, 23, 3000, 500, 1.2);
  Add(s, Bleep(c, 1200, 600, 0.0, 0.02, 0.3, 0.2), 0.3f);
  Mono(r, std::move(s));
}

// --- weapons and effects --------------------------------------------------------------

void Cannon(const ClipSpec& c, Rendered& r, int variant) {
  // Variants 1 to 3 give 1.0, 1.08 and 1.16. Body and main blast move together, while the short
  // crack at the end keeps its range.
  double pitch = 1.0 + 0.08 * (variant - 1);
  Signal s = Thump(c, 160 * pitch, 42 * pitch, 0.05, 0.45);
  Add(s, NoiseBurst(c, 100 + static_cast<uint32_t>(variant), 0.001, 0.35, 5000 * pitch, 250, 0.8), 0.9f);
  // Seeds from 200 keep this 20 ms crack from repeating the noise of the blast, whose seeds start
  // from 100.
  Add(s, NoiseBurst(c, 200 + static_cast<uint32_t>(variant), 0.0005, 0.02, 9000, 4000, 0.7), 0.5f);
  Mono(r, std::move(s));
}

void Gatling(const ClipSpec& c, Rendered& r, int variant) {
  double pitch = 1.0 + 0.07 * (variant - 1);
  Signal s = Thump(c, 260 * pitch, 90 * pitch, 0.012, 0.08);
  Signal crack = NoiseBurst(c, 300 + static_cast<uint32_t>(variant), 0.0005, 0.07, 7000 * pitch, 1200, 1.0);
  Add(s, crack, 1.0f);
  Mono(r, std::move(s));
}

void Plasma(const ClipSpec& c, Rendered& r, int variant) {
  Fm fm;
  Noise n(400 + static_cast<uint32_t>(variant));
  Svf svf;
  double rate = c.rate;
  double pitch = 1.0 + 0.1 * (variant - 1);
  Mono(r, Draw(c, [&](double t) {
    // Starts at 1280 Hz and falls towards 180, both times the pitch. After 0.06 s it is near 585
    // Hz for variant 1. The index falls with the envelope too, so the zap loses its edge as it
    // drops.
    double hz = (180 + 1100 * std::exp(-t / 0.06)) * pitch;
    float env = Perc(t, 0.002, 0.28);
    float zap = fm(hz, 1.5, 3.0 * env, rate);
    float hiss = svf(n(), 3000, 1.0, rate).band;
    return env * (0.8f * zap + 0.35f * hiss);
  }));
}

// Loops: whole cycles per loop for every tone and modulation, noise filtered over two passes.

void LaserLoop(const ClipSpec& c, Rendered& r) {
  double L = c.seconds, rate = c.rate;
  Osc saw, sub, lfo;
  Noise n(501);
  Signal s = Draw(c, [&](double t) {
    (void)t;
    // LoopHz fits the tones to the loop's length, so a new declared length does not break the
    // seam. At 1 s, 6, 110 and 220 Hz already make whole cycles. The gain swings between 0.7 and
    // 1.0.
    float wobble = 0.85f + 0.15f * lfo.Sine(LoopHz(6, L), rate);
    return wobble * (0.5f * saw.Saw(LoopHz(110, L), rate) + 0.5f * sub.Sine(LoopHz(220, L), rate)) + 0.15f * n();
  });
  // The filters live outside the lambda so that their state runs on from sample to sample through
  // the repeated signal. A filter starting from rest at the loop's first sample would leave a step
  // at the seam.
  Biquad lp(B::LowPass, 1600, 0.9, rate), peak(B::Peak, 880, 2.0, rate, 6);
  Mono(r, Looped(s, [&](Signal& x) {
         for (float& v : x) v = peak(lp(v));
       }));
}

void LightningLoop(const ClipSpec& c, Rendered& r) {
  double L = c.seconds, rate = c.rate;
  Noise n(601), gate(602);
  Osc buzz;
  // Crackles: random bursts placed within the loop; the tail of the last wraps to the start.
  Signal crackle = Blank(c);
  for (int k = 0; k < 26; ++k) {
    // A shortened copy of the declaration makes NoiseBurst render 2646 samples at 44100 Hz instead
    // of the whole loop. The decays, at most 0.05 s, fit within its 0.06 s.
    ClipSpec burst = c;
    burst.seconds = 0.06;
    Signal b = NoiseBurst(burst, 610 + static_cast<uint32_t>(k), 0.0005, gate.Range(0.01, 0.05), 9000, 1500, 1.0);
    Mix(crackle, b, static_cast<int64_t>(gate.Range(0, L) * rate), F(gate.Range(0.4, 1.0)), true);
  }
  Signal s = Draw(c, [&](double) { return 0.35f * buzz.Saw(LoopHz(90, L), rate) + 0.12f * n(); });
  // Added before the filters, so the crackles and the buzz pass through the same high-pass and
  // low-pass.
  Add(s, crackle, 1.0f);
  Biquad hp(B::HighPass, 120, 0.7, rate), lp(B::LowPass, 7000, 0.7, rate);
  Mono(r, Looped(s, [&](Signal& x) {
         for (float& v : x) v = lp(hp(v));
       }));
}

void RocketFlight(const ClipSpec& c, Rendered& r) {
  double L = c.seconds, rate = c.rate;
  Noise n(701);
  Osc lfo;
  // The noise level swings between 0.6 and 1.0, nine times in the one-second loop.
  Signal s = Draw(c, [&](double) { return n() * (0.8f + 0.2f * lfo.Sine(LoopHz(9, L), rate)); });
  Biquad lp(B::LowPass, 1800, 0.7, rate), bp(B::BandPass, 900, 1.5, rate);
  Mono(r, Looped(s, [&](Signal& x) {
         for (float& v : x) {
           // Kept in its own variable because bp must read the raw noise: writing it to v first
           // would put the two filters in series.
           float low = lp(v);
           v = 0.7f * low + 0.6f * bp(v);
         }
       }));
}

void Explosion(const ClipSpec& c, Rendered& r, double size, uint32_t seed) {
  double rate = c.rate;
  // A larger size starts deeper, sweeps more slowly and rings longer: at 1.6 the thump starts near
  // 69 Hz and decays over 1.12 s, at 0.6 it starts near 183 Hz. Size must be above 0.
  Signal s = Thump(c, 110 / size, 32, 0.08 * size, 0.7 * size);
  Add(s, NoiseBurst(c, seed, 0.002, 0.9 * size, 6000, 180, 0.8), 1.1f);
  // Rumble: low noise that lingers.
  Noise rumbleNoise(seed + 1);
  Biquad rumbleLp(B::LowPass, 120, 0.8, rate);
  // The 50 ms attack lets the blast speak first. The 120 Hz low-pass removes nearly the whole
  // spectrum of the noise, hence the gain of 2 in the mix.
  Signal rumble = Draw(c, [&](double t) { return Perc(t, 0.05, 1.6 * size) * rumbleLp(rumbleNoise()); });
  Add(s, rumble, 2.0f);
  // Debris: short crackles scattered over the first part of the tail.
  Noise place(seed + 2);
  // Truncated to 8, 11 and 22 crackles for sizes 0.6, 0.8 and 1.6. Their seeds start at seed + 10,
  // clear of the blast, rumble and placement seeds, and end at seed + 31 at the largest size. The
  // callers' seeds lie 100 apart, so explosions share none.
  for (int k = 0; k < static_cast<int>(14 * size); ++k) {
    ClipSpec burst = c;
    burst.seconds = 0.05;
    Signal b = NoiseBurst(burst, seed + 10 + static_cast<uint32_t>(k), 0.0005, place.Range(0.01, 0.03), 7000, 2000, 1.0);
    // For explosion_large the latest start is 0.05 + 0.5 * 1.6 * 2.6 = 2.13 s, inside its 2.6 s. A
    // larger size or factor could push crackles past the end.
    double at = 0.05 + place.Range(0, 0.5 * size * c.seconds);
    Mix(s, b, static_cast<int64_t>(at * rate), F(place.Range(0.05, 0.25)), false);
  }
  Mono(r, std::move(s));
}

void DroneMiningLoop(const ClipSpec& c, Rendered& r) {
  double L = c.seconds, rate = c.rate;
  Osc whine, grind;
  Noise n(801);
  Signal s = Draw(c, [&](double) {
    // The grinding swings the noise between 0.2 and 1.0 and leaves the whine steady.
    float g = 0.6f + 0.4f * grind.Sine(LoopHz(12, L), rate);
    return 0.35f * whine.Sine(LoopHz(880, L), rate) + 0.5f * g * n();
  });
  Biquad bp(B::BandPass, 1800, 1.2, rate), lp(B::LowPass, 5000, 0.7, rate);
  Mono(r, Looped(s, [&](Signal& x) {
         for (float& v : x) v = lp(0.5f * v + bp(v));
       }));
}

void RepairDroneLoop(const ClipSpec& c, Rendered& r) {
  double L = c.seconds, rate = c.rate;
  Osc hum, flutter;
  Noise n(901);
  Signal s = Draw(c, [&](double) {
    // Swings from 0 to 1, so the noise dies away fully 17 times in the loop while the hum carries
    // on beneath.
    float f = 0.5f + 0.5f * flutter.Sine(LoopHz(17, L), rate);
    return 0.3f * hum.Triangle(LoopHz(150, L), rate) + 0.4f * f * n();
  });
  Biquad bp(B::BandPass, 3200, 2.0, rate), lp(B::LowPass, 6000, 0.7, rate);
  Mono(r, Looped(s, [&](Signal& x) {
         for (float& v : x) v = lp(v * 0.3f + bp(v));
       }));
}

void CrateLanding(const ClipSpec& c, Rendered& r) {
  Signal s = Thump(c, 95, 55, 0.03, 0.3);
  // The ratio of 2.76 is far from a whole number, so the overtones clash like struck metal.
  Add(s, Bell(c, 310, 0, 0.25, 2.76, 1.5), 0.35f);  // a metallic ring
  Add(s, NoiseBurst(c, 1001, 0.001, 0.25, 3500, 300, 0.8), 0.8f);
  Mono(r, std::move(s));
}

}  // namespace

void AddEffectClips(std::vector<ClipSpec>& out) {
  // Rate and channels keep ClipSpec's defaults, 44100 Hz and mono, which is why the renderers here
  // fill just the left signal. The peak must stay below the -1 dBFS limit of Check; the highest
  // here is -1.5.
  auto add = [&](std::string name, double seconds, bool loop, double peakDb, double rmsFloorDb,
                 std::function<void(const ClipSpec&, Rendered&)> render) {
    ClipSpec c;
    c.name = std::move(name);
    c.seconds = seconds;
    c.loop = loop;
    c.peakDb = peakDb;
    c.rmsFloorDb = rmsFloorDb;
    c.render = std::move(render);
    out.push_back(std::move(c));
  };
  add("select", 0.15, false, -6, -30, Select);
  add("pointer", 0.18, false, -6, -30, Pointer);
  add("rally_point", 0.5, false, -6, -30, RallyPoint);
  add("group_selection", 0.3, false, -6, -30, GroupSelection);
  add("attack", 0.3, false, -4, -30, Attack);
  add("error", 0.34, false, -5, -30, Error);
  add("beacon_activation", 1.0, false, -4, -30, BeaconActivation);
  add("start_research", 0.8, false, -5, -32, StartResearch);
  add("enemy_detected", 0.75, false, -4, -26, EnemyDetected);
  add("order_completed", 0.9, false, -5, -32, OrderCompleted);
  add("upgrade_completed", 1.2, false, -5, -32, UpgradeCompleted);
  add("notification", 0.7, false, -6, -32, Notification);

  add("ui_focus", 0.06, false, -10, -36, Focus);
  add("ui_click", 0.09, false, -8, -36, Click);
  add("ui_tab", 0.08, false, -9, -36, Tab);
  add("ui_toggle", 0.11, false, -9, -36, Toggle);
  add("ui_drag", 0.25, false, -10, -32, Drag);
  add("ui_screen_appear", 0.35, false, -10, -34, ScreenAppear);
  add("ui_screen_disappear", 0.35, false, -10, -34, ScreenDisappear);

  for (int v = 1; v <= 3; ++v) {
    // v is captured by value because the function is stored in the ClipSpec and runs after this
    // loop has ended.
    add("cannon_" + std::to_string(v), 0.6, false, -2, -30, [v](const ClipSpec& c, Rendered& r) { Cannon(c, r, v); });
    add("gatling_" + std::to_string(v), 0.14, false, -3, -30, [v](const ClipSpec& c, Rendered& r) { Gatling(c, r, v); });
    add("plasma_" + std::to_string(v), 0.4, false, -3, -30, [v](const ClipSpec& c, Rendered& r) { Plasma(c, r, v); });
  }
  // The loop flag also decides the finishing and the test: a loop has its mean removed and its
  // seam checked, while a one-shot is high-passed, faded and checked at its edges.
  add("laser_loop", 1.0, true, -6, -22, LaserLoop);
  add("lightning_loop", 1.0, true, -5, -26, LightningLoop);
  add("rocket_flight", 1.0, true, -6, -22, RocketFlight);
  add("rocket_impact", 0.9, false, -2, -30, [](const ClipSpec& c, Rendered& r) { Explosion(c, r, 0.6, 1100); });
  add("explosion_small", 1.2, false, -2, -30, [](const ClipSpec& c, Rendered& r) { Explosion(c, r, 0.8, 1200); });
  add("explosion_large", 2.6, false, -1.5, -30, [](const ClipSpec& c, Rendered& r) { Explosion(c, r, 1.6, 1300); });
  add("drone_mining_loop", 1.0, true, -8, -26, DroneMiningLoop);
  add("repair_drone_loop", 1.0, true, -8, -26, RepairDroneLoop);
  add("crate_landing", 0.7, false, -3, -30, CrateLanding);
}

std::vector<ClipSpec> AllClips() {
  std::vector<ClipSpec> all;
  AddEffectClips(all);
  AddMusicClips(all);
  return all;
}

}  // namespace soundgen
