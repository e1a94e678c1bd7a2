// Fire animations: a projectile's delay from its barrel to the target's pivot,
// barrels taken in turn, the drawn shell arriving within a physics step of its
// hit, the aim spread and pitches kept off the shared generator, a laser held
// for its delay, a beam that keeps its last point when its target's life ends,
// and the same delays with or without the looks.
#include <gtest/gtest.h>

#include <set>

#include "battle/units/HitController.h"
#include "battle/units_fixture.h"
#include "presentation/BeamEffects.h"
#include "presentation/FireAnimations.h"
#include "support/effects_library.h"

using engine::Vector3;

namespace {

// Fires weapon animations at spawned units and checks the delays they return against what is then
// drawn or done. A delay tells when damage lands, so it must come out the same whether or not an
// effects library is in the scene. UnitsFixture provides the world, the hits and the stepping,
// while the helpers here build cannons with barrels at chosen offsets. After a Fire, MultiFire or
// Shoot call, Step moves time on by one physics step of 0.0625. RocketsTest extends the fixture
// with launchers and a rocket template.
struct FireAnimationTest : ::testing::Test, UnitsFixture {
  Faction* a = MakeArmy("A");
  Faction* b = MakeArmy("B");

  engine::Transform& Barrel(engine::GameObject& under, Vector3 at) {
    engine::GameObject* o = world.CreateObject("Barrel");
    // Parented first, so that the position set next is an offset from the parent.
    o->transform().SetParent(&under.transform());
    o->transform().SetLocalPosition(at);
    return o->transform();
  }
  CannonFireAnimation* Cannon(Vector3 at, std::vector<Vector3> barrels) {
    engine::GameObject* o = world.CreateObject("Cannon");
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<CannonFireAnimation>();
    // The order of this list is the order in which the barrels fire.
    for (Vector3 p : barrels) c->elements.push_back(&Barrel(*o, p));
    c->mountSpeed = 50;
    return c;
  }
};

TEST_F(FireAnimationTest, ACannonTakesItsBarrelsInTurnAndTimesEachShellToThePivot) {
  Unit* target = Spawn(dummy, b, {10, 0, 0});  // bound 1: pivot (10, 1, 0)
  CannonFireAnimation* cannon = Cannon({0, 1, 0}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  const engine::RandomGenerator shared = engine::Random::Shared();
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    // Read before the shot, because Fire moves on to the next barrel: 0, 1, 2, then back to 0.
    order.push_back(cannon->firePointIndex());
    // The three barrels share the point (0, 1, 0), 10 away from the pivot, so whose turn it is
    // does not change the time: (10 - 0.15) / 50 = 0.197 s.
    EXPECT_NEAR(cannon->Fire(target), (10 - 0.15f) / 50, 1e-5f);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
  // Both generators compared are copies, so drawing from them leaves the shared one where it was.
  engine::RandomGenerator now = engine::Random::Shared();
  engine::RandomGenerator before = shared;
  EXPECT_EQ(before.NextU32(), now.NextU32()) << "nothing of a shot draws from the shared generator";
}

TEST_F(FireAnimationTest, TheDrawnShellArrivesWithinAPhysicsStepOfItsHit) {
  EffectsLibrary* library = testing_effects::MakeLibrary(world);
  Unit* target = Spawn(dummy, b, {10, 0, 0});
  CannonFireAnimation* cannon = Cannon({0, 1, 0}, {{0, 0, 0}});
  // The aim is spread at random, so a single shot could pass by luck.
  for (int i = 0; i < 20; ++i) {
    const float delay = cannon->Fire(target);
    const auto& shell = library->emitter(EffectsLibrary::EffectType::Shell)->particles().back();
    // Moving the aim point by at most SPREADING changes the length of the path by no more than
    // that, hence the flight time by at most SPREADING / mountSpeed. The 1e-5 absorbs rounding.
    EXPECT_LE(std::abs(shell.startLifetime - delay), CannonFireAnimation::SPREADING / cannon->mountSpeed + 1e-5f);
    EXPECT_LT(std::abs(shell.startLifetime - delay), STEP);
    // The expected path is a straight line at constant velocity, so its end follows from the
    // start, the velocity and the lifetime.
    const Vector3 arrival = shell.position + shell.velocity * shell.startLifetime;
    EXPECT_LE(Vector3::Distance(arrival, target->pivot()), CannonFireAnimation::SPREADING + 1e-4f);
  }
}

TEST_F(FireAnimationTest, ProjectileDelaysAreTheSameWithAndWithoutTheLooks) {
  Unit* target = Spawn(dummy, b, {6, 0, 8});
  // Each kind fired twice headless, then again with a library in the scene.
  auto run = [&] {
    // A run builds its own weapons, so it inherits no fire point or other state from the run
    // before.
    std::vector<float> delays;
    CannonFireAnimation* cannon = Cannon({0, 1, 0}, {{-0.2f, 0, 0.5f}, {0.2f, 0, 0.5f}});
    auto* gatlingObject = world.CreateObject("Gatling");
    auto* gatling = gatlingObject->AddComponent<GatlingFireAnimation>();
    gatling->elements = {&Barrel(*gatlingObject, {0.1f, 0.8f, 0.3f})};
    gatling->firePointOffset = 0.4f;
    auto* plasma = world.CreateObject("Plasma")->AddComponent<PlasmaFireAnimation>();
    plasma->firePoints = {{0, 1, 0.5f}, {0.3f, 1, 0.5f}};
    // The second round brings the cannon's other barrel into the comparison.
    for (int i = 0; i < 2; ++i) {
      delays.push_back(cannon->Fire(target));
      delays.push_back(gatling->Fire(target));
      delays.push_back(plasma->Fire(target));
    }
    return delays;
  };
  // Has to come before MakeLibrary, or this run would have a library too.
  const std::vector<float> headless = run();
  testing_effects::MakeLibrary(world);
  // The floats are compared exactly: the looks may not change even the last bit of a delay.
  EXPECT_EQ(run(), headless);
}

TEST_F(FireAnimationTest, ALaserLandsItsDamageAndHidesItsBeamWhenItsDelayEnds) {
  Unit* shooter = Spawn(dummy, a, {0, 0, 0});
  Unit* target = Spawn(dummy, b, {5, 0, 0});
  engine::GameObject* o = world.CreateObject("Laser");
  auto* effect = o->AddComponent<LaserEffect>();
  effect->meshFilter = o->AddComponent<engine::MeshFilter>();
  effect->points = {{0, 1, 0}};
  auto* laser = o->AddComponent<LaserFireAnimation>();
  laser->effect = effect;
  // Both 0.625 and 0.0625 are exact in binary, so ten steps add up to the delay with no rounding
  // that could shift its end by a step.
  laser->delay = 0.625f;  // ten steps
  // Shoot starts the laser itself and holds back the 30 damage, so beam and injury can be checked
  // against the same steps.
  HitController::Shoot(hits, target, shooter, 30, laser, true);
  for (int i = 0; i < 9; ++i) {
    Step();
    EXPECT_TRUE(laser->isPlaying()) << "step " << i;
    EXPECT_FALSE(effect->isHidden()) << "step " << i;
    EXPECT_EQ(target->injury(), 0) << "step " << i;
  }
  Step();
  EXPECT_FALSE(laser->isPlaying());
  EXPECT_TRUE(effect->isHidden());
  EXPECT_EQ(target->injury(), 30);
}

TEST_F(FireAnimationTest, ABeamWhoseTargetDiesHoldsItsLastPointAndNeverFollowsItsNextLife) {
  engine::Template weak{"Weak", [](engine::GameObject& g) {
    Unit* u = g.AddComponent<Unit>();
    u->health = 5;
    u->bound = 1;
  }};
  Unit* target = Spawn(weak, b, {5, 0, 0});
  engine::GameObject* o = world.CreateObject("Lightning");
  auto* effect = o->AddComponent<LaserEffect>();
  effect->meshFilter = o->AddComponent<engine::MeshFilter>();
  effect->points = {{0, 1, 0}};
  auto* laser = o->AddComponent<LaserFireAnimation>();
  laser->effect = effect;
  laser->delay = 1;
  laser->Fire(target);
  Step();
  // A copy taken while the target still lives and the beam has had one step to aim.
  const Vector3 last = effect->target();
  target->Hit(Damage(nullptr, 50));
  // Spawned far from the first spot, so a beam that followed the bare pointer would jump there.
  // The same address does not mean the same life.
  Unit* reborn = Spawn(weak, b, {30, 0, 30});
  ASSERT_EQ(reborn, target) << "the pool hands the same unit out again";
  Step();
  // Two steps are 0.125 s of a delay of 1, so the beam must outlast its target.
  EXPECT_TRUE(laser->isPlaying());
  EXPECT_EQ(effect->target(), last) << "the beam stays where its target died";
}

struct RocketsTest : FireAnimationTest {
  /// A library whose emitters hold only what is emitted into them.
  EffectsLibrary* Library() {
    EffectsLibrary* library = testing_effects::MakeLibrary(world);
    for (engine::ParticleSystem* p : library->particleSystems) p->rateOverTime = 0;
    return library;
  }
  engine::Template rocket{"Rocket", [](engine::GameObject& g) { g.AddComponent<RocketAnimation>(); }};
  RocketsFireAnimation* Launcher(Vector3 at, int points) {
    engine::GameObject* o = world.CreateObject("Launcher");
    o->transform().SetPosition(at);
    auto* l = o->AddComponent<RocketsFireAnimation>();
    // The points stand 0.2 apart along x; three of them lie at 0, 0.2 and 0.4.
    for (int i = 0; i < points; ++i) l->firePoints.push_back(&Barrel(*o, {0.2f * static_cast<float>(i), 0, 0}));
    l->rocketPrefab = &rocket;
    return l;
  }
  std::vector<RocketAnimation*> Flying() {
    std::vector<RocketAnimation*> out;
    // Finished rockets can remain in the world inactive, so those are left out.
    for (RocketAnimation* r : world.FindObjectsOfType<RocketAnimation>())
      if (r->gameObject().activeSelf()) out.push_back(r);
    return out;
  }
};

TEST_F(RocketsTest, ASalvoOfSixLandsOneTenthApartAfterItsFlightToTheTargetsSurface) {
  Unit* target = Spawn(dummy, b, {11, 0, 0});
  RocketsFireAnimation* salvo = Launcher({0, 1, 0}, 1);
  std::vector<float> delays = salvo->MultiFire(target);
  ASSERT_EQ(delays.size(), 6u);
  // The distance of 11 less the target's bound of 1 leaves 10, flown in 1 s. The sixth rocket
  // lands at 1.5.
  for (size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], 1.0f + 0.1f * static_cast<float>(i), 1e-5f);
  EXPECT_TRUE(salvo->isPlaying());
  // One fire point: every rocket leaves from it.
  std::vector<int> points;
  while (salvo->isPlaying()) {
    Step();
    points.push_back(salvo->firePointIndex());
  }
  EXPECT_EQ(std::set<int>(points.begin(), points.end()), std::set<int>{0});
  // A cooldown of 0.1 runs out over two steps of 0.0625, and the step that runs it down launches nothing.
  EXPECT_EQ(points.size(), 16u);
}

TEST_F(RocketsTest, RocketsLeaveTheirPointsInTurnAndBurstAtTheTarget) {
  EffectsLibrary* library = Library();
  Unit* target = Spawn(dummy, b, {8, 0, 0});
  RocketsFireAnimation* salvo = Launcher({0, 1, 0}, 3);
  salvo->rocketsCount = 3;
  salvo->MultiFire(target);
  // Counted before the first step, when no rocket has left yet.
  const int bursts = library->emitter(EffectsLibrary::EffectType::ShellExplosion)->particleCount();
  std::vector<int> points;
  for (int i = 0; i < 7; ++i) {
    Step();
    points.push_back(salvo->firePointIndex());
  }
  // The index names the next point to use. Launches on steps 1, 4 and 7 move it to 1, to 2 and
  // back to 0.
  EXPECT_EQ(points, (std::vector<int>{1, 1, 1, 2, 2, 2, 0}));
  // 40 steps are 2.5 s, well over the 0.7 s needed for at most 7 units of flight.
  Frames(40);
  EXPECT_TRUE(Flying().empty()) << "every rocket reached its target";
  EXPECT_EQ(library->emitter(EffectsLibrary::EffectType::ShellExplosion)->particleCount(), bursts + 3);
}

TEST_F(RocketsTest, ARocketWhoseTargetDiesVanishesWithoutBurstingAndANearTargetStillGetsHit) {
  EffectsLibrary* library = Library();
  engine::Template weak{"Weak", [](engine::GameObject& g) {
    Unit* u = g.AddComponent<Unit>();
    u->health = 5;
    u->bound = 1;
  }};
  Unit* target = Spawn(weak, b, {9, 0, 0});
  RocketsFireAnimation* salvo = Launcher({0, 1, 0}, 2);
  salvo->rocketsCount = 1;
  const int bursts = library->emitter(EffectsLibrary::EffectType::ShellExplosion)->particleCount();
  salvo->MultiFire(target);
  // The rocket leaves on the first step and needs about 0.8 s to arrive, so it is still in the air
  // after three.
  Frames(3);
  ASSERT_EQ(Flying().size(), 1u);
  target->Hit(Damage(nullptr, 50));
  // Neither the pointer nor the position differs from before, so the rocket has to notice the
  // change of life itself.
  ASSERT_EQ(Spawn(weak, b, {9, 0, 0}), target) << "the same unit, in its next life, where it was";
  Step();
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(library->emitter(EffectsLibrary::EffectType::ShellExplosion)->particleCount(), bursts);

  // Nearer than its bound: no flight time, yet the rocket flies forward for a step and bursts.
  Unit* near = Spawn(dummy, b, {0.5f, 0, 0});
  salvo->rocketsCount = 1;
  std::vector<float> delays = salvo->MultiFire(near);
  ASSERT_EQ(delays.size(), 1u);
  // Both fire points lie within 0.5 of the pivot, less than the bound of 1, so the distance left
  // to fly is negative: 0.5 - 1 = -0.5 from the first.
  EXPECT_LE(delays[0], 0) << "the hit still lands at once";
  Frames(6);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(library->emitter(EffectsLibrary::EffectType::ShellExplosion)->particleCount(), bursts + 1);
}

}  // namespace
