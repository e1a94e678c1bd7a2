// Navigation costs on a 96 x 96 cell map: the bake, and crowds of 100 and 400
// agents crossing each other at the headless frame time, through the engine's
// Navigation and, for comparison, through a bare DetourCrowd on the same mesh.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/navigation.h"

using namespace engine;

namespace {

constexpr int kSize = 96;
constexpr int kSand = 4, kWater = 3;
constexpr float kDt = 1.0f / 30.0f;
constexpr int kWarmUp = 150;  // 5 s of game time

// Open sand with a water frame, two plateaus with lifts, and rock clusters (not
// walkable) every few cells, so that paths bend and agents squeeze between them.
enum Cell { Sand, Water, Plateau, Lift, Rock };

// The order of the tests matters: the water frame wins over everything, and the lifts come before
// the plateaus and rocks. Lift columns 26 and 69 lie just outside the plateaus, which cover x 10
// to 25 and 70 to 85.
Cell CellAt(int x, int z) {
  if (x < 3 || z < 3 || x >= kSize - 3 || z >= kSize - 3) return Water;
  const bool plateauA = x >= 10 && x < 26 && z >= 36 && z < 60;
  const bool plateauB = x >= 70 && x < 86 && z >= 36 && z < 60;
  if ((x == 26 || x == 69) && z >= 46 && z < 50) return Lift;
  if (plateauA || plateauB) return Plateau;
  // Both remainders accept two neighbouring values, which makes clusters of 2 x 2 cells, for
  // example x 36 and 37 with z 14 and 15.
  if (x > 30 && x < 66 && (x % 9 == 0 || x % 9 == 1) && (z % 11 == 3 || z % 11 == 4)) return Rock;
  return Sand;
}

NavMeshSource Map() {
  NavMeshSource s;
  for (int x = 0; x < kSize; ++x)
    for (int z = 0; z < kSize; ++z) {
      // Cells are centred on whole coordinates: x = 26 spans 25.5 to 26.5. Neighbours compute the
      // same edge, so their quads meet without a gap.
      const float x0 = static_cast<float>(x) - 0.5f, x1 = x0 + 1, z0 = static_cast<float>(z) - 0.5f, z1 = z0 + 1;
      switch (CellAt(x, z)) {
        case Lift:  // rises toward the plateau beside it
          // The west lift falls from 2 to 0 as x grows, away from its plateau; the one at x = 69
          // climbs from 0 to 2 toward the other. Swapping them would put a step of 2 at both ends.
          if (x == 26)
            s.AddQuad({x0, 2, z0}, {x0, 2, z1}, {x1, 0, z1}, {x1, 0, z0}, kSand);
          else
            s.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 2, z1}, {x1, 2, z0}, kSand);
          break;
        case Plateau: s.AddQuad({x0, 2, z0}, {x0, 2, z1}, {x1, 2, z1}, {x1, 2, z0}, kSand); break;
        case Rock: s.AddQuad({x0, 1, z0}, {x0, 1, z1}, {x1, 1, z1}, {x1, 1, z0}, NavArea::kNotWalkable); break;
        case Water: s.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, kWater); break;
        case Sand: s.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, kSand); break;
      }
    }
  return s;
}

const NavMeshSource& SharedMap() {
  // Built once, on the first call, and shared from then on. The benchmarks call this before their
  // timed loops, so building the quads is never part of a figure.
  static const NavMeshSource map = Map();
  return map;
}

