// Navigation: the bake, the mesh queries and the crowd of agents, on a small map
// of 40 x 24 one-unit cells (centred on integer coordinates):
//   x 0..2   an island of sand, cut off by
//   x 3..5   water (area 3: air may cross it, ground may not),
//   x 6..14  sand at height 0,
//   x 15     a lift three cells wide (the narrowest the map makes): a ramp from 0 to
//            2.0 within the cell, for z 10..12 (sand elsewhere),
//   x 16..39 a plateau at height 2.0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"

using namespace engine;

namespace {

constexpr int kGround = 16, kAir = 56, kMask = -3;
constexpr int kSandArea = 4, kWaterArea = 3;
constexpr int kWidth = 40, kDepth = 24;

bool IsLift(int x, int z) { return x == 15 && z >= 10 && z <= 12; }

float CellHeight(int x) { return x >= 16 ? 2.0f : 0.0f; }

// walls: also the vertical faces of the cliff and of the lift's sides, as a
// renderer's mesh would have them.
NavMeshSource TestMap(bool walls = false) {
  NavMeshSource s;
  for (int x = 0; x < kWidth; ++x)
    for (int z = 0; z < kDepth; ++z) {
      const float x0 = static_cast<float>(x) - 0.5f, x1 = x0 + 1.0f;
      const float z0 = static_cast<float>(z) - 0.5f, z1 = z0 + 1.0f;
      if (IsLift(x, z)) {
        s.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 2, z1}, {x1, 2, z0}, kSandArea);
        continue;
      }
      const float h = CellHeight(x);
      const int area = (x >= 3 && x <= 5) ? kWaterArea : kSandArea;
      s.AddQuad({x0, h, z0}, {x0, h, z1}, {x1, h, z1}, {x1, h, z0}, area);
      if (walls && x == 16) s.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x0, 2, z1}, {x0, 2, z0}, kSandArea);
      if (walls && x == 15 && (z == 9 || z == 13)) {
        const float side = z == 9 ? z1 : z0;
        s.AddTriangle({x0, 0, side}, {x1, 0, side}, {x1, 2, side}, kSandArea);
      }
    }
  return s;
}

const Vector3 kSand{10, 0, 12};
const Vector3 kIsland{1, 0, 12};
const Vector3 kPlateau{30, 2, 12};

class NavMeshQueries : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mesh_ = new NavMesh();
    ASSERT_TRUE(mesh_->Bake(TestMap()));
  }
  static void TearDownTestSuite() { delete mesh_; }
  static NavMesh* mesh_;
};
NavMesh* NavMeshQueries::mesh_ = nullptr;

TEST_F(NavMeshQueries, BakeRefusesBadGeometry) {
  int errors = 0;
  const Log::Sink previous = Log::SetSink([&](Log::Level level, const std::string&) { errors += level == Log::Level::Error; });
  NavMesh m;
  EXPECT_FALSE(m.Bake(NavMeshSource{}));
  NavMeshSource badIndex;
  badIndex.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  badIndex.indices = {0, 1, 7};
  badIndex.areas = {4};
  EXPECT_FALSE(m.Bake(badIndex));
  NavMeshSource broken = TestMap();
  broken.vertices[5].y = std::nanf("");
  EXPECT_FALSE(m.Bake(broken));
  NavMeshSource onlyBlocked;
  onlyBlocked.AddQuad({0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}, NavArea::kNotWalkable);
  EXPECT_FALSE(m.Bake(onlyBlocked));
  EXPECT_FALSE(m.baked());
  EXPECT_EQ(errors, 4);
  Log::SetSink(previous);
}

TEST_F(NavMeshQueries, LiftJoinsPlateauToLowGround) {
  // From low ground beside the lift: the way bends into the lift's mouth.
  const Vector3 from{10, 0, 4};
  NavMeshPath path;
  ASSERT_TRUE(mesh_->CalculatePath(from, kPlateau, kGround, &path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, from.x, 0.3f);
  EXPECT_NEAR(path.corners.back().y, 2.0f, 0.3f);
  // The way goes through the lift's mouth, so it is longer than the straight line.
  bool viaLift = false;
  for (Vector3 c : path.corners) viaLift |= c.x > 13.5f && c.x < 16.5f && c.z > 9.0f && c.z < 14.0f;
  EXPECT_TRUE(viaLift);
  float sum = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) sum += Vector3::Distance(path.corners[i - 1], path.corners[i]);
  EXPECT_FLOAT_EQ(path.Length(), sum);
  EXPECT_GT(path.Length(), Vector3::Distance(from, kPlateau) + 0.5f);
}

