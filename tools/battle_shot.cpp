// A staged battle moment as a picture: the stage (tools/stages/*.json) is set
// up and run headless at the fixed frame time, then drawn offscreen with the GL
// renderer from the battle camera's view over the drawn battlefield.
//
//   battle-shot --stage FILE.json --out FILE.png [--width W] [--height H] [--minimap FILE.png] [--effects] [--size S] [--no-interface]
//
// --minimap also writes the minimap as the battle interface would show it: the
// background baked at set-up, cut by the fog's discovered mask.
//
// --no-interface leaves the battle interface (the player's HUD and screens)
// out of the picture, to look at the battlefield alone.
//
// --size S sets the view's orthographic half-height, closer than the battle
// camera ever comes, to look at effects.
//
// --effects adds, where the camera looks, the thirteen emitters of the effects
// library side by side in their type order (a burst of each; left to right:
// Track, Tracer, Glow, ShellExplosion, Scorch, RocketSmoke, Shell, FootTrack,
// Dust, Flash, Plasma, LightingFlash, PlasmaFlash) and, behind them, a laser
// with two starts and a lightning beam.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/effects/effects_content.h"
#include "engine/core/random.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MiniMapController.h"
#include "offscreen.h"
#include "presentation/BeamEffects.h"
#include "presentation/Effect.h"
#include "presentation/EffectsLibrary.h"
#include "presentation/Creatures.h"
#include "presentation/MapEffects.h"
#include "ui/UIElement.h"
#include "support/staged_battle.h"

