// The game's entry point.
#include <csignal>
#include <filesystem>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/audio/SoundContent.h"
#include "engine/app/application.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/gl/sdl_platform.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/core/random.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/core/json.h"
#include "engine/core/json_strict.h"
#include "content/models/unit_looks.h"
#include "game/BattleScene.h"
#include "player/DynamicCamera.h"
#include "game/CommandLine.h"
#include "game/EngineHooks.h"
#include "game/GameSystems.h"
#include "game/HeadlessBattle.h"
#include "game/RefusalScene.h"
#include "game/Scenes.h"
#include "game/ScriptedScenario.h"
#include "game/ScriptedScenes.h"
#include "game/ServiceTemplates.h"
#include "content/content_paths.h"
#include "game/SoundTemplates.h"
#include "game/TestProbe.h"
#include "foundation/Game.h"

namespace {
/// How long a window shows why the game cannot start: ten seconds at 30 frames a second.
constexpr int64_t REFUSAL_FRAMES = 300;
// The signal that asked a headless battle to stop, or 0.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

/// In a window, SIGINT and SIGTERM end the game as closing the window does: the
/// loop ends after the frame, the quit notification saves the progress.
class QuitOnSignal : public engine::System {
 public:
  QuitOnSignal() {
    gStopSignal = 0;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
  }
  ~QuitOnSignal() override {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
  QuitOnSignal(const QuitOnSignal&) = delete;
  QuitOnSignal& operator=(const QuitOnSignal&) = delete;
  void BeginFrame() override {
    if (gStopSignal != 0 && !engine::Application::quitRequested()) {
      engine::Log::Info("Signal " + std::to_string(static_cast<int>(gStopSignal)) + ": the game quits.");
      engine::Application::Quit();
    }
  }
};

/// The window's options with its size and full-screen state from the last run.
engine::GlDevice::Options WindowOptions() {
  engine::GlDevice::Options options;
  engine::WindowPrefs::Apply(options);
  return options;
}

/// The test probe, when IRONFIELD_PROBE names its file.
std::unique_ptr<TestProbe> MakeProbe(engine::World& world) {
  const std::string file = TestProbe::FileFromEnvironment();
  if (file.empty()) return nullptr;
  engine::Log::Info("The test probe writes to " + file + ".");
  auto probe = std::make_unique<TestProbe>(world, file);
  world.AddSystem(probe.get());
  return probe;
}

/// The language asked for on the command line, for this run only.
bool ApplyLanguage(int language) {
  if (language < 0) return true;
  std::string error;
  if (ServiceTemplates::UseLanguageForThisRun(language, &error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

int RunHeadless(int64_t frames, int language) {
  engine::World world;
  engine::AudioSystem audio(world);
  RegisterScenes(world);
  world.LoadSceneNow("Boot");
  if (!ApplyLanguage(language)) return 2;
  if (frames < 0) frames = 60;
  world.RunFrames(static_cast<int>(frames));
  engine::Log::Info("Ironfield ran headless for " + std::to_string(frames) + " frames, ending in the scene \"" +
                    world.activeSceneName() + "\".");
  engine::Application::NotifyQuitting();
  return 0;
}

int RunBattle(const CommandLine& options) {
  const std::string& file = options.battleFile;
  std::string text, why;
  if (!engine::json::ReadTextFile(file, BattleConfigLimits::MAX_FILE_BYTES, text, &why)) {
    engine::Log::Error(file + ": " + why);
    return 2;
  }
  HeadlessBattle battle;
  std::string error;
  if (!ParseBattleConfig(text, battle.config, &error, file, BattleConfigLimits::FromContent(), &battle.difficulties)) {
    engine::Log::Error(error);
    return 2;
  }
  battle.seed = options.seed;
  battle.maxMinutes = options.maxMinutes;
  // SIGINT and SIGTERM stop the battle where it stands; its summary is still written.
  battle.stopRequested = [] { return gStopSignal != 0; };
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  bool started = false;
  battle.everyFrame = [&file, &started](engine::World&) {
    if (!started) engine::Log::Info("The battle of " + file + " is set up and under way.");
    started = true;
  };
  BattleProfile profile;
  BattleSummary result = battle.Run(options.profile ? &profile : nullptr);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::string summary = engine::json::ToJson(result);
  // The profile goes last, beside the wall time: neither repeats from run to run.
  if (options.profile && !summary.empty() && summary.back() == '}') {
    summary.pop_back();
    summary += ",\"profile\":" + engine::json::ToJson(profile) + "}";
  }
  std::printf("%s\n", summary.c_str());
  std::fflush(stdout);
  if (!options.summaryFile.empty()) {
    std::ofstream out(options.summaryFile, std::ios::binary | std::ios::trunc);
    out << summary << "\n";
    out.close();
    if (!out) {
      engine::Log::Error("cannot write " + options.summaryFile);
      return 1;
    }
  }
  if (result.interrupted) return 128 + static_cast<int>(gStopSignal);
  return result.refused ? 3 : 0;
}

/// Keeps the ears over the centre of the battle camera's view, where the player looks.
class EarsOverTheView : public engine::Component {
 protected:
  void LateUpdate() override {
    if (!rig_) rig_.reset(DynamicCamera::Find());
    if (DynamicCamera* rig = rig_.get()) transform().SetPosition(rig->position());
  }

 private:
  engine::Ref<DynamicCamera> rig_;
};

/// A world for a battle drawn in the window: input, drawing, navigation, ray casts and sound,
/// quitting on SIGINT and SIGTERM, the test probe when asked for, the game's scenes, the seeded generator, and ears that outlive the battle scene (the menu
/// plays music too) and follow its camera while it lasts.
struct BattleWorld {
  engine::World world;
  GameSystems systems{world};
  QuitOnSignal signals;
  std::unique_ptr<TestProbe> probe;
  std::optional<engine::AudioSystem> audio;
  explicit BattleWorld(uint32_t seed) {
    world.AddSystem(&signals);
    probe = MakeProbe(world);
    audio.emplace(world);
    engine::Random::InitState(seed);
    RegisterScenes(world);
    engine::GameObject* ears = world.CreateObject("Listener");
    ears->AddComponent<engine::AudioListener>();
    ears->AddComponent<EarsOverTheView>();
    ears->DontDestroyOnLoad();
  }
};

/// The battle of a file in a window, played by the person at the keyboard; continue at its end opens the menu.
int RunBattleWindow(const CommandLine& options) {
  const std::string& file = options.battleFile;
  std::string text, why;
  if (!engine::json::ReadTextFile(file, BattleConfigLimits::MAX_FILE_BYTES, text, &why)) {
    engine::Log::Error(file + ": " + why);
    return 2;
  }
  Scenario::Config config;
  std::vector<int> difficulties;
  std::string error;
  if (!ParseBattleConfig(text, config, &error, file, BattleConfigLimits::FromContent(), &difficulties)) {
    engine::Log::Error(error);
    return 2;
  }
  auto device = engine::GlDevice::Create(WindowOptions());
  if (!device) {
    engine::Log::Error("cannot open a window: " + engine::GlDevice::error() +
                       " (try --headless, or SDL_VIDEODRIVER=offscreen)");
    return 1;
  }
  engine::GlRenderer renderer(device.get());
  engine::RenderBackend::SetCurrent(&renderer);
  long ran = 0;
  bool languageOk = true, refused = false;
  {
    BattleWorld battleWorld(options.seed);
    engine::World& world = battleWorld.world;
    languageOk = ApplyLanguage(options.language);
    auto previous = SinglePlayerScenario::gameConfigSource;
    SinglePlayerScenario::gameConfigSource = [&config] { return &config; };
    world.LoadSceneNow("Map");
    if (SinglePlayerScenario* s = FindBattleScenario()) s->botDifficulties = difficulties;
    if (languageOk) {
      world.Frame();
      SinglePlayerScenario* s = FindBattleScenario();
      refused = !s || s->refused();
      if (!refused) {
        engine::Log::Info("The battle of " + file + " is set up; " +
                          (config.demo ? "it is yours to watch." : "it is yours to play."));
        ran = engine::RunWindowed(world, *device, options.frames);
      }
    }
    SinglePlayerScenario::gameConfigSource = previous;
  }
  engine::RenderBackend::SetCurrent(nullptr);
  if (!languageOk) return 2;
  engine::Log::Info("Ironfield ran " + std::to_string(ran) + " frames in a window.");
  if (gStopSignal != 0) return 128 + static_cast<int>(gStopSignal);
  return refused ? 3 : 0;
}

/// A staged scene started directly: shown in the window until it closes, or its paused frame
/// written as a picture, or every frame at 1/30 s written into a folder until its script is done.
int RunScene(const CommandLine& options) {
  if (!scripted_scenes::Find(options.scene)) {
    std::string names;
    for (const scripted_scenes::Entry& e : scripted_scenes::Scenes()) names += " " + e.name;
    engine::Log::Error("there is no scene \"" + options.scene + "\"; the staged scenes are:" + names);
    return 2;
  }
  if (!options.recordFolder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.recordFolder, ec);
    if (ec) {
      engine::Log::Error("cannot make the folder " + options.recordFolder + ": " + ec.message());
      return 1;
    }
  }
  engine::GlDevice::Options deviceOptions;
  auto device = engine::GlDevice::Create(deviceOptions);
  if (!device) {
    engine::Log::Error("cannot open a window: " + engine::GlDevice::error() + " (try SDL_VIDEODRIVER=offscreen)");
    return 1;
  }
  engine::GlRenderer renderer(device.get());
  engine::RenderBackend::SetCurrent(&renderer);
  int rc = 0;
  {
    BattleWorld battleWorld(options.seed);
    engine::World& world = battleWorld.world;
    if (!ApplyLanguage(options.language)) rc = 2;
    if (rc == 0) {
      world.LoadSceneNow(options.scene);
      engine::SdlPlatform platform(*device);
      const bool fixed = !options.snapshotFile.empty() || !options.recordFolder.empty();
      // The interface's fades run on unscaled time: a second after the pause they are over.
      constexpr int SETTLE_FRAMES = 30;
      // The video's last moments after its last command.
      constexpr int TAIL_FRAMES = 90;
      int64_t frames = 0, settled = -1, tail = -1, written = 0;
      bool shot = false;
      while (options.frames < 0 || frames < options.frames) {
        if (!platform.PumpEvents() || engine::Application::quitRequested()) break;
        world.Frame(fixed ? 1.0f / 30 : platform.PaceFrame());
        ++frames;
        ScriptedScenario* scenario = scripted_scenes::FindScenario();
        if (!scenario || scenario->refused()) {
          rc = 3;
          break;
        }
        if (!options.recordFolder.empty()) {
          char name[32];
          std::snprintf(name, sizeof name, "frame-%05lld.png", static_cast<long long>(written++));
          const std::string file = (std::filesystem::path(options.recordFolder) / name).string();
          if (!engine::RenderSystem::CaptureScreenshot(file)) {
            engine::Log::Error("cannot write " + file);
            rc = 1;
            break;
          }
          if (scenario->scriptDone() && tail < 0) tail = TAIL_FRAMES;
          if (tail >= 0 && (tail-- == 0 || engine::Time::timeScale() == 0)) break;
        } else if (!options.snapshotFile.empty()) {
          if (settled < 0 && engine::Time::timeScale() == 0) settled = SETTLE_FRAMES;
          if (settled >= 0 && settled-- == 0) {
            if (!engine::RenderSystem::CaptureScreenshot(options.snapshotFile)) {
              engine::Log::Error("cannot write " + options.snapshotFile);
              rc = 1;
            } else {
              shot = true;
              engine::Log::Info("The scene " + options.scene + " is written to " + options.snapshotFile + ".");
            }
            break;
          }
        }
      }
      if (!options.snapshotFile.empty() && rc == 0 && !shot) {
        engine::Log::Error("The scene " + options.scene + " ended before its script paused the game; nothing is written.");
        rc = 1;
      }
      if (!options.recordFolder.empty() && rc == 0)
        engine::Log::Info("The scene " + options.scene + " is recorded: " + std::to_string(written) + " frames in " +
                          options.recordFolder + ".");
      engine::Application::NotifyQuitting();
    }
  }
  engine::RenderBackend::SetCurrent(nullptr);
  return rc;
}

int RunWindow(int64_t frames, int language) {
  auto device = engine::GlDevice::Create(WindowOptions());
  if (!device) {
    engine::Log::Error("cannot open a window: " + engine::GlDevice::error() +
                       " (try --headless, or SDL_VIDEODRIVER=offscreen)");
    return 1;
  }
  engine::GlRenderer renderer(device.get());
  engine::RenderBackend::SetCurrent(&renderer);
  // Content that cannot be loaded is told in the window, which then closes by itself.
  const std::string contentError = BattleContentError();
  long ran = 0;
  bool languageOk = true;
  {
    engine::World world;
    GameSystems systems(world);
    QuitOnSignal signals;
    world.AddSystem(&signals);
    auto probe = MakeProbe(world);
    engine::AudioSystem audio(world);
    if (!contentError.empty()) {
      engine::Log::Error("The game cannot start: " + contentError);
      BuildRefusalScene(world, "The game cannot start: " + contentError);
      ran = engine::RunWindowed(world, *device, frames > 0 ? frames : REFUSAL_FRAMES);
    } else {
      RegisterScenes(world);
      world.LoadSceneNow("Boot");
      languageOk = ApplyLanguage(language);
      CreateScreenClearCamera(world);
      if (languageOk) ran = engine::RunWindowed(world, *device, frames);
    }
  }
  engine::RenderBackend::SetCurrent(nullptr);
  if (!languageOk) return 2;
  engine::Log::Info("Ironfield ran " + std::to_string(ran) + " frames in a window.");
  if (gStopSignal != 0) return 128 + static_cast<int>(gStopSignal);
  return contentError.empty() ? 0 : 3;
}
}  // namespace

int main(int argc, char** argv) {
  CommandLine options;
  std::string error;
  if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), &error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), CommandLine::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", CommandLine::Usage().c_str());
    return 0;
  }

  engine::Prefs::Store().Open(engine::PreferenceStore::DefaultFile());
  InstallEngineHooks();
  ServiceTemplates::Register(content::GameFolder());
  InstallBattleHandOver();
  // A window plays sound when a device opens; headless runs are silent by design.
  if (!options.headless) engine::AudioDevice::Open();
  else engine::AudioDevice::OpenNull(engine::AudioDevice::kDefaultVoices, "running headless");
  Game::InitAudioListaner();
  SoundTemplates::Register(content::audio::Folder());
  // Nothing is drawn headless: templates carry their named parts but no meshes.
  if (options.headless) content::models::SetLooks(false);
  int rc = !options.scene.empty()       ? RunScene(options)
           : !options.battleFile.empty() ? (options.headless ? RunBattle(options) : RunBattleWindow(options))
           : options.headless          ? RunHeadless(options.frames, options.language)
                                       : RunWindow(options.frames, options.language);
  engine::Prefs::Save();
  engine::AudioDevice::Close();
  return rc;
}
