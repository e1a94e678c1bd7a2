// The game's entry point.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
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
    engine::World world;
    GameSystems systems(world);
    QuitOnSignal signals;
    world.AddSystem(&signals);
    auto probe = MakeProbe(world);
    engine::AudioSystem audio(world);
    engine::Random::InitState(options.seed);
    RegisterScenes(world);
    languageOk = ApplyLanguage(options.language);
    // The ears outlive the battle scene (the menu plays music too) and follow its camera while it lasts.
    engine::GameObject* ears = world.CreateObject("Listener");
    ears->AddComponent<engine::AudioListener>();
    ears->AddComponent<EarsOverTheView>();
    ears->DontDestroyOnLoad();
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
  int rc = !options.battleFile.empty() ? (options.headless ? RunBattle(options) : RunBattleWindow(options))
           : options.headless          ? RunHeadless(options.frames, options.language)
                                       : RunWindow(options.frames, options.language);
  engine::Prefs::Save();
  engine::AudioDevice::Close();
  return rc;
}