TEST_F(NavMeshQueries, CliffWallsInTheGeometryChangeNothing) {
  NavMesh walled;
  ASSERT_TRUE(walled.Bake(TestMap(true)));
  NavMeshPath open, closed;
  ASSERT_TRUE(mesh_->CalculatePath({10, 0, 4}, kPlateau, kGround, &open));
  ASSERT_TRUE(walled.CalculatePath({10, 0, 4}, kPlateau, kGround, &closed));
  EXPECT_NEAR(closed.Length(), open.Length(), 0.5f);
  NavMeshHit hit;
  EXPECT_TRUE(walled.Raycast({10, 0, 3}, {30, 2, 3}, kGround, &hit));
}

TEST_F(NavMeshQueries, WaterStopsGroundButNotAir) {
  struct Case {
    const char* name;
    int mask;
    bool complete;
  };
  for (const Case& c : {Case{"ground", kGround, false}, Case{"air", kAir, true}, Case{"MASK", kMask, true}}) {
    SCOPED_TRACE(c.name);
    NavMeshPath path;
    EXPECT_EQ(mesh_->CalculatePath(kSand, kIsland, c.mask, &path), c.complete);
    if (c.complete) {
      EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
      EXPECT_NEAR(path.Length(), Vector3::Distance(kSand, kIsland), 0.5f);
    } else {
      // Detour walks as far as it can: a partial path, which counts as no path.
      EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
      EXPECT_EQ(path.Length(), Mathf::Infinity);
    }
  }
}