// Two columns of agents facing each other across the rocks; each walks to the
// mirrored spot on the far side and, once there, back again.
struct Lane {
  Vector3 a, b;
};
// Agents 2k and 2k + 1 get the same two spots in opposite order, so each starts at the other's
// goal and they meet on the way. A count of 1 must not be passed: rows would be 0, and k is
// divided by it.
std::vector<Lane> Lanes(int count) {
  std::vector<Lane> lanes;
  // Rounds up so that a side has at most ten columns: 100 agents give 50 a side in 5 rows, 400
  // give 200 a side in 20 rows.
  const int perSide = count / 2, rows = (perSide + 9) / 10;
  for (int i = 0; i < count; ++i) {
    const int side = i % 2, k = i / 2;
    const float x = 28.0f - static_cast<float>(k / rows) * 1.5f;
    // The rows share 56 units of z whatever the count, so a larger crowd is denser: 11.2 units
    // between rows for 100 agents, 2.8 for 400.
    const float z = 20.0f + static_cast<float>(k % rows) * (56.0f / static_cast<float>(rows));
    const Vector3 west{x, 0, z}, east{96.0f - x, 0, z + 1.0f};
    lanes.push_back(side == 0 ? Lane{west, east} : Lane{east, west});
  }
  return lanes;
}

void BM_NavBake96(benchmark::State& state) {
  const NavMeshSource& map = SharedMap();
  int polys = 0;
  for (auto _ : state) {
    // Made anew in each iteration, so constructing and destroying the mesh is timed along with the
    // bake.
    NavMesh mesh;
    if (!mesh.Bake(map)) state.SkipWithError("bake failed");
    polys = mesh.polygonCount();
  }
  state.counters["polygons"] = static_cast<double>(polys);
}
BENCHMARK(BM_NavBake96)->Unit(benchmark::kMillisecond);

