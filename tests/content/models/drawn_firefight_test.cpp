// Drawing changes nothing in a fight: every weapon's firefight drawn offscreen
// every frame at the fixed frame time (GL where a context can be made, else
// the null renderer's drawn path) ends as the same fight run headless without
// looks, and leaves the shared generator where it was.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include "content/models/unit_looks.h"
#include "engine/app/application.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/render_backend.h"
#include "presentation/EffectsLibrary.h"
#include "support/staged_battle.h"

namespace {

struct Ending {
  std::string units;
  /// The effect types of the shots that were seen in flight.
  std::set<int> seen;
  uint32_t next = 0;
  int lost = 0;
};

/// Each unit's faction, kind, place and health, to the bit.
Ending Fight(bool looks, engine::RenderBackend* drawnWith) {
  content::models::SetLooks(looks);
  staged::Stage stage;
  std::string error;
  EXPECT_TRUE(staged::LoadStage(std::string(IRONFIELD_STAGES_DIR) + "/firefight.json", stage, &error)) << error;
  if (drawnWith) engine::RenderBackend::SetCurrent(drawnWith);
  Ending out;
  {
    staged::StagedBattle battle;
    EXPECT_TRUE(battle.SetUp(stage, &error)) << error;
    if (drawnWith) {
      battle.AddCamera();
      battle.EnableRendering();
    }
    const int placed = battle.mechsPlaced;
    // Ten seconds at the fixed frame time, noting which of the weapons' particles are in the air.
    for (int frame = 0; frame < 300; ++frame) {
      battle.world.Frame();
      if (EffectsLibrary* library = EffectsLibrary::Find())
        for (auto type : {EffectsLibrary::EffectType::Tracer, EffectsLibrary::EffectType::Shell,
                          EffectsLibrary::EffectType::Plasma, EffectsLibrary::EffectType::RocketSmoke,
                          EffectsLibrary::EffectType::LightingFlash})
          if (library->emitter(type)->particleCount() > 0) out.seen.insert(static_cast<int>(type));
    }
    std::ostringstream s;
    auto bits = [](float f) {
      uint32_t u;
      std::memcpy(&u, &f, sizeof u);
      return u;
    };
    int left = 0;
    for (Faction* f : battle.scenario->factions)
      for (Unit* u : f->units()) {
        const engine::Vector3 p = u->position();
        s << f->id << ' ' << u->gameObject().name() << ' ' << bits(p.x) << ' ' << bits(p.y) << ' ' << bits(p.z) << ' '
          << bits(u->health) << '\n';
        left += dynamic_cast<Mech*>(u) ? 1 : 0;
      }
    out.units = s.str();
    out.lost = placed - left;
    out.next = engine::Random::Shared().NextU32();
  }
  engine::RenderBackend::SetCurrent(nullptr);
  content::models::SetLooks(true);
  return out;
}

TEST(DrawnFirefightTest, EveryWeaponDrawnEveryFrameEndsAsTheFightRunHeadless) {
  const Ending plain = Fight(false, nullptr);
  EXPECT_GT(plain.lost, 3) << "a fight with losses, destructions among them";

  engine::GlDevice::Options o;
  o.hidden = true;
  o.width = 320;
  o.height = 180;
  o.vsync = false;
  std::unique_ptr<engine::GlDevice> device = engine::GlDevice::Create(o);
  std::unique_ptr<engine::GlRenderer> gl;
  engine::NullRenderer null;
  if (device) gl = std::make_unique<engine::GlRenderer>(device.get());
  engine::Screen::SetSize(320, 180);
  SCOPED_TRACE(gl ? "drawn through GL" : "drawn through the null renderer: " + engine::GlDevice::error());
  const Ending drawn = Fight(true, gl ? static_cast<engine::RenderBackend*>(gl.get()) : &null);
  EXPECT_EQ(plain.units, drawn.units);
  EXPECT_EQ(plain.next, drawn.next) << "drawing drew from the shared generator";
  EXPECT_EQ(drawn.seen.size(), 5u) << "gatling tracers, cannon shells, plasma, rockets' smoke and lightning all flew";
  if (gl) {
    // And once more through the null renderer, which plans every call but draws none.
    const Ending planned = Fight(true, &null);
    EXPECT_EQ(plain.units, planned.units);
    EXPECT_EQ(plain.next, planned.next);
  }
}

}  // namespace
