// The sound service: its two rings of sources, the music stages and their
// mixes, the back-to-game countdown in the physics step, the music switch in
// the preference store, and the template the game finds it through.
#include "game/services/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "foundation/Game.h"
#include "foundation/PlatformHooks.h"
#include "game/EngineHooks.h"

using engine::AudioSource;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<engine::AudioClip> Clip(float seconds) {
  return engine::AudioClip::Create("clip", 8000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 100));
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioDevice::OpenNull();
    engine::Prefs::DeleteAll();
    for (const char* g : {"MenuMusic", "GameMusic", "BattleMusic", "Effects", "Interface"}) mixer.AddGroup(g);
    menu = mixer.AddSnapshot("Menu", {1, 0, 0, 1, 1});
    game = mixer.AddSnapshot("Game", {0, 1, 0, 1, 1});
    gamePause = mixer.AddSnapshot("GamePause", {0, 0.5f, 0, 0, 1});
    battle = mixer.AddSnapshot("Battle", {0, 0.5f, 1, 1, 1});
    battlePause = mixer.AddSnapshot("BattlePause", {0, 0.25f, 0.25f, 0, 1});
  }
  void TearDown() override {
    engine::Prefs::DeleteAll();
    engine::AudioDevice::Close();
  }

  /// A manager with `ring` plain sources, two emitters, three music stems and twelve clips of a second.
  SoundManager* Build(int ring, int clips = SoundManager::SOUND_COUNT) {
    SoundManager* m = nullptr;
    world.Build([&] {
      engine::GameObject* root = world.CreateObject("SoundManager");
      m = root->AddComponent<SoundManager>();
      m->audioMixer = &mixer;
      m->menuSnapshot = menu;
      m->gameSnapshot = game;
      m->gamePauseSnapshot = gamePause;
      m->battleSnapshot = battle;
      m->battlePauseSnapshot = battlePause;
      for (int i = 0; i < ring; ++i)
        m->audioSources.push_back(world.CreateObject("s", &root->transform())->AddComponent<AudioSource>());
      for (int i = 0; i < 2; ++i) {
        engine::GameObject* o = world.CreateObject("e", &root->transform());
        auto* e = o->AddComponent<SoundSnapshot>();
        e->audioSource = o->AddComponent<AudioSource>();
        e->audioSource->spatial = true;
        m->soundSnapshots.push_back(e);
      }
      for (int i = 0; i < 3; ++i) {
        auto* s = world.CreateObject("music", &root->transform())->AddComponent<AudioSource>();
        s->SetClip(Clip(4));
        s->loop = true;
        s->outputAudioMixerGroup = mixer.groups()[static_cast<size_t>(i)].get();
        m->musicSources.push_back(s);
      }
      for (int i = 0; i < clips; ++i) m->clips.push_back(Clip(1));
    });
    return m;
  }
  float Gain(const char* group) const { return mixer.FindGroup(group)->gain(); }
  static bool AllPlaying(const SoundManager& m) {
    for (const auto& s : m.musicSources)
      if (!s->isPlaying()) return false;
    return true;
  }

  engine::World world;
  engine::AudioSystem audio{world};
  engine::AudioMixer mixer;
  const engine::AudioMixerSnapshot *menu, *game, *gamePause, *battle, *battlePause;
};

}  // namespace

