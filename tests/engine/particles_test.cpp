// Emitters: rate and bursts, stop letting particles expire, restart on
// activation, gravity, life-time modules, and the simulation's generator untouched.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"

using namespace engine;

namespace {

TEST(ParticlesTest, EmitsAtItsRateAndStopLetsLiveParticlesExpire) {
  World world;
  world.fixedDeltaTime = 0.1f;
  auto* ps = world.CreateObject("fx")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 10;
  ps->startLifetime = 1;
  ps->bursts = {{0.0f, 5}};
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
  // The burst at time 0 gives 5 and the rate gives 10 x 0.5 = 5 more.
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 5 + 5);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  // The burst particles are now 0.9 old, just short of their lifetime of 1, so all ten must still
  // count.
  ps->Simulate(0.4f);
  EXPECT_EQ(ps->particleCount(), 10) << "no new ones, the old ones live on";
  EXPECT_TRUE(ps->isAlive());
  // Now 1.1 has passed since the stop, so even the youngest particle has outlived its lifetime.
  ps->Simulate(0.7f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());

  // Scaled time drives it through the loop; a paused game freezes it.
  ps->Play();
  // Not even the burst due at time 0 comes out while scaled time stands still.
  world.SetTimeScale(0);
  world.RunFrames(10);
  EXPECT_EQ(ps->particleCount(), 0);
  world.SetTimeScale(1);
  // Play started the emitter's clock again, so the burst fires a second time, and 10 x 0.2 adds 2.
  world.Frame(0.2f);
  EXPECT_EQ(ps->particleCount(), 5 + 2);
}

TEST(ParticlesTest, ActivationRestartsAndOneShotEmittersEnd) {
  World world;
  GameObject* o = world.CreateObject("fx");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 1;
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 3}};
  // Far longer than the duration, so the burst is still there when the emitter ends at 1.
  ps->startLifetime = 10;
  ps->Simulate(1.5f);
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_FALSE(ps->isPlaying()) << "a one-shot emitter ends after its duration";
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(ps->particleCount(), 0) << "activation clears and plays again";
  EXPECT_TRUE(ps->isPlaying());
  // The burst fires anew; 6 here would mean the old particles had survived the reactivation.
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST(ParticlesTest, EmitWithSettingsGravityAndLifetimeModules) {
  World world;
  auto* ps = world.CreateObject("fx")->AddComponent<ParticleSystem>();
  // Stops the emitter's own output, so only the two particles from Emit are counted; Emit works on
  // a stopped system.
  ps->Stop();
  ps->gravityModifier = 1;
  ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
  ps->colorOverLifetime.keys = {{0.0f, Color::white()}, {1.0f, Color(1, 1, 1, 0)}};
  ParticleSystem::EmitParams e;
  e.position = {1, 2, 3};
  e.velocity = {0, 10, 0};
  e.startSize = 2;
  e.startLifetime = 2;
  e.startColor = Color::red();
  ps->Emit(e, 2);
  ASSERT_EQ(ps->particleCount(), 2);
  // Taken as one step, with gravity applied before the move: velocity becomes 0.19 and height 2 +
  // 0.19 = 2.19. Smaller steps would end higher, near 7.1.
  ps->Simulate(1.0f);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.velocity.y, 10 - 9.81f, 1e-4f);
  EXPECT_NEAR(p.position.y, 2 + 10 - 9.81f, 1e-4f);
  EXPECT_EQ(p.size, 2) << "the start size stays; the curve scales what is drawn";

  GameObject* camObj = world.CreateObject("cam");
  camObj->transform().SetPosition({1, 2, -10});
  auto* cam = camObj->AddComponent<Camera>();
  for (auto mode : {ParticleRenderMode::Billboard, ParticleRenderMode::HorizontalBillboard, ParticleRenderMode::Stretch}) {
    ps->renderMode = mode;
    const Mesh* m = ps->DrawMesh(*cam);
    // Four corners for each of the two particles, in every mode.
    ASSERT_EQ(m->vertexCount(), 8);
    EXPECT_NEAR(m->colors()[0].a, 0.5f, 1e-4f) << "half-way through its life";
    EXPECT_NEAR(m->colors()[0].r, 1.0f, 1e-4f);
    if (mode == ParticleRenderMode::Billboard) {
      // Corners 0 and 2 are opposite, so a quad of side 1 has a diagonal of sqrt(2).
      EXPECT_NEAR(Vector3::Distance(m->vertices()[0], m->vertices()[2]), std::sqrt(2.0f), 1e-4f) << "size 2 x 0.5";
    }
    if (mode == ParticleRenderMode::HorizontalBillboard) {
      EXPECT_FLOAT_EQ(m->vertices()[0].y, m->vertices()[2].y);
    }
  }
}

TEST(ParticlesTest, ShapesDrawFromTheVisualGeneratorOnly) {
  World world;
  Random::InitState(42);
  // A separate generator with the same seed foretells the shared one's first draw; a single draw
  // by the emitter would shift it.
  uint32_t expected = RandomGenerator(42).NextU32();
  auto* ps = world.CreateObject("fx")->AddComponent<ParticleSystem>();
  for (auto s : {ParticleShape::Point, ParticleShape::Sphere, ParticleShape::Hemisphere, ParticleShape::Cone}) {
    ps->shape = s;
    ps->Emit(20);
  }
  EXPECT_EQ(Random::Shared().NextU32(), expected);
  EXPECT_EQ(ps->particleCount(), 80);
  ps->maxParticles = 80;
  // Four shapes of 20 already fill the limit, so none of these five is added.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 80) << "capped at maxParticles";
}

}  // namespace
