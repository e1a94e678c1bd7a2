// The audio frame: blends, clocks, voices and positions of 64 positioned
// sources that move every frame, on the null device and on OpenAL Soft's
// null driver (a real device that mixes into nothing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace {

void AudioFrame(benchmark::State& state, bool real) {
  // The driver must be chosen before Open. The last argument of setenv, 0, leaves an
  // ALSOFT_DRIVERS already in the environment alone, so a run can pick another driver from
  // outside.
  if (real) {
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    if (!engine::AudioDevice::Open()) {
      state.SkipWithError("no OpenAL device opens here");
      return;
    }
  } else {
    engine::AudioDevice::OpenNull();
  }
  {
    // This inner scope ends before Close, so the sources, the mixer and the audio system are gone
    // while the device is still open. The audio system is declared after the world it refers to
    // and is therefore destroyed first.
    engine::World world;
    engine::AudioSystem audio(world);
    engine::AudioMixer mixer;
    engine::AudioMixerGroup* effects = mixer.AddGroup("Effects");
    engine::AudioMixerSnapshot* a = mixer.AddSnapshot("A", {1.0f});
    engine::AudioMixerSnapshot* b = mixer.AddSnapshot("B", {0.2f});
    world.CreateObject("Main Camera")->AddComponent<engine::AudioListener>();
    std::vector<int16_t> samples(22050);
    // One second of mono sound: 0.05 radians a sample at 22050 samples a second is about 175 Hz.
    // The peak of 6000 fits well inside int16_t.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(6000 * std::sin(0.05 * static_cast<double>(i)));
    auto clip = engine::AudioClip::Create("loop", 22050, 1, std::move(samples));
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 64; ++i) {
      auto* s = world.CreateObject("s")->AddComponent<engine::AudioSource>();
      s->SetClip(clip);
      s->loop = true;
      s->spatial = true;
      s->minDistance = 10;
      s->outputAudioMixerGroup = effects;
      s->Play();
      sources.push_back(s);
    }
    int frame = 0;
    for (auto _ : state) {
      ++frame;
      // 90 frames of 1/30 s are 3 s, the length of a transition, so each blend starts as the last
      // one ends. Frame 90 leaves 90 from 180 and goes to a; frame 180 leaves 0 and goes to b.
      if (frame % 90 == 0) (frame % 180 ? a : b)->TransitionTo(3.0f);
      for (size_t i = 0; i < sources.size(); ++i) {
        // The sources sit one radian apart on a circle of radius 30 and turn 0.01 radians a frame,
        // about 0.3 units, so no position repeats from one frame to the next.
        float angle = 0.01f * static_cast<float>(frame) + static_cast<float>(i);
        sources[i]->transform().SetPosition({30 * std::cos(angle), 0, 30 * std::sin(angle)});
      }
      audio.Update(1.0f / 30.0f);
    }
    // Read while the sources still exist; after the scope closes they would no longer be there to
    // count.
    state.counters["voices"] = engine::AudioDevice::voicesInUse();
  }
  engine::AudioDevice::Close();
}

void BM_AudioFrame64Null(benchmark::State& state) { AudioFrame(state, false); }
void BM_AudioFrame64OpenAL(benchmark::State& state) { AudioFrame(state, true); }
BENCHMARK(BM_AudioFrame64Null)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioFrame64OpenAL)->Unit(benchmark::kMicrosecond);

}  // namespace
