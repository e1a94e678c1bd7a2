// Pooled effects and the shared emitters: removal after the delay, a reused
// instance starting afresh, the Emit forms taking what they are not given from
// the emitter, and a scene without a library emitting into nothing.
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "presentation/Effect.h"
#include "presentation/EffectsLibrary.h"
#include "support/effects_library.h"

using engine::Color;
using engine::Vector3;
using EffectType = EffectsLibrary::EffectType;

namespace {

// Drives effects through a World whose frames are advanced by hand, then reads back the state of
// the effect, the pool or the emitter. EffectsFixture puts a pool in the scene and describes a
// sounding effect, which Effect::Instantiate builds or takes back out of that pool. LibraryFixture
// instead builds a library of emitters and inspects the particles that the Emit forms leave in
// them. The last test has no fixture, since it must start from a scene where no library exists.
// Members that use the world are declared after it, because C++ initialises them in that order.
struct EffectsFixture : ::testing::Test {
  engine::World world;
  SceneResources* pool = world.CreateObject("SceneResources")->AddComponent<SceneResources>();
  std::shared_ptr<const engine::AudioClip> clip =
      engine::AudioClip::Create("boom", 8000, 1, std::vector<int16_t>(8000, 0));
  // The builder captures the fixture and reads clip when it runs, so the fixture has to outlive
  // any use of the template. The name is also the key under which the pool counts removed
  // instances.
  engine::Template boom{"Boom", [this](engine::GameObject& g) {
                          auto* source = g.AddComponent<engine::AudioSource>();
                          source->SetClip(clip);
                          auto* e = g.AddComponent<AutoRemoveAudioEffect>();
                          e->audioSource = source;
                          e->delay = 0;
                          e->pitchRange = {0.8f, 1.2f};
                        }};
  void SetUp() override { engine::AudioDevice::OpenNull(8); }
};

TEST_F(EffectsFixture, AnAutoRemovedEffectGoesAtItsFirstStepAndComesBackAfresh) {
  engine::AudioSystem audio{world};
  world.Frame();  // the pool starts
  // A copy, not a reference: it keeps the generator's state from before the effects are made, for
  // the comparison at the end.
  engine::RandomGenerator shared = engine::Random::Shared();
  auto* first = Effect::Instantiate<AutoRemoveAudioEffect>(boom, {1, 0, 2}, engine::Quaternion::identity());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(first->position(), Vector3(1, 0, 2));
  EXPECT_TRUE(first->audioSource->isPlaying());
  // Saved by value, because the reused instance is the same object and its source will hold the
  // new pitch by the time the two are compared.
  const float firstPitch = first->audioSource->pitch();
  EXPECT_GE(firstPitch, 0.8f);
  EXPECT_LE(firstPitch, 1.2f);

  // Delay 0: the first physics step after activation removes it, not the frame's update.
  world.Frame(0.01f);
  EXPECT_TRUE(first->gameObject().activeSelf()) << "no physics step has run yet";
  // 0.01 s was too short for a physics step; the further 0.05 s brings one. The object is then
  // deactivated and queued, not destroyed, which is why first can still be read.
  world.Frame(0.05f);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(pool->queued("Boom"), 1u);

  auto* again = Effect::Instantiate<AutoRemoveAudioEffect>(boom, {5, 0, 5}, engine::Quaternion::identity());
  EXPECT_EQ(again, first) << "the pooled instance is reused";
  EXPECT_EQ(again->timer(), 0.0f);
  EXPECT_TRUE(again->audioSource->isPlaying());
  EXPECT_NE(again->audioSource->pitch(), firstPitch) << "a new random pitch";
  EXPECT_EQ(again->position(), Vector3(5, 0, 5));
  // Both sides draw one number, from the saved copy and from the live generator. They agree as
  // long as nothing drew from the shared generator in between; one stray draw would put the live
  // one a step ahead.
  EXPECT_EQ(shared.NextU32(), engine::Random::Shared().NextU32()) << "pitches come from the visual generator";
}

// Calls Remove directly and runs no frame, so detaching, deactivating and queuing must all be
// finished when it returns.
TEST_F(EffectsFixture, AParentedEffectLeavesItsParentWhenRemoved) {
  engine::Template glow{"Glow", [](engine::GameObject& g) { g.AddComponent<ParticleEffect>(); }};
  auto* holder = world.CreateObject("Drone");
  Effect* e = Effect::Instantiate(glow, {0, 1, 0}, engine::Quaternion::identity(), &holder->transform());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->parent(), &holder->transform());
  e->Remove();
  EXPECT_EQ(e->parent(), nullptr);
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_EQ(pool->queued("Glow"), 1u);
}

struct LibraryFixture : ::testing::Test {
  engine::World world;
  EffectsLibrary* library = testing_effects::MakeLibrary(world);
  // The newest particle is taken to be the last in the list, so the emitter must already hold one.
  const engine::ParticleSystem::Particle& Last(EffectType t) const { return library->emitter(t)->particles().back(); }
};

