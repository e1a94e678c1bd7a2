// The authored effects: the battle scene's library of thirteen textured
// emitters, each platform's moving animation on its template, and the beams.
#include <gtest/gtest.h>

#include "battle/technology/TechnologySet.h"
#include "battle/units/HitController.h"
#include "battle/units/MechComponent.h"
#include "content/content_paths.h"
#include "content/effects/effects_content.h"
#include "content/models/unit_looks.h"
#include "content/units/unit_templates.h"
#include "engine/core/json_strict.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "foundation/SceneResources.h"
#include "presentation/BeamEffects.h"
#include "presentation/EffectsLibrary.h"
#include "presentation/MechMovingAnimation.h"

namespace {

// EffectsError is asked first, so a fault in the authored effects fails with its own text before
// any emitter is looked at. Building the library also makes it the one that Find returns, which is
// how the other tests reach it without a pointer.
TEST(EffectsContentTest, TheLibraryHoldsOneTexturedCappedEmitterPerType) {
  ASSERT_EQ(content::effects::EffectsError(), "");
  engine::World world;
  EffectsLibrary* library = content::effects::BuildEffectsLibrary(world);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(EffectsLibrary::Find(), library);
  // The list is indexed by effect type, so its size has to match before the loop below uses the
  // type number as an index.
  ASSERT_EQ(library->particleSystems.size(), static_cast<size_t>(EffectsLibrary::EFFECT_TYPES_COUNT));
  for (int i = 0; i < EffectsLibrary::EFFECT_TYPES_COUNT; ++i) {
    engine::ParticleSystem* p = library->emitter(i);
    ASSERT_NE(p, nullptr);
    SCOPED_TRACE(p->gameObject().name());
    EXPECT_FALSE(p->isPlaying()) << "emitters only take what is emitted into them";
    ASSERT_NE(p->sharedMaterial(), nullptr);
    // Particles fade at their edges through alpha, so an unblended shader would show each one as a
    // solid square.
    EXPECT_TRUE(engine::IsBlended(p->sharedMaterial()->shader));
    ASSERT_NE(p->sharedMaterial()->mainTexture(), nullptr);
    // This is the cap in the test's name: with 0 there would be no room for a single particle.
    EXPECT_GT(p->maxParticles, 0);
  }
  // Marks on the ground need both settings checked: the render mode lays the quad flat, and the
  // shader is the one for ground decals.
  const auto ground = engine::ParticleRenderMode::HorizontalBillboard;
  for (auto t : {EffectsLibrary::EffectType::Track, EffectsLibrary::EffectType::FootTrack, EffectsLibrary::EffectType::Scorch}) {
    EXPECT_EQ(library->emitter(t)->renderMode, ground);
    EXPECT_EQ(library->emitter(t)->sharedMaterial()->shader, engine::ShaderKind::GroundDecal);
  }
  EXPECT_EQ(library->emitter(EffectsLibrary::EffectType::Tracer)->renderMode, engine::ParticleRenderMode::Stretch);
  EXPECT_EQ(library->emitter(EffectsLibrary::EffectType::Shell)->renderMode, engine::ParticleRenderMode::Stretch);

  // The textures are shapes: clear at the corners, something at the centre.
  for (const char* name : {"dot", "spark", "smoke", "tread", "foot", "scorch", "plasma"}) {
    SCOPED_TRACE(name);
    auto tex = content::effects::ParticleTexture(name);
    ASSERT_NE(tex, nullptr);
    // The corner must be all but clear or the quad's square outline would show when blended. The
    // centre sample catches a texture that came out empty, which the corner check alone would
    // pass.
    EXPECT_LT(tex->GetPixel(0, 0).a, 0.05f);
    EXPECT_GT(tex->GetPixel(tex->width() / 2, tex->height() / 2).a, 0.3f);
  }
  // An unknown name gives null, not some default picture.
  EXPECT_EQ(content::effects::ParticleTexture("none"), nullptr);
}

// Each case swaps one fragment of the shipped text. That text is first shown to pass unchanged, so
// a refusal can only come from the swap.
TEST(EffectsContentTest, AWrongEmittersFileIsRefusedNamingTheField) {
  std::string text;
  std::string why;
  ASSERT_TRUE(engine::json::ReadTextFile(content::Directory() / "effects" / "emitters.json", 1u << 20, text, &why)) << why;
  std::string error;
  ASSERT_TRUE(content::effects::CheckEmitters(text, "emitters.json", &error)) << error;
  struct Case {
    // The fragment in from has to match the shipped file to the letter, spaces included, and only
    // its first occurrence is replaced. This is why the faults can name a fixed index such as
    // emitters[0].
    std::string from, to, fault;
  };
  // An emitter's place in the list must agree with its type: entry 1 has to be Tracer, so renaming
  // it to Glow is reported with the type expected at that index.
  const std::vector<Case> cases = {
      {"\"segmentsCount\": 8", "\"segmentsCount\": 0", "lightning.segmentsCount must be at least 1, not 0"},
      {"{\"type\": \"Tracer\"", "{\"type\": \"Glow\"", "emitters[1].type must be Tracer, the type of that index"},
      {"\"texture\": \"tread\"", "\"texture\": \"brick\"", "emitters[0].texture brick is not one of the particle textures"},
      {"\"render\": \"ground\"", "\"render\": \"flat\"", "emitters[0].render must be billboard, stretch or ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string wrong = text;
    const size_t at = wrong.find(c.from);
    // Rewording emitters.json can remove a fragment. The test then stops here, as replace would
    // throw when given npos as its position.
    ASSERT_NE(at, std::string::npos);
    wrong.replace(at, c.from.size(), c.to);
    EXPECT_FALSE(content::effects::CheckEmitters(wrong, "emitters.json", &error));
    // The whole message is compared, and the same error string serves every case, so each refusal
    // must overwrite the last message and not add to it.
    EXPECT_EQ(error, "emitters.json: " + c.fault);
  }
}

// Both passes make their templates afresh from one technology set, so the looks switch is the only
// thing that differs between them.
TEST(EffectsContentTest, EveryPlatformCarriesItsMovingAnimationOnlyWithLooks) {
  std::string error;
  auto set = content::LoadTechnologies(&error);
  ASSERT_TRUE(set) << error;
  for (bool looks : {true, false}) {
    SCOPED_TRACE(looks ? "looks" : "no looks");
    // The switch has to be set before Make, since the templates made under it decide whether a
    // platform carries an animation.
    content::models::SetLooks(looks);
    engine::World world;
    world.CreateObject("SceneResources")->AddComponent<SceneResources>();
    world.CreateObject("HitController")->AddComponent<HitController>();
    std::vector<engine::Template> platforms;
    for (const auto& faction : set->factions())
      if (auto t = content::UnitTemplates::Make(faction)) platforms.insert(platforms.end(), t->platforms.begin(), t->platforms.end());
    // Set when a Raider platform is met. The pass without looks leaves the loop body before
    // reaching that branch, so the flag stays false there and the comparison with looks after the
    // loop holds in both passes.
    bool raider = false;
    for (const engine::Template& pt : platforms) {
      SCOPED_TRACE(pt.name);
      engine::GameObject* g = world.Instantiate(pt);
      auto* platform = g->GetComponent<MechPlatform>();
      ASSERT_NE(platform, nullptr);
      if (!looks) {
        EXPECT_EQ(platform->movingAnimation, nullptr);
        continue;
      }
      ASSERT_NE(platform->movingAnimation, nullptr);
      // The kind is what follows the first dot, so a name ending in \".Legs\" gives Legs. In a
      // name without a dot, find returns npos, adding 1 wraps to 0, and the whole name is kept.
      const std::string kind = pt.name.substr(pt.name.find('.') + 1);
      if (kind == "Legs") {
        auto* legs = dynamic_cast<LegsPlatfromAnimation*>(platform->movingAnimation);
        ASSERT_NE(legs, nullptr);
        ASSERT_NE(legs->leftLegTransform, nullptr);
        ASSERT_NE(legs->rightLegTransform, nullptr);
        EXPECT_NE(legs->shadowTransform, nullptr);
        EXPECT_EQ(legs->trackPoints.size(), 2u);
        EXPECT_TRUE(legs->tracksEffect);
        EXPECT_NEAR(legs->animationCurve.Evaluate(0), legs->animationCurve.Evaluate(0.5f), 1e-4f)
            << "both rest phases stand alike";
      } else if (kind == "Aircraft") {
        auto* air = dynamic_cast<AirPlatformAnimation*>(platform->movingAnimation);
        ASSERT_NE(air, nullptr);
        // The pointer must be to this instance's own Model child, so the link has to be right
        // after instantiation and not only on the template.
        EXPECT_EQ(air->modelTransform, g->transform().Find("Model"));
        EXPECT_EQ(air->engineTransfroms.size(), 2u);
      } else {
        // Any kind other than Legs and Aircraft is expected to leave marks through the default
        // animation.
        raider |= kind == "Raider";
        auto* wheels = dynamic_cast<DefaultMovingAnimation*>(platform->movingAnimation);
        ASSERT_NE(wheels, nullptr);
        EXPECT_GE(wheels->points.size(), 2u);
        for (const engine::Vector3& p : wheels->points) EXPECT_LT(p.y, 0.1f) << "marks lie on the ground";
      }
    }
    EXPECT_EQ(raider, looks) << "the pirates' raider leaves tracks too";
  }
  // The switch outlives this test, so it is left on for those that follow.
  content::models::SetLooks(true);
}

TEST(EffectsContentTest, TheBeamTemplatesDrawOnceShown) {
  engine::World world;
  world.CreateObject("SceneResources")->AddComponent<SceneResources>();
  engine::GameObject* l = world.Instantiate(content::effects::LaserTemplate());
  auto* laser = l->GetComponent<LaserEffect>();
  ASSERT_NE(laser, nullptr);
  // The mesh is read only after Show. A laser is a single quad, hence four vertices.
  laser->Show({0, 0, 5}, 0.2f);
  EXPECT_EQ(laser->meshFilter->sharedMesh->vertexCount(), 4);
  EXPECT_NE(laser->meshRenderer->sharedMaterial(), nullptr);
  engine::GameObject* b = world.Instantiate(content::effects::LightningTemplate());
  auto* bolt = b->GetComponent<LightingEffect>();
  ASSERT_NE(bolt, nullptr);
  bolt->Show({0, 0, 5}, 0);
  // A bolt of n segments has n + 1 joints with two vertices at each, which makes 2n + 2: 8
  // segments give 18.
  EXPECT_EQ(bolt->meshFilter->sharedMesh->vertexCount(), 2 * bolt->segmentsCount + 2);
}

}  // namespace
