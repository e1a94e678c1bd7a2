// Global switches in the preference store, pausing, scene loading and the start-up scripts.
#include "foundation/Game.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "foundation/Boot.h"
#include "foundation/PlatformHooks.h"
#include "foundation/PlatformUIConfigure.h"
#include "foundation/QualityConfigure.h"
#include "game/ScriptedScenes.h"
#include "game/Scenes.h"

namespace {
// Needs no behaviour of its own: the size hook in the test below ignores which component it is
// handed and records only the size.
class FakeCamera : public engine::Component {};

// The hooks are one process-wide object and the preferences one shared store, so each test clears
// both on the way in and puts them back on the way out.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::DeleteAll();
    saved = PlatformHooks::current();
    PlatformHooks::current() = PlatformHooks{};
    // The hook captures this fixture, so it must not outlive it; TearDown puts the saved hooks
    // back while the fixture still exists.
    PlatformHooks::current().setListenerVolume = [this](float v) { volumes.push_back(v); };
  }
  void TearDown() override {
    PlatformHooks::current() = saved;
    engine::Prefs::DeleteAll();
  }
  PlatformHooks saved;
  std::vector<float> volumes;
};
}  // namespace

TEST_F(GameTest, SoundDefaultsOnAndTurnsTheListenerOff) {
  EXPECT_TRUE(Game::sound());
  Game::SetSound(false);
  EXPECT_FALSE(Game::sound());
  EXPECT_EQ(engine::Prefs::GetInt(Game::SOUND_KEY, -1), 0);
  Game::SetSound(true);
  EXPECT_EQ(engine::Prefs::GetInt(Game::SOUND_KEY, -1), 1);
  // Just the two SetSound calls reach the listener, off as 0 and on as 1; reading sound() before
  // them sends no volume.
  EXPECT_EQ(volumes, (std::vector<float>{0.0f, 1.0f}));

  // Writing the key directly goes round SetSound, so the listener still has volume 1 until the
  // init call reads the store.
  engine::Prefs::SetInt(Game::SOUND_KEY, 0);
  Game::InitAudioListaner();
  EXPECT_EQ(volumes.back(), 0.0f);
}

TEST_F(GameTest, DebugModeIsOffWithoutItsKey) {
  EXPECT_FALSE(Game::debugMode());
  Game::SetDebugMode(true);
  EXPECT_TRUE(Game::debugMode());
  EXPECT_EQ(engine::Prefs::GetInt(Game::DEBUG_KEY), 1);
  Game::SetDebugMode(false);
  EXPECT_FALSE(Game::debugMode());
  // Switching off stores a value and keeps the key, which gives ResetData below a key to remove.
  EXPECT_TRUE(engine::Prefs::HasKey(Game::DEBUG_KEY));

  Game::SetSound(false);
  Game::ResetData();
  EXPECT_FALSE(engine::Prefs::HasKey(Game::DEBUG_KEY));
  EXPECT_TRUE(Game::sound());
}

TEST_F(GameTest, PauseAndResumeLeaveTheTimeScaleAtOne) {
  engine::World world;
  // Starting from 0.25 separates the two possible rules: resuming sets 1 and does not bring back
  // the scale held before the pause.
  world.SetTimeScale(0.25f);
  Game::SetPause(true);
  EXPECT_EQ(world.timeScale(), 0.0f);
  Game::SetPause(false);
  EXPECT_EQ(world.timeScale(), 1.0f);
}

TEST_F(GameTest, BootRecordsDebugAndOpensTheMenu) {
  engine::World world;
  RegisterScenes(world);
  // Boot, Main, the battle and the tutorial, then the staged scenes the menu never loads.
  EXPECT_EQ(world.sceneCount(), 4 + static_cast<int>(scripted_scenes::Scenes().size()));
  world.LoadSceneNow("Boot");
  EXPECT_EQ(world.activeSceneIndex(), 0);
  ASSERT_NE(world.FindObjectOfType<Boot>(), nullptr);
  // Must be set between loading the scene and the first frame, because that frame records the flag
  // and opens Main, after which this Boot is gone.
  world.FindObjectOfType<Boot>()->debugMode = true;
  world.Frame();
  EXPECT_EQ(world.activeSceneName(), "Main");
  EXPECT_EQ(world.FindObjectOfType<Boot>(), nullptr);
  EXPECT_TRUE(Game::debugMode());

  Game::LoadScene(0);
  world.Frame();
  EXPECT_EQ(world.activeSceneName(), "Boot");
  // A further frame lets Boot move on to Main, so that Restart is called from there.
  world.Frame();
  Game::Restart();
  world.Frame();
  EXPECT_EQ(world.activeSceneName(), "Main");
  Game::LoadScene("Boot");
  world.Frame();
  EXPECT_EQ(world.activeSceneName(), "Boot");
}

TEST_F(GameTest, InterfaceSizeKeepsAVirtualHeight) {
  PlatformUIConfigure ui;
  struct Case {
    float w, h, size;
  } cases[] = {
      {1136, 640, 320}, {960, 640, 320}, {1280, 720, 320}, {2048, 1536, 384}, {800, 480, 320}, {1024, 700, 350},
  };
  // 1024x700 gives 350, half the height, and 2048x1536 gives 384, a quarter of it, while the
  // screens 480, 640 and 720 high share 320.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ui.CalculateSize(c.w, c.h), c.size) << c.w << "x" << c.h;
}

TEST_F(GameTest, ConfiguratorsApplyThroughThePlatformHooks) {
  std::vector<float> sizes;
  int fps = 0, quality = 0;
  bool expensive = false;
  auto& hooks = PlatformHooks::current();
  hooks.screenSize = [] { return engine::Vector2{1024, 700}; };
  hooks.setOrthographicSize = [&](engine::Component&, float s) { sizes.push_back(s); };
  hooks.setTargetFrameRate = [&](int f) { fps = f; };
  hooks.setQualityLevel = [&](int q, bool e) {
    quality = q;
    expensive = e;
  };

  engine::World world;
  world.Build([&] {
    auto* go = world.CreateObject("UI");
    auto* cam1 = world.CreateObject("Camera1")->AddComponent<FakeCamera>();
    auto* cam2 = world.CreateObject("Camera2")->AddComponent<FakeCamera>();
    auto* ui = go->AddComponent<PlatformUIConfigure>();
    // Filled after AddComponent yet still honoured, since the sizes are applied once the Build
    // callback has set everything up; no frame is run before the checks.
    ui->cameras = {cam1, cam2};
    go->AddComponent<QualityConfigure>();
  });
  EXPECT_EQ(sizes, (std::vector<float>{350, 350}));
  EXPECT_EQ(fps, 30);
  EXPECT_EQ(quality, 6);
  EXPECT_TRUE(expensive);
}