TEST_F(SoundManagerTest, ARingOfFourGivesTheFifthSoundTheFirstOnesSource) {
  SoundManager* m = Build(4);
  ASSERT_TRUE(m->valid());
  std::vector<AudioSource*> used;
  for (int i = 0; i < 4; ++i) {
    m->PlaySound(static_cast<SoundManager::Sound>(i));
    for (const auto& s : m->audioSources)
      if (s->isPlaying() && std::find(used.begin(), used.end(), s.get()) == used.end()) used.push_back(s.get());
  }
  ASSERT_EQ(used.size(), 4u);
  EXPECT_EQ(used[0], m->audioSources[1].get());  // the index advances before it is used
  EXPECT_EQ(used[0]->clip(), m->clips[0]);

  world.RunFrames(3);
  float firstBefore = used[0]->time();
  m->PlaySound(SoundManager::Sound::Error);
  EXPECT_EQ(used[0]->clip(), m->clips[5]);  // the first sound's source now plays the fifth
  EXPECT_LT(used[0]->time(), firstBefore);
  for (AudioSource* s : used) EXPECT_TRUE(s->isPlaying());

  // The world ring moves its emitter to the point first.
  m->PlaySound(SoundManager::Sound::BeaconActivation, {4, 0, 7});
  SoundSnapshot* emitter = m->soundSnapshots[1].get();
  EXPECT_EQ(emitter->position(), (engine::Vector3{4, 0, 7}));
  EXPECT_TRUE(emitter->audioSource->isPlaying());
  EXPECT_EQ(emitter->audioSource->clip(), m->clips[6]);

  // Nothing outside the twelve sounds is played.
  m->PlaySound(static_cast<SoundManager::Sound>(12));
  m->PlaySound(static_cast<SoundManager::Sound>(-1), {});
  EXPECT_EQ(used[0]->clip(), m->clips[5]);
}

TEST_F(SoundManagerTest, AManagerWithAnEmptyRingOrTooFewClipsIsRefusedAndPlaysNothing) {
  std::vector<std::string> errors;
  auto old = engine::Log::SetSink([&](engine::Log::Level level, const std::string& m) {
    if (level == engine::Log::Level::Error) errors.push_back(m);
  });
  SoundManager* empty = Build(0);
  SoundManager* short_ = Build(2, 11);
  engine::Log::SetSink(old);
  EXPECT_FALSE(empty->valid());
  EXPECT_FALSE(short_->valid());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("audioSources"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("clips"), std::string::npos) << errors[1];
  empty->PlaySound(SoundManager::Sound::Select);
  short_->PlaySound(SoundManager::Sound::Notification);
  short_->PlaySound(SoundManager::Sound::Select, {});
  for (const auto& s : short_->audioSources) EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundManagerTest, TheBattleMixFallsBackTenSecondsAfterTensionUnlessItComesBack) {
  SoundManager* m = Build(4);
  m->SetGameTheme();
  world.RunFrames(90);
  EXPECT_FLOAT_EQ(Gain("GameMusic"), 1.0f);
  m->SetBattleTheme();
  EXPECT_EQ(m->stage(), SoundManager::Stage::Battle);
  world.RunFrames(90);  // the 3 s blend
  EXPECT_FLOAT_EQ(Gain("BattleMusic"), 1.0f);

  // Tension ends, then comes back within the cooldown: the mix stays, the countdown is gone.
  m->SetGameTheme(10);
  EXPECT_FLOAT_EQ(m->countdown(), 10.0f);
  world.RunFrames(150);
  m->SetBattleTheme();
  EXPECT_EQ(m->countdown(), 0.0f);
  world.RunFrames(600);
  EXPECT_EQ(m->stage(), SoundManager::Stage::Battle);
  EXPECT_EQ(mixer.target(), battle);

  // Tension ends for good: a paused game holds the countdown, then 10 s of play bring the game mix.
  m->SetGameTheme(10);
  world.SetTimeScale(0);
  world.RunFrames(600);
  EXPECT_FLOAT_EQ(m->countdown(), 10.0f);
  world.SetTimeScale(1);
  world.RunFrames(299);
  EXPECT_EQ(m->stage(), SoundManager::Stage::Battle);
  world.RunFrames(2);
  EXPECT_EQ(m->stage(), SoundManager::Stage::Game);
  EXPECT_EQ(mixer.target(), game);
  world.RunFrames(90);
  EXPECT_FLOAT_EQ(Gain("BattleMusic"), 0.0f);
  EXPECT_FLOAT_EQ(Gain("GameMusic"), 1.0f);

  // Arming the return in stage Game does nothing.
  m->SetGameTheme(10);
  EXPECT_EQ(m->countdown(), 0.0f);
}