TEST_F(LibraryFixture, EmitFormsTakeWhatTheyAreNotGivenFromTheEmitter) {
  EXPECT_EQ(EffectsLibrary::Find(), library);
  // The integer picks the form that takes a count; a float in the same place is a size, as in the
  // "size" row below.
  library->Emit(EffectType::Dust, {1, 2, 3}, 5);
  const engine::ParticleSystem& dust = *library->emitter(EffectType::Dust);
  ASSERT_EQ(dust.particleCount(), 5);
  for (const auto& p : dust.particles()) {
    EXPECT_EQ(p.position, Vector3(1, 2, 3));
    EXPECT_EQ(p.velocity, Vector3::zero());
    EXPECT_FLOAT_EQ(p.size, dust.startSize);
    EXPECT_FLOAT_EQ(p.startLifetime, dust.startLifetime);
    // The colour goes through 8-bit RGBA.
    EXPECT_NEAR(p.color.g, 0.4f, 0.5f / 255);
    // The channel must be a whole number of 255ths: 0.4 * 255 is 102.
    EXPECT_FLOAT_EQ(p.color.g * 255, std::round(p.color.g * 255));
  }

  // One row per Emit form: the call, the emitter it should reach and the values expected on the
  // new particle. Velocity needs no marker for "not given", because such a form is expected to
  // leave the particle at rest.
  struct Case {
    const char* form;
    std::function<void()> emit;
    EffectType type;
    Vector3 velocity;
    float size, lifetime;  // < 0: the emitter's
    Color color;           // a < 0: the emitter's
  };
  const Color red = Color::red(), mine{-1, -1, -1, -1};
  const Vector3 v{0, 4, 0}, zero;
  EffectsLibrary& l = *library;
  // The rows use different effect types, so a particle sent to the wrong emitter leaves the
  // expected count unchanged and fails its row. The last row passes 12 and expects PlasmaFlash,
  // which ties that index to the type.
  const std::vector<Case> cases = {
      {"position", [&] { l.Emit(EffectType::Track, {}); }, EffectType::Track, zero, -1, -1, mine},
      {"size", [&] { l.Emit(EffectType::FootTrack, {}, 0.7f); }, EffectType::FootTrack, zero, 0.7f, -1, mine},
      {"velocity", [&] { l.Emit(EffectType::Tracer, {}, v); }, EffectType::Tracer, v, -1, -1, mine},
      {"velocity, lifetime", [&] { l.Emit(EffectType::Shell, {}, v, 0.3f); }, EffectType::Shell, v, -1, 0.3f, mine},
      {"velocity, size, lifetime", [&] { l.Emit(EffectType::Plasma, {}, v, 0.6f, 0.3f); }, EffectType::Plasma, v,
       0.6f, 0.3f, mine},
      {"size, lifetime", [&] { l.Emit(EffectType::Scorch, {}, 1.5f, 9.0f); }, EffectType::Scorch, zero, 1.5f, 9, mine},
      {"size, colour", [&] { l.Emit(EffectType::Flash, {}, 1.5f, red); }, EffectType::Flash, zero, 1.5f, -1, red},
      {"colour", [&] { l.Emit(EffectType::Glow, {}, red); }, EffectType::Glow, zero, -1, -1, red},
      {"everything", [&] { l.Emit(EffectType::RocketSmoke, {}, v, 0.6f, 0.3f, red); }, EffectType::RocketSmoke, v,
       0.6f, 0.3f, red},
      {"by index", [&] { l.Emit(12, {}, v, 0.6f, 0.3f, red); }, EffectType::PlasmaFlash, v, 0.6f, 0.3f, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const engine::ParticleSystem& e = *library->emitter(c.type);
    const int before = e.particleCount();
    c.emit();
    // Fatal, unlike the checks below: without a new particle, Last would return an old one or read
    // an empty list.
    ASSERT_EQ(e.particleCount(), before + 1);
    const auto& p = Last(c.type);
    EXPECT_EQ(p.velocity, c.velocity);
    EXPECT_FLOAT_EQ(p.size, c.size < 0 ? e.startSize : c.size);
    EXPECT_FLOAT_EQ(p.startLifetime, c.lifetime < 0 ? e.startLifetime : c.lifetime);
    const Color want = c.color.a < 0 ? e.startColor : c.color;
    // Blue alone is compared, within half of one 8-bit step; the rows that pass red expect 0.
    EXPECT_NEAR(p.color.b, want.b, 0.5f / 255);
  }
}

TEST(EffectsLibraryTest, ASceneWithoutALibraryFindsNoneAndAShortLibraryTakesNothing) {
  engine::World world;
  EXPECT_EQ(EffectsLibrary::Find(), nullptr);
  auto* library = world.CreateObject("EffectsLibrary")->AddComponent<EffectsLibrary>();
  EXPECT_EQ(EffectsLibrary::Find(), library) << "a library made later is found";
  library->Emit(EffectType::Dust, {}, 3);  // no emitters at all
  // An index below the list's start must be turned away, just like one past its end, which is what
  // Dust is while the list is empty.
  library->Emit(-1, {}, {}, 1, 1, Color::white());
  EXPECT_EQ(library->liveParticles(), 0);
  engine::Object::Destroy(&library->gameObject());
  // Find is asked only after a frame has run, so that the destruction has taken effect.
  world.Frame();
  EXPECT_EQ(EffectsLibrary::Find(), nullptr) << "a freed library is forgotten";
}

}  // namespace
