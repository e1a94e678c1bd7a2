// Debris: each piece's push from the centre or the explosion points, a piece
// of full mass neither pushed nor spun, pieces coming to rest at the floor, a looping
// group thrown again once all rest, and nothing moving while the game is paused.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "presentation/ExplosionDebris.h"

using engine::Vector3;

namespace {

/// A piece as large as the group's bounds and more.
struct BigRenderer : engine::Renderer {
  engine::Bounds bounds() const override { return {transform().position(), {2, 2, 2}}; }
};

struct DebrisTest : ::testing::Test {
  engine::World world;
  DebrisTest() { world.fixedDeltaTime = 0.0625f; }

  ExplosionParticleSystem* Group(std::vector<Vector3> pieces, Vector3 at = {0, 5, 0}) {
    engine::GameObject* o = world.CreateObject("Debris");
    o->transform().SetPosition(at);
    for (Vector3 p : pieces) {
      engine::GameObject* piece = world.CreateObject("Piece", &o->transform());
      piece->transform().SetLocalPosition(p);
    }
    return o->AddComponent<ExplosionParticleSystem>();
  }
};

TEST_F(DebrisTest, EachPieceIsPushedFromTheCentreOrItsPointsFallingToNothingAtTheRange) {
  struct Case {
    std::vector<Vector3> points;
    Vector3 piece;
    Vector3 direction;
  };
  const Case cases[] = {
      {{}, {0.5f, 0, 0}, {0.5f, 0, 0}},
      {{}, {0, 0, -0.75f}, {0, 0, -0.25f}},
      {{}, {1, 0, 0}, {0, 0, 0}},
      {{}, {0, 2, 0}, {0, 0, 0}},
      {{{1, 0, 0}}, {1, 0.5f, 0}, {0, 0.5f, 0}},
      {{{-0.5f, 0, 0}, {0.5f, 0, 0}}, {0, 0, 0}, {0, 0, 0}},  // equal and opposite
      {{{-0.5f, 0, 0}, {0.5f, 0, 0}}, {0.75f, 0, 0}, {0.75f, 0, 0}},  // beyond the far point's range
      {{{-0.5f, 0, 0}, {0.5f, 0, 0}}, {0, 0.5f, 0}, {0, 2 * (1 - 0.70710678f) * 0.70710678f, 0}},
  };
  for (const Case& c : cases) {
    ExplosionParticleSystem* g = Group({c.piece});
    g->explosionPoints = c.points;
    world.Frame(0.02f);
    ASSERT_EQ(g->particles().size(), 1u);
    const Vector3 d = g->particles()[0].direction;
    EXPECT_NEAR(d.x, c.direction.x, 1e-5f) << c.piece.x << " " << c.piece.y << " " << c.piece.z;
    EXPECT_NEAR(d.y, c.direction.y, 1e-5f);
    EXPECT_NEAR(d.z, c.direction.z, 1e-5f);
  }
}

TEST_F(DebrisTest, PiecesFlyAndSpinUntilTheFloorWhileAFullMassPieceOnlyDrops) {
  const engine::RandomGenerator shared = engine::Random::Shared();
  ExplosionParticleSystem* g = Group({{0.5f, 0.2f, 0}, {-0.3f, 0.4f, 0.2f}, {0, 0, 0.5f}});
  g->emitAtStart = true;
  g->groundHeight = -4;
  // The third piece weighs as much as the whole: no push and no spin, it only drops.
  g->useMass = true;
  g->bounds = {1, 1, 1};
  engine::Transform* heavy = g->transform().GetChild(2);
  heavy->gameObject().AddComponent<BigRenderer>();
  g->ignoreMassElements = {g->transform().GetChild(0)};
  world.Frame(0.02f);
  ASSERT_EQ(g->particles().size(), 3u);
  EXPECT_EQ(g->particles()[0].mass, 0.0f) << "listed as massless";
  EXPECT_EQ(g->particles()[1].mass, 0.0f) << "no renderer, no size";
  EXPECT_EQ(g->particles()[2].mass, 1.0f);
  // The first frame has only dropped it a frame's worth: no push, no spin.
  EXPECT_EQ(g->particles()[2].impulse.x, 0.0f);
  EXPECT_EQ(g->particles()[2].impulse.z, 0.0f);
  EXPECT_EQ(g->particles()[2].rotation, engine::Quaternion::identity());
  EXPECT_GT(g->particles()[0].impulse.magnitude(), 0);
  const engine::Quaternion heavyTurn = heavy->rotation();
  for (int i = 0; i < 200; ++i) world.Frame(0.05f);
  for (const auto& p : g->particles()) {
    EXPECT_FALSE(p.active);
    EXPECT_LE(p.location->localPosition().y, -4.0f);
    EXPECT_GT(p.location->localPosition().y, -5.0f) << "it stops at the first frame under the floor";
  }
  EXPECT_NEAR(heavy->localPosition().x, 0, 1e-6f);
  EXPECT_NEAR(heavy->localPosition().z, 0.5f, 1e-6f);
  EXPECT_EQ(heavy->rotation(), heavyTurn);
  engine::RandomGenerator before = shared;
  engine::RandomGenerator now = engine::Random::Shared();
  EXPECT_EQ(before.NextU32(), now.NextU32()) << "debris draws only from the visual generator";
}

TEST_F(DebrisTest, APieceAtTheFloorRestsAtOnceAndALoopingGroupIsThrownAgain) {
  ExplosionParticleSystem* g = Group({{0.5f, 0, 0}});
  g->emitAtStart = true;
  g->loop = true;
  g->groundHeight = 0;  // the piece starts on the floor
  world.Frame(0.02f);   // set-up, the throw and the first frame's step
  EXPECT_FALSE(g->particles()[0].active) << "at the floor on its first frame";
  EXPECT_EQ(g->particles()[0].location->localPosition(), Vector3(0.5f, 0, 0)) << "and not moved";
  world.Frame(0.05f);
  EXPECT_TRUE(g->particles()[0].active) << "all at rest: the loop throws again";
}

TEST_F(DebrisTest, NothingMovesWhileThePauseHoldsTime) {
  ExplosionParticleSystem* g = Group({{0.3f, 0.3f, 0}});
  g->emitAtStart = true;
  g->groundHeight = -10;
  world.Frame(0.02f);
  world.Frame(0.05f);
  world.SetTimeScale(0);
  const Vector3 at = g->particles()[0].location->localPosition();
  const engine::Quaternion turned = g->particles()[0].location->rotation();
  for (int i = 0; i < 10; ++i) world.Frame(0.05f);
  EXPECT_EQ(g->particles()[0].location->localPosition(), at);
  EXPECT_EQ(g->particles()[0].location->rotation(), turned);
  EXPECT_TRUE(g->particles()[0].active);
}

}  // namespace
