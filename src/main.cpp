// The game's entry point.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/gl/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/core/json.h"
#include "engine/core/json_strict.h"
#include "game/EngineHooks.h"
#include "game/HeadlessBattle.h"
#include "game/Scenes.h"

namespace {
void Usage() {
  std::printf(
      "usage: game [--headless] [--frames N]\n"
      "       game --headless --battle FILE.json [--seed K] [--max-minutes M] [--summary FILE.json]\n"
      "  --headless        run without a window or sound\n"
      "  --frames N        stop after N frames\n"
      "  --battle FILE     run the battle set up in FILE (a hand-over configuration) to its end\n"
      "  --seed K          seed of the battle's random numbers (default 1)\n"
      "  --max-minutes M   stop an unfinished battle after M game minutes (default 30)\n"
      "  exit code 2: the command line or the battle file cannot be used (the message says where)\n"
      "  exit code 3: the battle could not be set up (more participants than starting bases)\n"
      "  --summary FILE    write the battle's summary there as well as to the standard output\n"
      "  (SDL_VIDEODRIVER=offscreen draws with no display)\n");
}

int RunHeadless(long frames) {
  engine::World world;
  RegisterScenes(world);
  world.LoadSceneNow("Boot");
  if (frames < 0) frames = 60;
  world.RunFrames(static_cast<int>(frames));
  engine::Log::Info("Ironfield ran headless for " + std::to_string(frames) + " frames, ending in the scene \"" +
                    world.activeSceneName() + "\".");
  return 0;
}

int RunBattle(const std::string& file, unsigned long seed, double maxMinutes, const std::string& summaryFile) {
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
  battle.seed = static_cast<uint32_t>(seed);
  battle.maxMinutes = maxMinutes;
  BattleSummary result = battle.Run();
  std::string summary = engine::json::ToJson(result);
  std::printf("%s\n", summary.c_str());
  if (!summaryFile.empty()) {
    std::ofstream out(summaryFile, std::ios::binary | std::ios::trunc);
    out << summary << "\n";
    if (!out) {
      engine::Log::Error("cannot write " + summaryFile);
      return 1;
    }
  }
  return result.refused ? 3 : 0;
}

int RunWindow(long frames) {
  engine::GlDevice::Options options;
  auto device = engine::GlDevice::Create(options);
  if (!device) {
    engine::Log::Error("cannot open a window: " + engine::GlDevice::error() +
                       " (try --headless, or SDL_VIDEODRIVER=offscreen)");
    return 1;
  }
  engine::GlRenderer renderer(device.get());
  engine::RenderBackend::SetCurrent(&renderer);
  long ran = 0;
  {
    engine::World world;
    engine::InputSystem input(world);
    engine::RenderSystem render;
    world.AddSystem(&input);
    world.AddSystem(&render);
    RegisterScenes(world);
    world.LoadSceneNow("Boot");
    // The menu has nothing to draw yet: a camera kept across scenes shows its clear colour.
    engine::GameObject* camera = world.CreateObject("Main Camera");
    camera->AddComponent<engine::Camera>();
    camera->DontDestroyOnLoad();
    ran = engine::RunWindowed(world, *device, frames);
  }
  engine::RenderBackend::SetCurrent(nullptr);
  engine::Log::Info("Ironfield ran " + std::to_string(ran) + " frames in a window.");
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  long frames = -1;
  bool headless = false;
  std::string battleFile, summaryFile;
  unsigned long seed = 1;
  double maxMinutes = 30;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a == "--frames" && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--battle" && i + 1 < argc) {
      battleFile = argv[++i];
    } else if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      const char* text = argv[++i];
      seed = std::strtoul(text, &end, 10);
      if (end == text || *end != '\0') {
        std::fprintf(stderr, "--seed takes a whole number: %s\n", text);
        return 2;
      }
    } else if (a == "--max-minutes" && i + 1 < argc) {
      char* end = nullptr;
      const char* text = argv[++i];
      maxMinutes = std::strtod(text, &end);
      if (end == text || *end != '\0' || !std::isfinite(maxMinutes) || maxMinutes <= 0 || maxMinutes > 24 * 60) {
        std::fprintf(stderr, "--max-minutes takes a number of game minutes above 0, at most a day: %s\n", text);
        return 2;
      }
    } else if (a == "--summary" && i + 1 < argc) {
      summaryFile = argv[++i];
    } else {
      std::fprintf(stderr, "unknown option: %s\n", a.c_str());
      Usage();
      return 2;
    }
  }

  engine::Prefs::Store().Open(engine::PreferenceStore::DefaultFile());
  InstallEngineHooks();
  int rc = !battleFile.empty() ? RunBattle(battleFile, seed, maxMinutes, summaryFile)
           : headless          ? RunHeadless(frames)
                               : RunWindow(frames);
  engine::Prefs::Save();
  return rc;
}