TEST_F(NavMeshQueries, NoPathWhenAnEndIsOffTheMesh) {
  NavMeshPath path;
  path.corners = {{1, 2, 3}};
  EXPECT_FALSE(mesh_->CalculatePath(kSand, {200, 0, 200}, kGround, &path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_EQ(path.Length(), Mathf::Infinity);
  const Vector3 broken{std::nanf(""), 0, 0};
  EXPECT_FALSE(mesh_->CalculatePath(kSand, broken, kGround, &path));
  NavMeshHit hit;
  EXPECT_FALSE(mesh_->SamplePosition(broken, 10, kGround, &hit));
  EXPECT_FALSE(mesh_->SamplePosition(kSand, std::nanf(""), kGround, &hit));
  // Standing in water, a ground unit is nowhere.
  EXPECT_FALSE(mesh_->CalculatePath({4, 0, 12}, kSand, kGround, &path));
}

TEST_F(NavMeshQueries, NearestPointUnderEachMask) {
  const Vector3 inWater{4, 0, 12};
  NavMeshHit hit;
  // Air may stand on the water.
  ASSERT_TRUE(mesh_->SamplePosition(inWater, 0.5f, kAir, &hit));
  EXPECT_NEAR(hit.position.x, 4.0f, 0.01f);
  EXPECT_EQ(hit.area, kWaterArea);
  // Ground has to go to a shore, 1.5 away on either side.
  EXPECT_FALSE(mesh_->SamplePosition(inWater, 1.0f, kGround, &hit));
  ASSERT_TRUE(mesh_->SamplePosition(inWater, 2.0f, kGround, &hit));
  EXPECT_NEAR(std::fabs(hit.position.x - 4.0f), 1.5f, 0.05f);
  EXPECT_NEAR(hit.distance, 1.5f, 0.2f);
  EXPECT_EQ(hit.area, kSandArea);
  EXPECT_TRUE(mesh_->SamplePosition(inWater, 2.0f, kMask, &hit));
  EXPECT_FALSE(mesh_->SamplePosition(inWater, 100.0f, 1 << 7, &hit));  // no such area in the map
}

TEST_F(NavMeshQueries, MeshLiesOnTheGround) {
  // Flat ground exactly; the one-cell ramp within a voxel column's rise (0.2 x 2.0).
  struct Case {
    Vector3 ground;
    float tolerance;
  };
  for (const Case& c : {Case{kSand, 0.02f}, Case{kPlateau, 0.02f}, Case{{15, 1, 11}, 0.45f}}) {
    SCOPED_TRACE(ToString(c.ground));
    NavMeshHit hit;
    ASSERT_TRUE(mesh_->SamplePosition(c.ground + Vector3{0, 0.3f, 0}, 1.0f, kMask, &hit));
    const float rampHeight = Mathf::Clamp((hit.position.x - 14.5f) * 2.0f, 0.0f, 2.0f);
    const float truth = c.ground.x == 15 ? rampHeight : c.ground.y;
    EXPECT_NEAR(hit.position.y, truth, c.tolerance);
  }
}

TEST_F(NavMeshQueries, NearestPointFiltersByTrueDistance) {
  // 1.5 above the water and 1.5 from the shore: inside a box of half side 1.8,
  // but 2.1 away.
  const Vector3 above{4, 1.5f, 12};
  NavMeshHit hit;
  hit.distance = -7;
  EXPECT_FALSE(mesh_->SamplePosition(above, 1.8f, kGround, &hit));
  EXPECT_EQ(hit.distance, -7);  // untouched on a miss
  ASSERT_TRUE(mesh_->SamplePosition(above, 2.3f, kGround, &hit));
  EXPECT_LE(hit.distance, 2.3f);
}

TEST_F(NavMeshQueries, FarPointsSearchOnlyWhereTheMeshIs) {
  // However far the point and however wide the search, the answer is the nearest mesh point.
  const Bounds b = mesh_->bounds();
  const Vector3 far = b.max() + Vector3{1e5f, 0, 1e5f};
  NavMeshHit hit;
  ASSERT_TRUE(mesh_->SamplePosition(far, Mathf::Infinity, kMask, &hit));
  EXPECT_TRUE(b.Contains(hit.position) || (hit.position - b.max()).magnitude() < 1.0f);
  EXPECT_NEAR(hit.distance, Vector3::Distance(far, hit.position), 1e-2f * hit.distance);
  EXPECT_FALSE(mesh_->SamplePosition(far, 1e4f, kMask, &hit));  // the mesh lies farther than that
}

TEST_F(NavMeshQueries, StraightLineTest) {
  NavMeshHit hit;
  // Open sand: clear.
  EXPECT_FALSE(mesh_->Raycast({7, 0, 5}, {14, 0, 5}, kGround, &hit));
  EXPECT_NEAR(hit.position.x, 14.0f, 0.01f);
  // Into the water with the ground mask: blocked at the shore.
  EXPECT_TRUE(mesh_->Raycast({10, 0, 5}, {1, 0, 5}, kGround, &hit));
  EXPECT_NEAR(hit.position.x, 5.5f, 0.1f);
  EXPECT_GT(hit.normal.x, 0.9f);
  EXPECT_FALSE(mesh_->Raycast({10, 0, 5}, {1, 0, 5}, kAir, &hit));
  // Foot of the cliff, away from the lift.
  EXPECT_TRUE(mesh_->Raycast({10, 0, 3}, {30, 2, 3}, kGround, &hit));
}

// --- agents -----------------------------------------------------------------

class Crowd : public ::testing::Test {
 protected:
  Crowd() : nav(world) { EXPECT_TRUE(nav.Bake(TestMap())); }

  NavAgent* Spawn(Vector3 at, int mask = kGround) {
    GameObject* o = world.CreateObject("agent");
    o->transform().SetPosition(at);
    auto* a = o->AddComponent<NavAgent>();
    a->SetAreaMask(mask);
    a->updateRotation = false;
    return a;
  }
  static float Flat(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

  World world;
  Navigation nav;
};

TEST_F(Crowd, AgentClimbsTheLiftAndArrives) {
  const Vector3 from{10, 0, 4};
  NavAgent* a = Spawn(from);
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination(kPlateau));
  EXPECT_TRUE(a->pathPending());
  EXPECT_EQ(a->remainingDistance(), Mathf::Infinity);
  world.Frame();
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->hasPath());
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::Complete);
  NavMeshPath path;
  ASSERT_TRUE(nav.navMesh().CalculatePath(from, kPlateau, kGround, &path));
  // Along the bend, not straight; one frame of speeding up is already behind it.
  EXPECT_NEAR(a->remainingDistance(), path.Length(), 0.05f);
  ASSERT_TRUE(world.RunUntil([&] { return Flat(a->transform().position(), kPlateau) < 0.01f; }, 30 * 30));
  EXPECT_NEAR(a->transform().position().y, 2.0f, 0.3f);
  EXPECT_TRUE(a->hasPath());  // arrival keeps the path
  EXPECT_LT(a->remainingDistance(), 0.3f);
  world.RunFrames(10);
  EXPECT_LT(a->velocity().magnitude(), 0.05f);
}

