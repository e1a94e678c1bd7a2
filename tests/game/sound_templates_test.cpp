// The shipped sound data: the template "SoundManager" made from content/audio
// with the clips the build synthesised, the pause mixes, the effects' clip
// sets, and a missing sound file reported once and left silent.
#include "support/sound_fixture.h"
#include "game/SoundTemplates.h"

#include <gtest/gtest.h>

#include "content/audio/SoundContent.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "foundation/Game.h"
#include "foundation/PlatformHooks.h"
#include "game/EngineHooks.h"
#include "game/services/SoundManager.h"

namespace {
// Runs the sound manager and the clip lookup against the real content files in a small test world.
// The first test lets Find() build the manager from its template, carries it through a scene
// change, then switches themes and reads the mixer gains and the listener volume back. The second
// walks the clip sets and collects log warnings for bad names. The last one removes the registered
// template first, so a refused registration can be told from an earlier success.
bool AllPlaying(const SoundManager& m) {
  for (const auto& s : m.musicSources)
    if (!s || !s->isPlaying()) return false;
  // An empty list counts as not playing, so a manager without sources cannot pass by skipping the
  // loop.
  return !m.musicSources.empty();
}

class SoundTemplatesTest : public playertest::SoundFixture {};
}  // namespace

TEST_F(SoundTemplatesTest, FindMakesTheManagerFromItsTemplateOnceAndKeepsItAcrossScenes) {
  engine::World world;
  engine::AudioSystem audio(world);
  world.RegisterScene("A", [](engine::World&) {});
  world.RegisterScene("B", [](engine::World&) {});
  world.LoadSceneNow("A");
  SoundManager* m = SoundManager::Find();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject().name(), "SoundManager");
  EXPECT_TRUE(m->valid());
  ASSERT_EQ(m->clips.size(), static_cast<size_t>(SoundManager::SOUND_COUNT));
  for (size_t i = 0; i < m->clips.size(); ++i) EXPECT_NE(m->clips[i], nullptr) << "sound " << i;
  ASSERT_EQ(m->musicSources.size(), 3u);
  EXPECT_TRUE(AllPlaying(*m));
  // The stems are one length, so they stay together.
  EXPECT_EQ(m->musicSources[0]->clip()->frames(), m->musicSources[2]->clip()->frames());
  // Unlike LoadSceneNow, this load is followed by a frame before anything is checked. The same
  // pointer and a count of 1 then show that Find() made no second manager.
  world.LoadScene("B");
  world.Frame();
  EXPECT_EQ(SoundManager::Find(), m);
  EXPECT_EQ(world.FindObjectsOfType<SoundManager>().size(), 1u);

  // The pause mixes silence the battle's effects at once and keep the interface.
  m->SetGameTheme();
  m->SetPauseTheme(true);
  EXPECT_EQ(m->audioMixer->FindGroup("Effects")->gain(), 0.0f);
  EXPECT_EQ(m->audioMixer->FindGroup("Interface")->gain(), 1.0f);
  m->SetBattleTheme();
  m->SetPauseTheme(true);
  EXPECT_EQ(m->audioMixer->FindGroup("Effects")->gain(), 0.0f);

  // The sound switch reaches the listener through the platform hooks.
  PlatformHooks saved = PlatformHooks::current();
  InstallEngineHooks();
  Game::SetSound(false);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  Game::SetSound(true);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  PlatformHooks::current() = saved;
}

TEST_F(SoundTemplatesTest, EveryEffectHasItsClipsAndAMissingFileStaysSilent) {
  for (const char* set : {"cannon", "gatling", "plasma", "laserBeam", "lightningBeam", "rocketFlight", "rocketImpact",
                          "explosionSmall", "explosionLarge", "droneMining", "repairDrone", "crateLanding",
                          "interfaceFocus", "interfaceClick", "interfaceTab", "interfaceToggle", "interfaceDrag",
                          "screenAppear", "screenDisappear"}) {
    const auto& clips = content::audio::ClipSet(set);
    EXPECT_FALSE(clips.empty()) << set;
    for (const auto& c : clips) EXPECT_NE(c, nullptr) << set;
  }
  EXPECT_EQ(content::audio::ClipSet("cannon").size(), 3u);
  EXPECT_TRUE(content::audio::ClipSet("laserBeam").front()->length() > 0);

  std::vector<std::string> warnings;
  // The sink holds a reference to the local vector, so the old sink must return before the test
  // ends. It is restored ahead of the ASSERT below, which may leave early.
  auto old = engine::Log::SetSink([&](engine::Log::Level, const std::string& m) { warnings.push_back(m); });
  EXPECT_EQ(content::audio::Clip("no_such_sound"), nullptr);
  EXPECT_EQ(content::audio::Clip("no_such_sound"), nullptr);
  EXPECT_EQ(content::audio::Clip("../outside"), nullptr);
  EXPECT_TRUE(content::audio::ClipSet("no_such_set").empty());
  engine::Log::SetSink(old);
  // Four lookups give three warnings: the repeated "no_such_sound" is reported once, "../outside"
  // is second, and the unknown set accounts for the third.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("no_such_sound.wav"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("not a plain file name"), std::string::npos) << warnings[1];
}

TEST(SoundTemplatesRefusal, AFolderWithoutTheFilesRegistersNothing) {
  // The template registry outlives a single test, so an entry left by an earlier one would make
  // Load and Find succeed below.
  engine::Resources::Remove("SoundManager");
  std::string error;
  auto old = engine::Log::SetSink([](engine::Log::Level, const std::string&) {});
  EXPECT_FALSE(SoundTemplates::Register("/nonexistent-ironfield-audio", &error));
  engine::Log::SetSink(old);
  EXPECT_NE(error.find("mixer.json"), std::string::npos) << error;
  EXPECT_EQ(engine::Resources::Load("SoundManager"), nullptr);
  engine::World world;
  EXPECT_EQ(SoundManager::Find(), nullptr);
}
