// Destruction effects: a unit's effect recolours its debris with its owner's
// scheme, flashes, leaves a scorch and goes after its delay; a scheme the list
// lacks leaves the debris as it was; a mech throws off its platform's and
// weapon's debris in its colours too.
#include <gtest/gtest.h>

#include "battle/units_fixture.h"
#include "presentation/Explosions.h"
#include "support/effects_library.h"

using engine::Vector3;

namespace {

// Spawns units of chosen factions, starts destruction effects for them through
// UnitExplosionView::Instantiate and checks the materials, flashes and scorches that result.
// UnitsFixture supplies the world, the armies and the stepping; as a base class it is built before
// the members here that use its world. The building and part templates share the Debris helper and
// the two-entry scheme list, so a renderer's material tells which entry was applied. Frames are
// then run until the delays have passed.
struct ExplosionsTest : ::testing::Test, UnitsFixture {
  EffectsLibrary* library = testing_effects::MakeLibrary(world);
  // Two separate objects, so a comparison of pointers tells the schemes apart although the
  // materials are built alike. The indices that exist are 0 and 1.
  ColorSchemes schemes = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
  engine::Template flash{"Flash", [](engine::GameObject& g) { g.AddComponent<ExplosionEffect>()->delay = 0.5f; }};

  /// A debris group of two pieces with a renderer each.
  static ExplosionParticleSystem* Debris(engine::GameObject& under) {
    // A static method has no fixture to take the world from, so it uses the current one.
    engine::GameObject* group = engine::World::current().CreateObject("Debris", &under.transform());
    for (int i = 0; i < 2; ++i) {
      engine::GameObject* piece = engine::World::current().CreateObject("Piece", &group->transform());
      // x is 0.3 * i - 0.15, which puts the pieces at -0.15 and 0.15, on either side of the
      // group's centre.
      piece->transform().SetLocalPosition({0.3f * static_cast<float>(i) - 0.15f, 0.5f, 0});
      piece->AddComponent<engine::MeshRenderer>();
    }
    auto* s = group->AddComponent<ExplosionParticleSystem>();
    s->emitAtStart = true;
    // Called once the pieces have their renderers, so that both end up in the list the tests
    // check.
    s->GetRenderers();
    return s;
  }
  engine::Template building{"BuildingBoom", [this](engine::GameObject& g) {
                              auto* e = g.AddComponent<BuildingExplosionEffect>();
                              e->explosionEffect = &flash;
                              e->explosionParticleSystem = Debris(g);
                              e->colorSchemes = schemes;
                              e->scorchOffset = {0, 0.05f, 0};
                            }};
  engine::Template part{"PartBoom", [this](engine::GameObject& g) {
                          auto* e = g.AddComponent<MechComponentExplosionEffect>();
                          e->explosionParticleSystem = Debris(g);
                          e->colorSchemes = schemes;
                          e->delay = 1;
                        }};

  int Flashes() {
    int n = 0;
    // Removed flashes stay in the world inactive, so just the active ones may count; each bool
    // adds 0 or 1.
    for (ExplosionEffect* e : world.FindObjectsOfType<ExplosionEffect>()) n += e->gameObject().activeSelf();
    return n;
  }
};

TEST_F(ExplosionsTest, ABuildingsDebrisTakesItsOwnersColoursFlashesScorchesAndGoes) {
  engine::Template target{"Target", [](engine::GameObject& g) { g.AddComponent<Unit>()->bound = 1; }};
  // scheme is the entry the debris should show afterwards, which need not match the faction: the
  // last row expects 0 because the row before it applied 0. Changing the order of the rows changes
  // that expectation.
  struct Case {
    int faction;
    int scheme;
  };
  // The pool hands the same effect out each time: faction 5 has no scheme and keeps the last one's.
  for (Case c : {Case{1, 1}, Case{0, 0}, Case{5, 0}}) {
    Faction* f = MakeArmy("F");
    f->id = c.faction;
    Unit* unit = Spawn(target, f, {4, 0, 4});
    const int scorches = library->emitter(EffectsLibrary::EffectType::Scorch)->particleCount();
    const int flashes = Flashes();
    UnitExplosionView::Instantiate(&building, *unit);
    auto* effect = world.FindObjectOfType<BuildingExplosionEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->explosionParticleSystem->renderers.size(), 2u);
    for (engine::Renderer* r : effect->explosionParticleSystem->renderers)
      EXPECT_EQ(r->sharedMaterial(), schemes[static_cast<size_t>(c.scheme)]) << "faction " << c.faction;
    EXPECT_EQ(Flashes(), flashes + 1);
    EXPECT_EQ(library->emitter(EffectsLibrary::EffectType::Scorch)->particleCount(), scorches + 1);
    const auto& scorch = library->emitter(EffectsLibrary::EffectType::Scorch)->particles().back();
    // The unit's position (4, 0, 4) plus the scorchOffset (0, 0.05, 0).
    EXPECT_EQ(scorch.position, Vector3(4, 0.05f, 4));
    EXPECT_EQ(scorch.startLifetime, 2.0f);
    // With a STEP of 0.0625 this is 32 + 1 = 33 frames, one beyond two seconds, which also
    // outlasts the flash's delay of 0.5.
    Frames(static_cast<int>(2 / STEP) + 1);
    EXPECT_FALSE(effect->gameObject().activeSelf()) << "removed after its delay";
    EXPECT_EQ(Flashes(), 0);
  }
}

TEST_F(ExplosionsTest, AMechThrowsOffItsPlatformAndWeaponDebrisInItsColours) {
  engine::Template mechBoom{"MechBoom", [this](engine::GameObject& g) {
                              g.AddComponent<MechExplosionEffect>()->explosionEffect = &flash;
                            }};
  Faction* f = MakeArmy("F");
  f->id = 1;
  Mech* m = MakeMech(f, {10, 0, 10});
  m->explosionEffect = &mechBoom;
  m->platform()->explosionEffect = &part;
  m->weapon()->explosionEffect = &part;
  // mechBoom has no debris of its own. The two parts found below come from the template set on the
  // platform and the weapon, and both are in use at once, so one pooled instance cannot serve for
  // both.
  UnitExplosionView::Instantiate(&mechBoom, *m);
  std::vector<MechComponentExplosionEffect*> parts;
  for (auto* p : world.FindObjectsOfType<MechComponentExplosionEffect>()) parts.push_back(p);
  ASSERT_EQ(parts.size(), 2u);
  for (auto* p : parts) {
    EXPECT_EQ(Vector3::Distance(p->position(), m->position()) < 2, true);
    for (engine::Renderer* r : p->explosionParticleSystem->renderers) EXPECT_EQ(r->sharedMaterial(), schemes[1]);
  }
  // The one flash is mechBoom's, as the part template is given no explosionEffect.
  EXPECT_EQ(Flashes(), 1);
  // 16 + 2 = 18 frames, past the parts' delay of 1.
  Frames(static_cast<int>(1 / STEP) + 2);
  for (auto* p : parts) EXPECT_FALSE(p->gameObject().activeSelf());
}

}  // namespace