TEST_F(SoundManagerTest, PauseSwitchesAtOnceResumesInHalfASecondAndTheMenuIgnoresIt) {
  SoundManager* m = Build(4);
  m->SetMenuTheme();
  world.RunFrames(60);
  m->SetPauseTheme(true);
  EXPECT_EQ(mixer.target(), menu);
  m->SetPauseTheme(false);
  EXPECT_EQ(mixer.target(), menu);
  EXPECT_FALSE(mixer.transitioning());

  // A beam's loop in the battle's effects.
  auto* beam = world.CreateObject("beam")->AddComponent<AudioSource>();
  beam->SetClip(Clip(1));
  beam->loop = true;
  beam->outputAudioMixerGroup = mixer.FindGroup("Effects");
  beam->Play();

  m->SetGameTheme();
  world.RunFrames(90);
  world.SetTimeScale(0);
  m->SetPauseTheme(true);
  EXPECT_EQ(mixer.target(), gamePause);
  EXPECT_FLOAT_EQ(Gain("Effects"), 0.0f);  // the battle's effects are silenced at once
  EXPECT_FLOAT_EQ(Gain("Interface"), 1.0f);
  world.RunFrames(60);
  EXPECT_TRUE(beam->isPlaying());  // the loop holds, unheard
  EXPECT_EQ(beam->audibleGain(), 0.0f);
  m->SetPauseTheme(false);
  world.RunFrames(14);
  EXPECT_LT(Gain("Effects"), 1.0f);
  world.RunFrames(1);  // 0.5 s of unscaled time, the game still paused
  EXPECT_FLOAT_EQ(Gain("Effects"), 1.0f);
  EXPECT_EQ(beam->audibleGain(), 1.0f);

  world.SetTimeScale(1);
  m->SetBattleTheme();
  m->SetPauseTheme(true);
  EXPECT_EQ(mixer.target(), battlePause);
  m->SetPauseTheme(false);
  EXPECT_EQ(mixer.target(), battle);

  // SetStage changes the stage alone.
  m->SetStage(SoundManager::Stage::Menu);
  EXPECT_EQ(mixer.target(), battle);
  EXPECT_EQ(m->stage(), SoundManager::Stage::Menu);
}

TEST_F(SoundManagerTest, MusicOffIsRememberedAcrossRuns) {
  fs::path dir = fs::temp_directory_path() / ("ironfield-music-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path file = dir / "prefs.json";
  {
    engine::PreferenceStore& store = engine::Prefs::Store();
    store.Open(file);
    SoundManager* m = Build(4);
    EXPECT_TRUE(SoundManager::music());
    EXPECT_TRUE(AllPlaying(*m));
    world.RunFrames(20);
    EXPECT_EQ(m->musicSources[0]->time(), m->musicSources[2]->time());
    m->SetEnableMusic(false);
    for (const auto& s : m->musicSources) EXPECT_FALSE(s->isPlaying());
    ASSERT_TRUE(store.Save());
  }
  // The next start reads the file afresh.
  engine::PreferenceStore next;
  ASSERT_TRUE(next.Open(file));
  EXPECT_EQ(next.GetInt(SoundManager::MUSIC_KEY, 1), 0);
  engine::Prefs::Store().Open(file);
  SoundManager* again = Build(4);
  EXPECT_FALSE(SoundManager::music());
  for (const auto& s : again->musicSources) EXPECT_FALSE(s->isPlaying());
  again->SetEnableMusic(true);
  EXPECT_TRUE(AllPlaying(*again));
  engine::Prefs::Store() = engine::PreferenceStore();  // back to memory for the other tests
  fs::remove_all(dir);
}
