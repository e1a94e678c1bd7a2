// The sound engine: clips from WAV files, sources that keep their own clock
// (so a silent run behaves like a heard one), the device's voice limit, the
// mixer's timed blends on unscaled time, the roll-off with distance, and one
// real OpenAL device (the null driver) playing a clip to its end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<AudioClip> Tone(float seconds, int rate = 8000) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.3));
  return AudioClip::Create("tone", rate, 1, std::move(samples));
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioDevice::OpenNull(8); }
  void TearDown() override { AudioDevice::Close(); }

  AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto* s = world.CreateObject("source")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    s->loop = loop;
    return s;
  }
  World world;
  AudioSystem audio{world};
};

}  // namespace

TEST(AudioClipTest, WavFilesReadBackAndBadOnesAreRefusedNamingTheFile) {
  fs::path dir = fs::temp_directory_path() / ("ironfield-wav-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<int16_t> stereo = {0, 1, -2, 300, 32767, -32768};
  ASSERT_TRUE(WriteWav(dir / "pair.wav", 22050, 2, stereo));
  std::string error;
  auto clip = AudioClip::LoadWav(dir / "pair.wav", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name(), "pair");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->frames(), 3);
  EXPECT_EQ(clip->data(), stereo);

  std::string good;
  {
    std::ifstream in(dir / "pair.wav", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  std::string eightBit = good;
  eightBit[34] = 8;
  std::string truncated = good.substr(0, good.size() - 4);
  std::string notWave = good;
  notWave[8] = 'X';
  const Case cases[] = {
      {"eight.wav", eightBit, "only 16-bit"},
      {"short.wav", truncated, "runs past the end"},
      {"other.wav", notWave, "not a RIFF WAVE"},
      {"empty.wav", "", "not a RIFF WAVE"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    error.clear();
    EXPECT_EQ(AudioClip::LoadWav(dir / c.name, &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  EXPECT_EQ(AudioClip::LoadWav(dir / "absent.wav", &error), nullptr);
  EXPECT_NE(error.find("absent.wav"), std::string::npos);
  // A FIFO or a folder where a sound file should be is refused, never read (a FIFO would block).
  ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
  EXPECT_EQ(AudioClip::LoadWav(dir / "fifo.wav", &error), nullptr);
  EXPECT_NE(error.find("fifo.wav: is not a regular file"), std::string::npos) << error;
  fs::create_directories(dir / "folder.wav");
  EXPECT_EQ(AudioClip::LoadWav(dir / "folder.wav", &error), nullptr);
  EXPECT_NE(error.find("folder.wav: is a folder"), std::string::npos) << error;
  fs::remove_all(dir);
}

TEST_F(AudioTest, ASourcePlaysForItsClipsLengthAtItsPitchThenStopsWithoutADevice) {
  AudioSource* s = Source(Tone(0.5f));
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(s->hasVoice());
  world.RunFrames(14);  // 0.467 s
  EXPECT_TRUE(s->isPlaying());
  world.RunFrames(1);  // 0.5 s
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->hasVoice());
  EXPECT_EQ(AudioDevice::voicesInUse(), 0);

  // Twice the speed: half the time. A paused game does not hold sounds.
  world.SetTimeScale(0);
  s->SetPitch(2);
  s->Play();
  world.RunFrames(7);
  EXPECT_TRUE(s->isPlaying());
  world.RunFrames(1);
  EXPECT_FALSE(s->isPlaying());

  // A loop goes on; disabling stops it, enabling plays it again when asked to.
  AudioSource* loop = Source(Tone(0.2f), true);
  loop->playOnAwake = true;
  loop->Play();
  world.RunFrames(34);  // 1.133 s: five rounds and two thirds of the sixth
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_NEAR(loop->time(), 0.1333f, 1e-3f);
  loop->gameObject().SetActive(false);
  EXPECT_FALSE(loop->isPlaying());
  loop->gameObject().SetActive(true);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_FLOAT_EQ(loop->time(), 0.0f);

  // No clip, nothing to play.
  AudioSource* empty = Source(nullptr);
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
}

TEST(AudioDeviceSilence, TheGameSaysOnceThatItRunsSilent) {
  std::vector<std::string> lines;
  auto old = Log::SetSink([&](Log::Level, const std::string& m) { lines.push_back(m); });
  // Said at the first silent start of the run (an earlier test of this process may have had it).
  AudioDevice::OpenNull(AudioDevice::kDefaultVoices, "running headless");
  size_t first = lines.size();
  AudioDevice::OpenNull(AudioDevice::kDefaultVoices, "running headless");
  Log::SetSink(old);
  EXPECT_FALSE(AudioDevice::isReal());
  EXPECT_LE(first, 1u);
  EXPECT_EQ(lines.size(), first);
  if (first == 1) {
    EXPECT_NE(lines[0].find("runs silent"), std::string::npos) << lines[0];
  }
  AudioDevice::Close();
}

TEST_F(AudioTest, PastTheVoiceLimitTheOldestNonLoopingSourceGivesUpItsVoice) {
  AudioDevice::OpenNull(3);
  AudioSource* beam = Source(Tone(1), true);
  AudioSource* first = Source(Tone(2));
  AudioSource* second = Source(Tone(2));
  beam->Play();
  first->Play();
  second->Play();
  EXPECT_EQ(AudioDevice::voicesInUse(), 3);

  AudioSource* third = Source(Tone(2));
  third->Play();
  EXPECT_TRUE(beam->isPlaying());
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying() && second->hasVoice());
  EXPECT_TRUE(third->isPlaying() && third->hasVoice());

  // With every voice looping, a new sound plays unheard and is heard once a voice frees.
  second->loop = third->loop = true;
  AudioSource* late = Source(Tone(2));
  late->Play();
  EXPECT_TRUE(late->isPlaying());
  EXPECT_FALSE(late->hasVoice());
  beam->Stop();
  world.Frame();
  EXPECT_TRUE(late->hasVoice());
  EXPECT_EQ(AudioDevice::voicesInUse(), 3);
}

TEST_F(AudioTest, SourcesStartedTogetherShareOneClock) {
  AudioSource* a = Source(Tone(4), true);
  AudioSource* b = Source(Tone(4), true);
  AudioSource* c = Source(Tone(4), true);
  a->Play();
  world.RunFrames(10);
  AudioSource* all[] = {a, b, c};
  AudioSource::PlayTogether(all);
  world.RunFrames(47);
  EXPECT_TRUE(a->isPlaying() && b->isPlaying() && c->isPlaying());
  EXPECT_EQ(a->time(), b->time());
  EXPECT_EQ(b->time(), c->time());
}

TEST_F(AudioTest, ASnapshotIsReachedOnTimeWhileTheGameIsPaused) {
  AudioMixer mixer;
  AudioMixerGroup* music = mixer.AddGroup("Music");
  AudioMixerGroup* effects = mixer.AddGroup("Effects");
  EXPECT_EQ(mixer.AddGroup("Music"), nullptr);
  AudioMixerSnapshot* calm = mixer.AddSnapshot("Calm", {0.5f, 1.0f});
  AudioMixerSnapshot* paused = mixer.AddSnapshot("Paused", {0.25f, 0.0f});
  ASSERT_NE(calm, nullptr);
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(mixer.AddSnapshot("Short", {1.0f}), nullptr);
  EXPECT_EQ(mixer.AddGroup("Late"), nullptr);
  // The mixer starts in its first snapshot.
  EXPECT_FLOAT_EQ(music->gain(), 0.5f);
  EXPECT_EQ(mixer.target(), calm);
  EXPECT_FALSE(mixer.transitioning());

  calm->TransitionTo(0);
  EXPECT_FLOAT_EQ(music->gain(), 0.5f);

  world.SetTimeScale(0);
  paused->TransitionTo(1.0f);
  world.RunFrames(15);
  EXPECT_NEAR(music->gain(), 0.375f, 1e-4f);
  EXPECT_NEAR(effects->gain(), 0.5f, 1e-4f);
  EXPECT_TRUE(mixer.transitioning());
  world.RunFrames(14);
  EXPECT_GT(effects->gain(), 0.0f);
  world.RunFrames(1);  // 30 frames of 1/30 s
  EXPECT_FLOAT_EQ(music->gain(), 0.25f);
  EXPECT_FLOAT_EQ(effects->gain(), 0.0f);
  EXPECT_FALSE(mixer.transitioning());
  EXPECT_EQ(mixer.target(), paused);

  // A blend cut short starts the next one from where it stood.
  calm->TransitionTo(1.0f);
  world.RunFrames(15);
  paused->TransitionTo(1.0f);
  world.RunFrames(15);
  EXPECT_NEAR(effects->gain(), 0.25f, 1e-4f);

  AudioSource* s = Source(Tone(1));
  s->outputAudioMixerGroup = effects;
  s->volume = 0.8f;
  calm->TransitionTo(0);
  EXPECT_FLOAT_EQ(s->audibleGain(), 0.8f);
  paused->TransitionTo(0);
  EXPECT_FLOAT_EQ(s->audibleGain(), 0.0f);
}

TEST_F(AudioTest, APositionedSourceIsQuieterFartherFromTheListener) {
  GameObject* camera = world.CreateObject("Main Camera");
  camera->AddComponent<AudioListener>();
  camera->transform().SetPosition({0, 20, -10});
  AudioSource* s = Source(Tone(1));
  s->spatial = true;
  s->minDistance = 5;
  s->maxDistance = 100;
  struct Case {
    Vector3 at;
    float gain;
  };
  const Case cases[] = {
      {{0, 20, -10}, 1.0f},   // on the listener
      {{0, 20, -6}, 1.0f},    // within the full-volume radius
      {{0, 20, 0}, 0.5f},     // 10 away
      {{0, 20, 30}, 0.125f},  // 40 away
      {{0, 20, 190}, 0.05f},  // past the far radius the level holds
      {{0, 20, 990}, 0.05f},
  };
  for (const Case& c : cases) {
    s->transform().SetPosition(c.at);
    EXPECT_NEAR(s->audibleGain(), c.gain, 1e-5f) << c.at.z;
  }
  s->spatial = false;
  EXPECT_FLOAT_EQ(s->audibleGain(), 1.0f);

  AudioListener::SetVolume(2.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(0.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  AudioListener::SetVolume(1.0f);
}

// OpenAL Soft's null driver: a real device that mixes in real time into nothing.
TEST(AudioDeviceTest, AClipPlaysOnARealDeviceThenStopsAndStemsStayTogether) {
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  if (!AudioDevice::Open()) {
    AudioDevice::Close();
    GTEST_SKIP() << "no OpenAL device opens here (try ALSOFT_DRIVERS=null)";
  }
  EXPECT_TRUE(AudioDevice::isReal());
  {
    World world;
    AudioSystem audio(world);
    world.CreateObject("Main Camera")->AddComponent<AudioListener>();
    auto* s = world.CreateObject("source")->AddComponent<AudioSource>();
    s->SetClip(Tone(0.15f, 22050));
    s->spatial = true;
    s->transform().SetPosition({3, 0, 4});
    s->Play();
    world.Frame(0.0f);
    EXPECT_TRUE(AudioDevice::VoicePlaying(*s));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(AudioDevice::VoicePlaying(*s));
    world.Frame(0.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioDevice::voicesInUse(), 0);

    // Music stems started together play the same frame. The device mixes on its own
    // thread, so a reading may straddle one of its updates: a few tries settle it.
    std::vector<AudioSource*> stems;
    for (int i = 0; i < 3; ++i) {
      auto* stem = world.CreateObject("stem")->AddComponent<AudioSource>();
      stem->SetClip(Tone(2.0f, 22050));
      stem->loop = true;
      stems.push_back(stem);
    }
    AudioSource::PlayTogether(stems);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    bool aligned = false;
    for (int attempt = 0; attempt < 20 && !aligned; ++attempt) {
      int64_t a = AudioDevice::VoiceFrame(*stems[0]), b = AudioDevice::VoiceFrame(*stems[1]),
              c = AudioDevice::VoiceFrame(*stems[2]);
      aligned = a > 0 && a == b && b == c;
    }
    EXPECT_TRUE(aligned);
  }
  AudioDevice::Close();
}