namespace {

using engine::Vector3;
using EffectType = EffectsLibrary::EffectType;

/// The beams behind the row, shown now so that the lightning jitters in the next step.
void ShowBeams(Vector3 at) {
  // Each looks along its beam, as a weapon's does, so the lightning jitters across it.
  const engine::Quaternion along = engine::Quaternion::LookRotation(Vector3::right(), Vector3::up());
  const Vector3 left = at + Vector3{-5, 0.9f, 0.4f};
  auto* laser = Effect::Instantiate<LaserEffect>(content::effects::LaserTemplate(), left, along);
  auto* bolt = Effect::Instantiate<LightingEffect>(content::effects::LightningTemplate(), left + Vector3{0, 0.2f, 1.1f}, along);
  if (laser) {
    laser->points = {{0, 0, 0}, {0, 0.5f, 0}};
    laser->Show(at + Vector3{5, 0.6f, 0.4f}, 0.2f);
  }
  if (bolt) bolt->Show(at + Vector3{5, 1.1f, 1.5f}, 0);
}

/// A burst of every emitter in a row across the view, as the weapons will use them.
void EmitRow(EffectsLibrary& library, Vector3 at) {
  engine::RandomGenerator& rng = engine::Random::Visual();
  for (int i = 0; i < EffectsLibrary::EFFECT_TYPES_COUNT; ++i) {
    const auto type = static_cast<EffectType>(i);
    const Vector3 c = at + Vector3{(static_cast<float>(i) - 6) * 0.85f, 0, -1.6f};
    const Vector3 lift{0, 0.7f, 0};
    switch (type) {
      case EffectType::Track:
      case EffectType::FootTrack:
        for (int k = 0; k < 5; ++k) library.Emit(type, c + Vector3{k % 2 ? 0.15f : -0.15f, 0.02f, 0.35f * static_cast<float>(k - 2)});
        break;
      case EffectType::Scorch:
        library.Emit(type, c + Vector3{0, 0.02f, 0}, 0.8f);
        break;
      case EffectType::Tracer:
      case EffectType::Shell:
        for (int k = 0; k < 3; ++k) library.Emit(type, c + lift + Vector3{0, 0, 0.4f * static_cast<float>(k - 1)}, Vector3{0, 0, 14});
        break;
      case EffectType::RocketSmoke:
      case EffectType::Dust:
      case EffectType::ShellExplosion:
        for (int k = 0; k < 6; ++k)
          library.Emit(type, c + lift + rng.insideUnitSphere() * 0.25f, rng.insideUnitSphere() * 0.4f, 0.45f, 1.0f);
        break;
      default:
        library.Emit(type, c + lift);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string stagePath, out, miniMapOut;
  int width = 1280, height = 720;
  bool effects = false;
  bool interface = true;
  float viewSize = 0;  // the camera's orthographic half-height; 0 keeps the stage's zoom
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--stage" && i + 1 < argc) {
      stagePath = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      viewSize = static_cast<float>(std::atof(argv[++i]));
    } else if (a == "--minimap" && i + 1 < argc) {
      miniMapOut = argv[++i];
    } else if (a == "--width" && i + 1 < argc) {
      width = std::atoi(argv[++i]);
    } else if (a == "--height" && i + 1 < argc) {
      height = std::atoi(argv[++i]);
    } else if (a == "--effects") {
      effects = true;
    } else if (a == "--no-interface") {
      interface = false;
    } else {
      stagePath.clear();
      break;
    }
  }
  if (stagePath.empty() || out.empty() || width < 16 || height < 16 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "usage: battle-shot --stage FILE.json --out FILE.png [--width W] [--height H] [--minimap FILE.png] [--effects] [--size S] [--no-interface]\n");
    return 2;
  }
  staged::Stage stage;
  std::string error;
  if (!staged::LoadStage(stagePath, stage, &error)) {
    std::fprintf(stderr, "battle-shot: %s\n", error.c_str());
    return 2;
  }
  tools::Offscreen screen;
  if (!screen.Open("battle-shot", width, height)) return 1;
  bool written = false;
  int drawCalls = 0;
  {
    staged::StagedBattle battle;
    if (!battle.SetUp(stage, &error)) {
      std::fprintf(stderr, "battle-shot: %s: %s\n", stagePath.c_str(), error.c_str());
      return 1;
    }
    engine::Camera* camera = battle.AddCamera();
    // Closer than the battle camera ever comes, to look at small things.
    if (camera && viewSize > 0) camera->orthographicSize = viewSize;
    battle.Run(stage.seconds);
    EffectsLibrary* library = EffectsLibrary::Find();
    if (effects) {
      const engine::Vector3 at = battle.WorldPoint(stage.lookAt, stage.lookFaction);
      ShowBeams(at);
      battle.world.Frame(0.05f);  // one physics step: the lightning's joints jitter into place
      if (library) EmitRow(*library, at);
    }
    if (!interface)  // the battlefield alone: the cameras that draw only the interface stay off
      for (engine::Camera* c : battle.world.FindObjectsOfType<engine::Camera>())
        if (c->cullingMask == 1u << UIElement::UI_LAYER) c->SetEnabled(false);
    battle.EnableRendering();
    battle.world.Frame();  // the frame that is kept
    drawCalls = screen.renderer->drawCalls();
    written = engine::RenderSystem::CaptureScreenshot(out);
    if (written && !miniMapOut.empty()) {
      auto* miniMap = battle.world.FindObjectOfType<MiniMapController>();
      if (!miniMap || !battle.map->fogController) {
        std::fprintf(stderr, "battle-shot: the battle has no minimap\n");
        return 1;
      }
      miniMap->SetBackgroundFogTexture(battle.map->fogController->fogTexture());
      auto texture = std::make_shared<engine::RenderTexture>(256);
      miniMap->SetRenderTexture(texture);
      battle.world.Frame();
      texture->ReadPixels();
      if (!texture->WritePNG(miniMapOut)) {
        std::fprintf(stderr, "battle-shot: cannot write %s\n", miniMapOut.c_str());
        return 1;
      }
      std::printf("battle-shot: wrote %s (256 x 256)\n", miniMapOut.c_str());
    }
    std::printf("battle-shot: %d buildings and %d mechs placed, %.1f s run, %d draw calls, %d live particles\n",
                battle.buildingsPlaced, battle.mechsPlaced, static_cast<double>(stage.seconds), drawCalls,
                library ? library->liveParticles() : 0);
    std::printf("battle-shot: the setting's environment: %zu creatures, %zu geysers, %zu storms\n",
                battle.world.FindObjectsOfType<Creature>().size(), battle.world.FindObjectsOfType<GayserEffect>().size(),
                battle.world.FindObjectsOfType<StormEffect>().size());
  }
  if (!written) {
    std::fprintf(stderr, "battle-shot: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("battle-shot: wrote %s (%d x %d)\n", out.c_str(), width, height);
  return 0;
}