TEST_F(Crowd, GroundWalksToTheShoreAirCrossesTheWater) {
  NavAgent* ground = Spawn({10, 0, 6}, kGround);
  NavAgent* air = Spawn({10, 0, 18}, kAir);
  ground->SetDestination({1, 0, 6});
  air->SetDestination({1, 0, 18});
  world.RunFrames(30 * 8);
  EXPECT_EQ(ground->pathStatus(), NavMeshPathStatus::Partial);
  EXPECT_NEAR(ground->transform().position().x, 5.5f, 0.3f);
  EXPECT_EQ(air->pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_LT(Flat(air->transform().position(), {1, 0, 18}), 0.05f);
  // Made an air unit, the one waiting at the shore finds the rest of the way.
  ground->SetAreaMask(kAir);
  world.RunFrames(30 * 4);
  EXPECT_EQ(ground->pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_LT(Flat(ground->transform().position(), {1, 0, 6}), 0.05f);
}

TEST_F(Crowd, OffMeshDestinationSnapsToNearestPolygon) {
  NavAgent* a = Spawn(kSand);
  ASSERT_TRUE(a->SetDestination({10, 0, 60}));  // far past the map's z edge
  EXPECT_NEAR(a->destination().x, 10.0f, 0.2f);
  EXPECT_NEAR(a->destination().z, 23.5f - 0.6f, 0.3f);  // the edge, less the eroded margin
  // A ground destination in the water goes to a shore.
  ASSERT_TRUE(a->SetDestination({4.2f, 0, 12}));
  EXPECT_NEAR(a->destination().x, 5.5f, 0.1f);
  // A broken point (a division by zero upstream) is refused, not searched for ever.
  EXPECT_FALSE(a->SetDestination({Mathf::Infinity, 0, 3}));
  EXPECT_FALSE(a->SetDestination({std::nanf(""), 0, 3}));
  EXPECT_FALSE(a->Warp({std::nanf(""), 0, 3}));
  EXPECT_NEAR(a->destination().x, 5.5f, 0.1f);
}

TEST_F(Crowd, StopKeepsThePathAndResumeGoesOn) {
  NavAgent* a = Spawn({7, 0, 5});
  a->SetDestination({14, 0, 5});
  world.RunFrames(15);
  a->Stop();
  world.RunFrames(30);  // time to brake
  const Vector3 held = a->transform().position();
  world.RunFrames(30);
  EXPECT_LT(Flat(a->transform().position(), held), 0.01f);
  EXPECT_TRUE(a->hasPath());
  EXPECT_TRUE(a->isStopped());
  EXPECT_NEAR(a->destination().x, 14.0f, 0.1f);
  a->Resume();
  EXPECT_TRUE(world.RunUntil([&] { return Flat(a->transform().position(), {14, 0, 5}) < 0.01f; }, 30 * 10));
}

TEST_F(Crowd, ResetPathAndWarp) {
  NavAgent* a = Spawn({7, 0, 5});
  a->SetDestination({14, 0, 5});
  world.RunFrames(10);
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0);
  world.RunFrames(60);
  EXPECT_LT(a->transform().position().x, 12.0f);
  EXPECT_LT(a->velocity().magnitude(), 0.05f);
  EXPECT_EQ(Flat(a->destination(), a->transform().position()), 0);

  EXPECT_TRUE(a->Warp(kPlateau));
  EXPECT_LT(Flat(a->transform().position(), kPlateau), 0.01f);
  EXPECT_NEAR(a->transform().position().y, 2.0f, 0.3f);
  EXPECT_FALSE(a->Warp({500, 0, 500}));
  EXPECT_LT(Flat(a->transform().position(), kPlateau), 0.01f);
}

TEST_F(Crowd, DisableTakesTheAgentOutAndEnablePlacesItAtItsObject) {
  NavAgent* a = Spawn({7, 0, 5});
  NavAgent* other = Spawn({9, 0, 5});
  a->SetDestination({14, 0, 5});
  world.RunFrames(10);
  a->SetEnabled(false);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_EQ(nav.agentCount(), 1);
  // A disabled agent leaves its object alone.
  a->transform().SetPosition({30, 2, 20});
  world.RunFrames(5);
  EXPECT_EQ(a->transform().position(), Vector3(30, 2, 20));
  a->SetEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
  EXPECT_LT(Flat(a->nextPosition(), {30, 2, 20}), 0.01f);
  world.RunFrames(5);
  EXPECT_LT(Flat(a->transform().position(), {30, 2, 20}), 0.01f);
  // So does deactivating the object.
  other->gameObject().SetActive(false);
  EXPECT_EQ(nav.agentCount(), 1);
  other->gameObject().SetActive(true);
  EXPECT_EQ(nav.agentCount(), 2);
}

TEST_F(Crowd, AgentsMadeBeforeTheBakeArePlacedByIt) {
  World w;
  GameObject* o = w.CreateObject("early");
  o->transform().SetPosition(kSand);
  auto* a = o->AddComponent<NavAgent>();
  Navigation n(w);
  EXPECT_EQ(n.agentCount(), 1);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination(kPlateau));
  ASSERT_TRUE(n.Bake(TestMap()));
  EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(Crowd, FortyUnitsOrderedAcrossThePlateauAllMoveAndArrive) {
  std::vector<NavAgent*> units;
  std::vector<Vector3> goals;
  for (int i = 0; i < 40; ++i) {
    const float col = static_cast<float>(i % 8), row = static_cast<float>(i / 8);
    units.push_back(Spawn({18.0f + col * 1.2f, 2, 9.0f + row * 1.2f}));
    goals.push_back({30.0f + col * 1.2f, 2, 9.0f + row * 1.2f});
  }
  std::vector<Vector3> starts;
  for (size_t i = 0; i < units.size(); ++i) {
    starts.push_back(units[i]->transform().position());
    ASSERT_TRUE(units[i]->SetDestination(goals[i]));
  }
  world.RunFrames(30);  // one second of game time
  for (size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(units[i]->hasPath());
    EXPECT_GT(Flat(units[i]->transform().position(), starts[i]), 0.5f);
  }
  world.RunFrames(30 * 40);
  for (size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(Flat(units[i]->transform().position(), goals[i]), 0.3f);
    for (size_t j = i + 1; j < units.size(); ++j)
      EXPECT_GE(Flat(units[i]->transform().position(), units[j]->transform().position()), 0.95f) << j;
  }
}

TEST_F(Crowd, LowerPriorityNumberIsMadeWayFor) {
  // A stands in B's straight way; whoever is less important gives way.
  struct Case {
    int standing, walking;
    bool standingMoves;
  };
  for (const Case& c : {Case{10, 50, false}, Case{50, 10, true}}) {
    SCOPED_TRACE(c.standing);
    World w;
    Navigation n(w);
    ASSERT_TRUE(n.Bake(TestMap()));
    auto spawn = [&](Vector3 at, int priority) {
      GameObject* o = w.CreateObject("agent");
      o->transform().SetPosition(at);
      auto* a = o->AddComponent<NavAgent>();
      a->SetAvoidancePriority(priority);
      return a;
    };
    NavAgent* standing = spawn({28, 2, 12}, c.standing);
    NavAgent* walking = spawn({22, 2, 12}, c.walking);
    const Vector3 start = standing->transform().position();
    walking->SetDestination({34, 2, 12});
    float pushed = 0;
    for (int f = 0; f < 30 * 8; ++f) {
      w.Frame();
      pushed = std::max(pushed, Flat(standing->transform().position(), start));
    }
    if (c.standingMoves)
      EXPECT_GT(pushed, 0.3f);
    else
      EXPECT_LT(pushed, 0.05f);
    EXPECT_LT(Flat(walking->transform().position(), {34, 2, 12}), 0.3f);
  }
}

TEST_F(Crowd, SameOrdersGiveTheSameRun) {
  auto run = [] {
    World w;
    Navigation n(w);
    n.Bake(TestMap());
    std::vector<NavAgent*> units;
    for (int i = 0; i < 12; ++i) {
      GameObject* o = w.CreateObject("agent");
      o->transform().SetPosition({20.0f + static_cast<float>(i % 4), 2, 10.0f + static_cast<float>(i / 4)});
      units.push_back(o->AddComponent<NavAgent>());
    }
    for (size_t i = 0; i < units.size(); ++i) units[i]->SetDestination({8, 0, 4.0f + static_cast<float>(i)});
    w.RunFrames(200);
    std::vector<float> out;
    for (NavAgent* a : units)
      for (float v : {a->transform().position().x, a->transform().position().z}) out.push_back(v);
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(Crowd, PausedGameHoldsAgents) {
  NavAgent* a = Spawn({7, 0, 5});
  a->SetDestination({14, 0, 5});
  world.RunFrames(5);
  world.SetTimeScale(0);
  const Vector3 held = a->transform().position();
  world.RunFrames(30);
  EXPECT_EQ(a->transform().position(), held);
}

}  // namespace