void BM_NavCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  Navigation nav(world);
  if (!nav.Bake(SharedMap())) state.SkipWithError("bake failed");
  const std::vector<Lane> lanes = Lanes(count);
  std::vector<NavAgent*> agents;
  // True while an agent heads for its lane's b. The lanes, agents and these flags share one index,
  // so all three must stay in the same order.
  std::vector<bool> outward(lanes.size(), true);
  for (const Lane& l : lanes) {
    GameObject* o = world.CreateObject("agent");
    o->transform().SetPosition(l.a);
    auto* a = o->AddComponent<NavAgent>();
    a->updateRotation = false;
    a->SetDestination(l.b);
    agents.push_back(a);
  }
  // Past the start, where the bare crowd's path queue still holds agents back.
  for (int i = 0; i < kWarmUp; ++i) nav.Step(kDt);
  int frame = 0;
  double moving = 0, samples = 0;
  for (auto _ : state) {
    // Steps navigation alone, not a world frame, which keeps the figure comparable with the bare
    // crowd's update.
    nav.Step(kDt);
    // Once per second of game time, with the clock stopped, the speeds are sampled and agents that
    // have arrived are sent back, so that the crowd keeps crossing.
    if (++frame % 30 == 0) {
      state.PauseTiming();
      for (NavAgent* a : agents) moving += a->velocity().magnitude() > 0.5f ? 1 : 0;
      samples += static_cast<double>(agents.size());
      for (size_t i = 0; i < agents.size(); ++i)
        if (!agents[i]->pathPending() && agents[i]->remainingDistance() < 1.0f) {
          // The flag flips first, so the next line reads it as the new leg. An agent whose path is
          // still pending is passed over until a later check.
          outward[i] = !outward[i];
          agents[i]->SetDestination(outward[i] ? lanes[i].b : lanes[i].a);
        }
      state.ResumeTiming();
    }
  }
  // The share of sampled agents faster than 0.5. A run of fewer than 30 steps takes no sample and
  // reports 0 rather than dividing by zero.
  state.counters["moving"] = samples > 0 ? moving / samples : 0;
  // An inverted rate: the elapsed time divided by steps times agents, in seconds. A 400 µs step
  // with 400 agents shows as 1 µs.
  state.counters["per_agent_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavCrowd)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// The same crowd driven by DetourCrowd alone (its own path queue, no priorities,
// no final approach): the yardstick for the engine's overhead.
void BM_NavRawDetourCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  NavMesh mesh;
  if (!mesh.Bake(SharedMap())) state.SkipWithError("bake failed");
  dtCrowd* crowd = dtAllocCrowd();
  // Room for 1024 agents, well above the 400 used. The crowd only refers to the mesh, so mesh has
  // to outlive it.
  crowd->init(1024, 2.0f, mesh.impl()->mesh);
  // A copy of set 0, changed and then stored in slot 3; the agents pick it through
  // obstacleAvoidanceType, so the two numbers must agree.
  dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
  p.velBias = 0.5f;
  p.adaptiveDivs = 7;
  p.adaptiveRings = 3;
  p.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(3, &p);
  nav::SetFilter(*crowd->getEditableFilter(0), NavAreaMask::kAll);
  const dtQueryFilter* filter = crowd->getFilter(0);
  const dtNavMeshQuery* q = crowd->getNavMeshQuery();
  const std::vector<Lane> lanes = Lanes(count);
  std::vector<bool> outward(lanes.size(), true);
  // Moves the goal onto the nearest polygon first, because Detour wants a polygon reference with
  // the point. When none lies within the search box the reference is 0 and the agent keeps the
  // target it had.
  auto request = [&](int i, Vector3 to) {
    Vector3 on;
    if (dtPolyRef ref = nav::NearestPoly(*q, to, {2, 4, 2}, *filter, &on)) crowd->requestMoveTarget(i, ref, nav::Ptr(on));
  };
  for (int i = 0; i < count; ++i) {
    // Zeroed, so the query filter type is 0, the filter configured above.
    dtCrowdAgentParams ap{};
    ap.radius = 0.5f;
    ap.height = 2.0f;
    ap.maxAcceleration = 8.0f;
    ap.maxSpeed = 3.5f;
    // Both ranges scale with the radius: 0.5 gives 4 units for neighbours and 15 for path
    // optimisation.
    ap.collisionQueryRange = ap.radius * 8.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.separationWeight = 2.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                     DT_CROWD_OBSTACLE_AVOIDANCE;
    ap.obstacleAvoidanceType = 3;
    Vector3 on = lanes[static_cast<size_t>(i)].a;
    nav::NearestPoly(*q, on, {2, 4, 2}, *filter, &on);
    // The returned index is not kept: a fresh crowd hands out its slots in order, so agent i is
    // lane i. Removing agents or adding others before this loop would break that match.
    crowd->addAgent(nav::Ptr(on), &ap);
    request(i, lanes[static_cast<size_t>(i)].b);
  }
  for (int i = 0; i < kWarmUp; ++i) crowd->update(kDt, nullptr);
  int frame = 0;
  double moving = 0, samples = 0;
  for (auto _ : state) {
    crowd->update(kDt, nullptr);
    if (++frame % 30 == 0) {
      state.PauseTiming();
      for (int i = 0; i < count; ++i) moving += nav::Vec(crowd->getAgent(i)->vel).magnitude() > 0.5f ? 1 : 0;
      samples += count;
      for (int i = 0; i < count; ++i) {
        const dtCrowdAgent* ag = crowd->getAgent(i);
        const Lane& l = lanes[static_cast<size_t>(i)];
        const Vector3 goal = outward[static_cast<size_t>(i)] ? l.b : l.a;
        if (Vector3::Distance(nav::Vec(ag->npos), goal) < 1.5f) {
          outward[static_cast<size_t>(i)] = !outward[static_cast<size_t>(i)];
          request(i, outward[static_cast<size_t>(i)] ? l.b : l.a);
        }
      }
      state.ResumeTiming();
    }
  }
  // Freed by hand, as dtAllocCrowd requires, and before mesh goes out of scope.
  dtFreeCrowd(crowd);
  state.counters["moving"] = samples > 0 ? moving / samples : 0;
  // The same formula as in BM_NavCrowd, so the two figures can be set side by side.
  state.counters["per_agent_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavRawDetourCrowd)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
