// The music: three stems of one tempo and length that play together and loop
// without a seam. The menu theme stands alone; the calm game layer plays in a
// battle, and the battle layer joins it when enemies meet. One harmony under
// all three (A minor, 96 beats a minute, 32 bars: A A B A), so any mix of them
// sounds as one piece.
#include <algorithm>

#include "tools/soundgen/clips.h"

namespace soundgen {

using namespace synth;

namespace {

// One beat is 60 / 96 = 0.625 s, or 20000 samples at kRate, and the finest step used below, a
// quarter beat, is 5000. Note starts therefore fall on whole samples, and the stems stay aligned
// without rounding drift.
constexpr double kBpm = 96;
constexpr double kBars = 32;
constexpr double kBeats = kBars * 4;
constexpr int kRate = 32000;

// Pitches are MIDI note numbers: bass 45 is the A at 110 Hz. StabPart takes the last three tones
// as the top ones and subtracts 3 from an unsigned size, so a chord needs at least three tones,
// listed from low to high.
struct Chord {
  int bass;
  std::vector<int> tones;
};

// Two bars each.
const std::vector<Chord>& SectionA() {
  // Static because Form keeps a pointer to the returned reference; a local table would be gone by
  // the time it is read.
  static const std::vector<Chord> chords = {
      {45, {57, 60, 64, 67, 71}},  // Am9
      {41, {53, 57, 60, 64}},      // Fmaj7
      {48, {52, 55, 59, 64}},      // Cmaj7
      {43, {55, 59, 62, 64}},      // G6
  };
  return chords;
}
const std::vector<Chord>& SectionB() {
  // The closing E chord carries a G sharp (56 and 68), which pulls back to the A minor that opens
  // the next section. The melody of this section ends on the same 68.
  static const std::vector<Chord> chords = {
      {38, {53, 57, 60, 64}},  // Dm9
      {45, {55, 60, 64, 67}},  // Am7
      {41, {53, 57, 60, 64}},  // Fmaj7
      {40, {56, 59, 64, 68}},  // E
  };
  return chords;
}

/// The chord of each two-bar slot over the whole form, with its start beat.
std::vector<std::pair<double, Chord>> Form() {
  std::vector<std::pair<double, Chord>> out;
  // Four sections of four chords at 8 beats each give 128 beats, which must equal kBeats. A longer
  // form would not be cut: Sequence would wrap its extra notes onto the start of the loop.
  const std::vector<Chord>* sections[] = {&SectionA(), &SectionA(), &SectionB(), &SectionA()};
  double beat = 0;
  for (const auto* section : sections)
    for (const Chord& c : *section) {
      out.push_back({beat, c});
      beat += 8;
    }
  return out;
}

// --- instruments -------------------------------------------------------------

Signal Pad(double hz, double seconds, float velocity, double rate) {
  // Two saws 0.4% to either side of the pitch beat slowly against each other, over a sine an
  // octave below. The cutoff follows the envelope, from 600 Hz up to 1500 at the peak and 1320 at
  // the 0.8 sustain. The extra 2.5 s of signal is the release time, so the note is not cut off.
  Osc a, b, c;
  Svf svf;
  return Render(seconds + 2.5, rate, [&](double t) {
    float env = Adsr(t, seconds, 1.8, 1.0, 0.8, 2.5);
    float x = a.Saw(hz * 0.996, rate) + b.Saw(hz * 1.004, rate) + 0.5f * c.Sine(hz * 0.5, rate);
    return velocity * env * svf(x * 0.3f, 600 + 900 * env, 0.6, rate).low;
  });
}

// The note length is ignored: a pluck always rings for 1.2 s. The FM index falls with the square
// of the envelope, so the bright attack turns into a nearly pure sine before the sound dies away.
Signal Pluck(double hz, double, float velocity, double rate) {
  Fm fm;
  return Render(1.2, rate, [&](double t) {
    float env = Perc(t, 0.004, 0.9);
    return velocity * env * fm(hz, 2.0, 1.6 * env * env, rate);
  });
}

// Longer notes also decay more slowly. The octave partial is multiplied by the envelope twice, so
// it fades twice as fast in decibels and leaves the softer fundamental behind.
Signal BellLead(double hz, double seconds, float velocity, double rate) {
  Fm fm;
  Osc o;
  return Render(seconds + 2.0, rate, [&](double t) {
    float env = Perc(t, 0.01, 1.8 + seconds);
    return velocity * env * (0.7f * fm(hz, 1.0, 0.9 * env, rate) + 0.3f * o.Sine(2 * hz, rate) * env);
  });
}

// The 0.4 s added to the length matches the release. The triangle an octave up keeps the line
// audible on speakers that can't carry the low sine.
Signal SoftBass(double hz, double seconds, float velocity, double rate) {
  Osc a, b;
  return Render(seconds + 0.4, rate, [&](double t) {
    float env = Adsr(t, seconds, 0.03, 0.4, 0.7, 0.4);
    return velocity * env * (0.8f * a.Sine(hz, rate) + 0.2f * b.Triangle(hz * 2, rate));
  });
}

/// Saws through a filter that opens with the envelope: the battle's bass and brass.
Signal FilteredSaws(double hz, double seconds, float velocity, double rate, double attack, double release,
                    double detune, double cutoff, double sweep) {
  // Both oscillators start at phase 0, so with a detune of 0 they stay identical and simply double
  // one saw. The signal lasts for the note plus its release, which lets the envelope run out
  // fully.
  Osc a, b;
  Svf svf;
  return Render(seconds + release, rate, [&](double t) {
    float env = Adsr(t, seconds, attack, 0.2, 0.6, release);
    float x = a.Saw(hz * (1 - detune), rate) + b.Saw(hz * (1 + detune), rate);
    return velocity * env * svf(x * 0.35f, cutoff + sweep * env, 0.85, rate).low;
  });
}

Signal DriveBass(double hz, double seconds, float velocity, double rate) {
  return FilteredSaws(hz, seconds, velocity, rate, 0.005, 0.05, 0.0, 250, 900);
}

// The slower attack also slows the filter, which opens from 500 to 2300 Hz and gives the swell of
// a brass section. The small detune widens it.
Signal Brass(double hz, double seconds, float velocity, double rate) {
  return FilteredSaws(hz, seconds, velocity, rate, 0.04, 0.35, 0.003, 500, 1800);
}

// The pitch drops from 130 Hz towards 45 with a time constant of 30 ms, about 76 Hz after the
// first 30 ms; the drop makes the thump. Pitch and length are ignored.
Signal Kick(double, double, float velocity, double rate) {
  Osc o;
  return Render(0.4, rate, [&](double t) {
    return velocity * Perc(t, 0.002, 0.32) * o.Sine(45 + 85 * std::exp(-t / 0.03), rate);
  });
}

// A short 190 Hz body under a longer burst of band-passed noise. The noise generator is created
// anew with the same seed for each hit, so all hits are identical apart from velocity and pan.
Signal Snare(double, double, float velocity, double rate) {
  Osc o;
  Noise noise(77);
  Biquad bp(Biquad::Kind::BandPass, 2200, 0.8, rate);
  return Render(0.3, rate, [&](double t) {
    return velocity * (0.5f * Perc(t, 0.001, 0.08) * o.Sine(190, rate) + 0.7f * Perc(t, 0.001, 0.18) * bp(noise()));
  });
}

// Starts 30% above the note's pitch and settles on it within a few times 40 ms, like a struck
// skin. The length is ignored, but unlike the other drums the pitch counts.
Signal Tom(double hz, double, float velocity, double rate) {
  Osc o;
  return Render(0.45, rate, [&](double t) {
    return velocity * Perc(t, 0.002, 0.35) * o.Sine(hz * (1 + 0.3 * std::exp(-t / 0.04)), rate);
  });
}

Signal Shaker(double, double, float velocity, double rate) {
  Noise noise(91);
  Biquad hp(Biquad::Kind::HighPass, 6000, 0.7, rate);
  return Render(0.09, rate, [&](double t) { return velocity * Perc(t, 0.006, 0.06) * hp(noise()); });
}

// --- parts -------------------------------------------------------------------

std::vector<Note> PadPart(float velocity) {
  // A chord is held for 7.5 of its 8 beats, yet the pad's 2.5 s release carries it about 2.2 s
  // into the next one, so the changes blend. Alternate tones go left and right.
  std::vector<Note> notes;
  for (const auto& [beat, chord] : Form())
    for (size_t i = 0; i < chord.tones.size(); ++i)
      notes.push_back({beat, 7.5, static_cast<double>(chord.tones[i]), velocity, i % 2 ? 0.4f : -0.4f});
  return notes;
}

/// Chord tones an octave up, up and down in eighths (or quarters).
std::vector<Note> ArpeggioPart(double step, float velocity, int fromSlot) {
  std::vector<Note> notes;
  auto form = Form();
  for (size_t slot = static_cast<size_t>(fromSlot); slot < form.size(); ++slot) {
    const auto& [beat, chord] = form[slot];
    std::vector<int> up = chord.tones;
    up.push_back(chord.tones[0] + 12);
    std::vector<int> cycle = up;
    // The way down skips the top and bottom entries, so the turns don't repeat them. Four chord
    // tones make 5 entries up and 3 down, a cycle of 8; the five tones of Am9 make 10, and the
    // next chord cuts that cycle short.
    for (size_t i = up.size() - 2; i > 0; --i) cycle.push_back(up[i]);
    int count = static_cast<int>(8 / step);
    for (int k = 0; k < count; ++k) {
      float accent = k % 4 == 0 ? 1.0f : 0.75f;
      notes.push_back({beat + k * step, step, static_cast<double>(cycle[static_cast<size_t>(k) % cycle.size()] + 12),
                       velocity * accent, k % 2 ? 0.3f : -0.3f});
    }
  }
  return notes;
}

// Beats in both tables count from the start of their 32-beat section, and the offsets 32, 64 and
// 96 place them in the form. The last return of the theme is slightly softer.
std::vector<Note> MelodyPart(float velocity) {
  struct M {
    double beat, length;
    int pitch;
  };
  static const std::vector<M> a = {{0, 2, 76},  {2, 1, 74},  {3, 1, 72},  {4, 4, 71},  {8, 2, 72},  {10, 2, 69},
                                   {12, 4, 76}, {16, 2, 79}, {18, 1, 76}, {19, 1, 74}, {20, 4, 76}, {24, 2, 74},
                                   {26, 2, 71}, {28, 4, 67}};
  static const std::vector<M> b = {{0, 3, 77},  {3, 1, 76},  {4, 4, 74},  {8, 2, 72},  {10, 2, 76},
                                   {12, 4, 79}, {16, 3, 81}, {19, 1, 79}, {20, 4, 76}, {24, 4, 71}, {28, 4, 68}};
  std::vector<Note> notes;
  // Quiet the first time through; the theme enters on the repeat.
  for (const M& m : a) notes.push_back({32 + m.beat, m.length, static_cast<double>(m.pitch), velocity, 0.1f});
  for (const M& m : b) notes.push_back({64 + m.beat, m.length, static_cast<double>(m.pitch), velocity, 0.1f});
  for (const M& m : a) notes.push_back({96 + m.beat, m.length, static_cast<double>(m.pitch), velocity * 0.9f, 0.1f});
  return notes;
}

// Repeats the root every `step` beats within a chord: a step of 8 gives one long note, 2 gives
// four, 0.5 gives sixteen. A `length` below the step leaves a gap between notes.
std::vector<Note> BassPart(double step, double length, float velocity) {
  std::vector<Note> notes;
  for (const auto& [beat, chord] : Form())
    for (double b = 0; b < 8; b += step) notes.push_back({beat + b, length, static_cast<double>(chord.bass), velocity, 0});
  return notes;
}

// Pitch 60 and length 0.25 are placeholders that the kick, snare and shaker ignore. The end is
// exclusive: a hit at kBeats would wrap onto beat 0 and double the first one. Every 2 with offset
// 1 gives the snare the second and fourth beat of a bar.
std::vector<Note> Pulse(double every, double offset, float velocity, double pan) {
  std::vector<Note> notes;
  for (double b = offset; b < kBeats; b += every) notes.push_back({b, 0.25, 60, velocity, static_cast<float>(pan)});
  return notes;
}

/// Brass on every chord change, the chord's three top tones.
std::vector<Note> StabPart(float velocity) {
  // A second, softer and shorter stab at beat 6.5 leads into the next chord.
  std::vector<Note> notes;
  for (const auto& [beat, chord] : Form()) {
    size_t n = chord.tones.size();
    for (size_t i = n - 3; i < n; ++i) {
      notes.push_back({beat, 1.5, static_cast<double>(chord.tones[i]), velocity, (static_cast<float>(i) - 2.0f) * 0.25f});
      notes.push_back({beat + 6.5, 0.5, static_cast<double>(chord.tones[i]), velocity * 0.7f, 0});
    }
  }
  return notes;
}

/// A tom run over the last beat of every eight bars.
std::vector<Note> FillPart(float velocity) {
  // Runs start at beats 31, 63, 95 and 127. The four sixteenths fall by three semitones each, 50,
  // 47, 44, 41, while they move from right to left.
  std::vector<Note> notes;
  for (double section = 0; section < kBeats; section += 32)
    for (int k = 0; k < 4; ++k) notes.push_back({section + 31 + 0.25 * k, 0.25, 50.0 - 3 * k, velocity, 0.5f - 0.33f * static_cast<float>(k)});
  return notes;
}

// Both sides start empty. The first Add lets Sequence size them to the loop, and later calls find
// that size and mix on top.
struct Stem {
  Signal left, right;
  void Add(const std::vector<Note>& notes, const Instrument& instrument, float gain) {
    Sequence(notes, kBpm, kBeats, kRate, instrument, left, right, gain);
  }
  void Add(const Stem& part) {
    for (size_t i = 0; i < left.size(); ++i) {
      left[i] += part.left[i];
      right[i] += part.right[i];
    }
  }
};

Stem Part(const std::vector<Note>& notes, const Instrument& instrument, float gain) {
  Stem s;
  s.Add(notes, instrument, gain);
  return s;
}

/// Reverb (and an echo for the plucks) over the loop twice, so the tail wraps.
void Space(Stem& dry, Stem& echoed, float reverbWet, float echoWet) {
  // The result is left in `dry`. `echoed` is doubled by hand because LoopedStereo only doubles the
  // pair it is given.
  LoopedStereo(dry.left, dry.right, [&](Signal& l, Signal& r) {
    Signal el(echoed.left), er(echoed.right);
    el.insert(el.end(), echoed.left.begin(), echoed.left.end());
    er.insert(er.end(), echoed.right.begin(), echoed.right.end());
    // A dotted-eighth echo, crossed between the sides.
    size_t lag = static_cast<size_t>(0.75 * 60 / kBpm * kRate);
    // The lag is 15000 samples; the right side gets 211 more, about 6.6 ms, so the echoes don't
    // coincide. Feedback of 0.35 makes each repeat about a third of the one before.
    Delay dl(lag), dr(lag + 211);
    Signal send(l.size());
    for (size_t i = 0; i < l.size(); ++i) {
      float a = dl(er[i], 0.35f), b = dr(el[i], 0.35f);
      l[i] += el[i] + echoWet * a;
      r[i] += er[i] + echoWet * b;
      // The reverb is fed a mono copy taken after the echoes are added, so they ring in the room
      // too. It has to be complete before Process starts adding to l and r.
      send[i] = 0.5f * (l[i] + r[i]);
    }
    Reverb reverb(kRate, 0.85, 0.45);
    reverb.Process(send, l, r, reverbWet);
  });
}

void Finish(const ClipSpec& c, Stem& stem, Rendered& out) {
  // Removes rumble and any constant offset below 30 Hz. Each side needs its own filter because it
  // remembers past samples, and that memory is why the loop is run twice again. The stem is moved
  // out and must not be used afterwards.
  Biquad hl(Biquad::Kind::HighPass, 30, 0.7, c.rate), hr(Biquad::Kind::HighPass, 30, 0.7, c.rate);
  LoopedStereo(stem.left, stem.right, [&](Signal& l, Signal& r) {
    for (size_t i = 0; i < l.size(); ++i) {
      l[i] = hl(l[i]);
      r[i] = hr(r[i]);
    }
  });
  out.left = std::move(stem.left);
  out.right = std::move(stem.right);
}

// No drums here. Pad and bass get reverb only; plucks and lead go through `echoed` for the echo as
// well. The arpeggio moves in quarters.
void MenuTheme(const ClipSpec& c, Rendered& out) {
  Stem dry = Part(PadPart(0.5f), Pad, 1.0f);
  dry.Add(BassPart(8, 7.5, 0.5f), SoftBass, 1.0f);
  Stem echoed = Part(ArpeggioPart(1.0, 0.22f, 0), Pluck, 1.0f);
  echoed.Add(MelodyPart(0.35f), BellLead, 1.0f);
  Space(dry, echoed, 0.5f, 0.45f);
  Finish(c, dry, out);
}

// The melody is left out, and the arpeggio runs twice as fast as in the menu, over a kick on each
// bar's first beat.
void GameLayer(const ClipSpec& c, Rendered& out) {
  Stem dry = Part(PadPart(0.35f), Pad, 1.0f);
  dry.Add(BassPart(2, 1.8, 0.45f), SoftBass, 1.0f);
  dry.Add(Pulse(4, 0, 0.45f, 0), Kick, 1.0f);
  dry.Add(Pulse(1, 0.5, 0.12f, 0.3), Shaker, 1.0f);
  Stem echoed = Part(ArpeggioPart(0.5, 0.16f, 0), Pluck, 1.0f);
  Space(dry, echoed, 0.35f, 0.35f);
  Finish(c, dry, out);
}

// Has no pad or arpeggio of its own, since it is heard on top of the calm layer; only the bass and
// the stabs state the harmony.
void BattleLayer(const ClipSpec& c, Rendered& out) {
  Stem dry = Part(Pulse(1, 0, 0.7f, 0), Kick, 1.0f);
  dry.Add(Pulse(2, 1, 0.45f, 0.05), Snare, 1.0f);
  dry.Add(Pulse(0.5, 0.25, 0.1f, -0.3), Shaker, 1.0f);
  dry.Add(BassPart(0.5, 0.4, 0.4f), DriveBass, 1.0f);
  dry.Add(FillPart(0.5f), Tom, 1.0f);
  Stem echoed = Part(StabPart(0.28f), Brass, 1.0f);
  Space(dry, echoed, 0.25f, 0.2f);
  Finish(c, dry, out);
}

}  // namespace

// All three specs get the same 80 s length and rate, which keeps the layers in step as they
// repeat. The rate must stay kRate, since the stems are rendered at that rate and Finish tunes its
// filters by the spec's.
void AddMusicClips(std::vector<ClipSpec>& out) {
  auto add = [&](std::string name, double rmsFloorDb, std::function<void(const ClipSpec&, Rendered&)> render) {
    ClipSpec c;
    c.name = std::move(name);
    c.seconds = kBeats * 60 / kBpm;
    c.loop = true;
    c.rate = kRate;
    c.channels = 2;
    c.peakDb = -3;
    c.rmsFloorDb = rmsFloorDb;
    c.render = std::move(render);
    out.push_back(std::move(c));
  };
  add("music_menu", -26, MenuTheme);
  add("music_game", -26, GameLayer);
  add("music_battle", -24, BattleLayer);
}

}  // namespace soundgen
