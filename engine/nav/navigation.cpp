/*
 * Moves agents over the baked mesh with a Detour crowd, but plans their paths and steers their
 * last straight run itself. A NavAgent records what it wants and queues a request; Step serves
 * requests, weighs priorities, steers, updates the crowd and checks arrivals in each substep, then
 * writes the transforms once. The crowd knows an agent by its slot, which is -1 while it has no
 * place; such agents wait in unplaced_ and are tried again by Step. A bake rebuilds the crowd, so
 * slots and paths do not outlive a mesh. Agents find the service of their world through a
 * registry.
 */
#include "engine/nav/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"

namespace engine {

namespace {

// The crowd's corridors hold 256 polygons and refuse a path that fills them.
constexpr int kMaxCorridor = 255;
// Below this the agent counts as at its stopping point.
constexpr float kArriveEpsilon = 1e-3f;
// How far an arrived agent may be shoved before it walks back.
constexpr float kReturnSlack = 0.1f;
// A dominant agent looks at nothing around it.
constexpr float kBlindRange = 0.01f;

// A function-local static is built on first use, so it exists whenever the first service
// registers.
std::vector<Navigation*>& Registry() {
  static std::vector<Navigation*> all;
  return all;
}

// Ignores height, so a small difference in y between an agent and its stopping point cannot delay
// arrival.
float Dist2D(const float* a, Vector3 b) {
  const float dx = a[0] - b.x, dz = a[2] - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Shared by ParamsOf and AssignPriorities, so an agent that stops being dominant gets back the
// range it started with. A radius of 0.5 gives 4 units.
float QueryRange(const NavAgent& a) { return a.radius() * 8.0f; }

// A longer frame than this is cut short: the crowd would not keep up anyway.
constexpr int kMaxStepsPerFrame = 16;

}  // namespace

// Owns the Detour crowd and hands out its query filters, one for each distinct area mask. The
// crowd pointer is null while there is no usable mesh, and callers test it or the agent's slot
// before use.
struct Navigation::Crowd {
  dtCrowd* crowd = nullptr;
  std::vector<int> masks;  // filter index -> area mask
  bool warnedFilters = false;

  ~Crowd() { dtFreeCrowd(crowd); }

  // The crowd keeps a pointer to the Detour mesh, so each bake needs a new one. The new crowd has
  // default filters, hence the cleared mask list.
  bool Reset(NavMesh& mesh, const NavigationSettings& s) {
    dtFreeCrowd(crowd);
    crowd = nullptr;
    masks.clear();
    if (!mesh.baked()) return false;
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(s.maxAgents, s.maxAgentRadius, mesh.impl()->mesh)) {
      Log::Error("Navigation: the crowd could not start");
      dtFreeCrowd(crowd);
      crowd = nullptr;
      return false;
    }
    // Low, medium, good and high quality, from the fewest velocity samples to the most.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    // Starts from Detour's defaults so that the fields not set below keep them. Set i is the one
    // ParamsOf selects with the avoidance level minus one.
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
      p.velBias = 0.5f;
      p.adaptiveDivs = divs[i];
      p.adaptiveRings = rings[i];
      p.adaptiveDepth = depth[i];
      crowd->setObstacleAvoidanceParams(i, &p);
    }
    return true;
  }

  // Finds the filter for a mask or sets up the next free one. Filters are not given back before
  // Reset, so a mask that no agent uses any more still takes a place. When all are taken the agent
  // walks with filter 0, the first mask registered. A crowd must exist.
  unsigned char FilterIndex(int mask) {
    for (size_t i = 0; i < masks.size(); ++i)
      if (masks[i] == mask) return static_cast<unsigned char>(i);
    if (masks.size() >= static_cast<size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
      if (!warnedFilters) Log::Warning("Navigation: more than 16 area masks in use; extra ones walk as the first");
      warnedFilters = true;
      return 0;
    }
    masks.push_back(mask);
    nav::SetFilter(*crowd->getEditableFilter(static_cast<int>(masks.size() - 1)), mask);
    return static_cast<unsigned char>(masks.size() - 1);
  }

  // The filter the crowd itself uses for this agent, so that paths planned here and the crowd's
  // own moves agree on the open areas.
  const dtQueryFilter& Filter(const dtCrowdAgent& ag) const { return *crowd->getFilter(ag.params.queryFilterType); }
};

// --- Navigation ---------------------------------------------------------------

Navigation::Navigation(World& world, NavigationSettings settings)
    : world_(world), settings_(settings), crowd_(std::make_unique<Crowd>()) {
  world_.AddSystem(this);
  // From here on Find returns this service, so agents enabled later attach themselves.
  Registry().push_back(this);
  // Agents enabled before the service existed join now.
  for (NavAgent* a : world_.FindObjectsOfType<NavAgent>())
    if (a->isActiveAndEnabled() && !a->nav_) Attach(a);
}

Navigation::~Navigation() {
  // Agents may outlive the service. Clearing nav_ keeps their own Detach from calling into it, and
  // slots need no single removal because the whole crowd goes next.
  for (NavAgent* a : agents_) {
    a->nav_ = nullptr;
    a->slot_ = -1;
    a->pending_ = a->hasPath_ = false;
  }
  crowd_.reset();
  world_.RemoveSystem(this);
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// If several services share a world, the one created first is returned.
Navigation* Navigation::Find(const World& world) {
  for (Navigation* n : Registry())
    if (&n->world_ == &world) return n;
  return nullptr;
}

bool Navigation::Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
  const bool ok = mesh_.Bake(source, settings);
  // Runs after a failed bake too: the old mesh is gone by then, and the old crowd would still
  // point to it.
  ResetCrowd();
  return ok;
}

// Forgets every slot and path, rebuilds the crowd and places all agents anew at their transforms.
// Destinations are not carried over, so a moving agent has to be given its destination again after
// a bake.
void Navigation::ResetCrowd() {
  for (NavAgent* a : agents_) {
    a->slot_ = -1;
    a->pending_ = a->hasPath_ = a->finalApproach_ = a->arrived_ = false;
    a->status_ = NavMeshPathStatus::Invalid;
  }
  // A request left here would be served with the slot of the old crowd.
  requests_.clear();
  crowd_->Reset(mesh_, settings_);
  unplaced_.clear();
  for (NavAgent* a : agents_)
    if (!Place(a, a->transform().position())) unplaced_.push_back(a);
}

void Navigation::Attach(NavAgent* a) {
  a->nav_ = this;
  agents_.push_back(a);
  if (!Place(a, a->transform().position())) unplaced_.push_back(a);
}

// Three lists hold plain pointers to the agent, and it has to leave all of them before it may be
// destroyed. Unplace takes care of requests_.
void Navigation::Detach(NavAgent* a) {
  Unplace(a);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
  unplaced_.erase(std::remove(unplaced_.begin(), unplaced_.end(), a), unplaced_.end());
  a->nav_ = nullptr;
}

// Builds the complete set each time, because the crowd replaces all parameters of an agent at
// once.
static dtCrowdAgentParams ParamsOf(const NavAgent& a, unsigned char filter, bool stopped) {
  dtCrowdAgentParams p{};
  p.radius = a.radius();
  p.height = a.height();
  p.maxAcceleration = a.acceleration();
  // A stopped agent keeps its slot and path and merely gets no speed, so it can go on later
  // without planning again.
  p.maxSpeed = stopped ? 0.0f : a.speed();
  p.collisionQueryRange = QueryRange(a);
  p.pathOptimizationRange = a.radius() * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  // A standing agent needs no avoidance, and a zero speed is no speed to sample.
  if (a.obstacleAvoidance() != ObstacleAvoidance::None && !stopped) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  // The clamp keeps the index valid for None, whose avoidance flag stays off anyway.
  p.obstacleAvoidanceType = static_cast<unsigned char>(std::max(0, static_cast<int>(a.obstacleAvoidance()) - 1));
  p.queryFilterType = filter;
  p.userData = nullptr;
  return p;
}

// Adds the agent to the crowd at the nearest mesh point its area mask allows. Returns false
// without a crowd, too far from the mesh or with the crowd full; the caller then decides about
// unplaced_. Path flags are not touched, so callers pass agents whose path is already cleared.
bool Navigation::Place(NavAgent* a, Vector3 position) {
  if (!crowd_->crowd) return false;
  const unsigned char filter = crowd_->FilterIndex(a->areaMask());
  Vector3 onMesh;
  if (!nav::NearestPoly(*mesh_.impl()->query, position, mesh_.endSnapExtents, *crowd_->crowd->getFilter(filter), &onMesh))
    return false;
  const dtCrowdAgentParams p = ParamsOf(*a, filter, a->stopped_);
  const int slot = crowd_->crowd->addAgent(nav::Ptr(onMesh), &p);
  if (slot < 0) {
    Log::Warning("Navigation: the crowd is full");
    return false;
  }
  a->slot_ = slot;
  // Overwrites any earlier destination, so a freshly placed agent's goal is where it stands.
  a->destination_ = onMesh;
  if (a->updatePosition) a->transform().SetPosition(onMesh);
  return true;
}

// Takes the agent out of the crowd and ends its path, but leaves agents_ and unplaced_ to the
// caller.
void Navigation::Unplace(NavAgent* a) {
  // ServeRequests uses the slot unchecked, so an agent without one must not stay in the queue.
  requests_.erase(std::remove(requests_.begin(), requests_.end(), a), requests_.end());
  if (a->slot_ >= 0 && crowd_->crowd) crowd_->crowd->removeAgent(a->slot_);
  a->slot_ = -1;
  a->pending_ = a->hasPath_ = a->finalApproach_ = a->arrived_ = false;
  a->status_ = NavMeshPathStatus::Invalid;
}

// An unplaced agent needs nothing here, since Place reads its fields afresh. For a placed one this
// also overwrites the range and avoidance flag that AssignPriorities set; the next substep sets
// them again.
void Navigation::PushParams(NavAgent* a) {
  if (a->slot_ < 0) return;
  const dtCrowdAgentParams p = ParamsOf(*a, crowd_->FilterIndex(a->areaMask()), a->stopped_);
  crowd_->crowd->updateAgentParameters(a->slot_, &p);
}

// pending_ means the agent is in the queue, which therefore holds it at most once. The destination
// is read only when the request is served, so several SetDestination calls in one frame cost one
// search and the last one wins.
void Navigation::Request(NavAgent* a) {
  if (a->pending_) return;
  a->pending_ = true;
  requests_.push_back(a);
}

void Navigation::ServeRequests() {
  // At least one request is served per call, even with a limit of zero or less. With a limit of 4,
  // ten requests take three calls (4, 4 and 2), oldest first.
  const size_t n = std::min(requests_.size(), static_cast<size_t>(std::max(1, settings_.maxPathsPerStep)));
  dtNavMeshQuery& q = *mesh_.impl()->query;
  for (size_t i = 0; i < n; ++i) {
    NavAgent* a = requests_[i];
    a->pending_ = false;
    dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(a->slot_);
    const dtQueryFilter& filter = crowd_->Filter(*ag);
    // The path starts from the polygon the agent stands on now, not the one it stood on when it
    // asked.
    const dtPolyRef start = ag->corridor.getFirstPoly();
    Vector3 dest = a->destination_;
    // Snapped again because the area mask may have changed since SetDestination, and the old point
    // may lie in an area that is now closed.
    const dtPolyRef end = nav::NearestPoly(q, dest, mesh_.endSnapExtents, filter, &dest);
    dtPolyRef polys[kMaxCorridor];
    int npolys = 0;
    // Starts as a failure so that a missing start or end polygon takes the same exit as a failed
    // search.
    dtStatus st = DT_FAILURE;
    if (start && end) st = q.findPath(start, end, ag->npos, nav::Ptr(dest), &filter, polys, &npolys, kMaxCorridor);
    if (dtStatusFailed(st) || npolys == 0) {
      // Without this the agent would go on toward its previous target.
      crowd_->crowd->resetMoveTarget(a->slot_);
      a->hasPath_ = a->finalApproach_ = a->arrived_ = false;
      a->status_ = NavMeshPathStatus::Invalid;
      continue;
    }
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != end;
    // A partial path is walked to its point nearest the destination; making that
    // point the crowd's target keeps the crowd from re-planning it every second.
    Vector3 target = dest;
    if (partial) q.closestPointOnPoly(polys[npolys - 1], nav::Ptr(dest), nav::Ptr(target), nullptr);
    // Writes the finished path straight into the crowd's agent instead of going through the
    // crowd's own path queue. Corridor, target ref, position and state must change together, or
    // the next update would plan again or steer at the old target.
    ag->corridor.setCorridor(nav::Ptr(target), polys, npolys);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = polys[npolys - 1];
    dtVcopy(ag->targetPos, nav::Ptr(target));
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    // Corners of the old path would otherwise still carry its end flag, and SteerFinalApproach
    // could take the old last corner for the new end in this very substep.
    ag->ncorners = 0;
    a->end_ = target;
    a->hasPath_ = true;
    a->finalApproach_ = a->arrived_ = false;
    a->status_ = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  }
  // Removed after the loop, since the indices above must stay valid; nothing in the loop adds
  // requests.
  requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(n));
}

// DetourCrowd slows an agent down over the last two radii as distance / (2 r),
// so it creeps toward the point and never quite gets there. The last straight
// run is steered here instead: full speed, braking at the acceleration, and
// exactly onto the stopping point.
void Navigation::SteerFinalApproach(float dt) {
  dtCrowd& crowd = *crowd_->crowd;
  for (NavAgent* a : agents_) {
    if (a->slot_ < 0 || !a->hasPath_) continue;
    const dtCrowdAgent* ag = crowd.getAgent(a->slot_);
    const float d = Dist2D(ag->npos, a->end_);
    if (a->arrived_) {
      // An agent that others shoved off its point walks back, as long as it keeps the path.
      if (d <= a->stoppingDistance_ + kReturnSlack) continue;
      // finalApproach_ is still set, so the agent is steered straight back below, or plans again
      // if it is too far away.
      a->arrived_ = false;
    }
    if (!a->finalApproach_) {
      // True when the very next corner is the end of the path. The test works only before the
      // takeover: requestMoveVelocity changes targetState, and finalApproach_ then remembers that
      // the run has begun.
      const bool straight = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
                            (ag->cornerFlags[0] & DT_STRAIGHTPATH_END);
      // Takes over where the crowd would start to slow down, plus one step of travel so the zone
      // is not skipped. Radius 0.5, speed 4 and dt 0.05 give 1.0 + 0.2 = 1.2.
      if (!straight || d > 2.0f * a->radius_ + a->speed_ * dt) continue;
      a->finalApproach_ = true;
    } else if (d > 6.0f * a->radius_ + 1.0f) {
      // Shoved far off the straight run: find the way again.
      a->finalApproach_ = false;
      // The new path also puts the crowd back into following a corridor instead of a fixed
      // velocity.
      Request(a);
      continue;
    }
    const float left = d - a->stoppingDistance_;
    // The least of full speed, the speed from which the agent can still brake, and the speed that
    // lands exactly on the point in this step. Take speed 4, acceleration 8 and dt 0.05: with 0.25
    // left they are 4, 2 and 5, so 2; with 0.01 left they are 4, 0.4 and 0.2, so 0.2.
    float v = 0;
    if (!a->stopped_ && left > 0 && dt > 0)
      v = std::min({a->speed_, std::sqrt(2.0f * a->acceleration_ * left), left / dt});
    float vel[3] = {0, 0, 0};
    // At the point itself there is no direction to divide out, and the velocity stays zero.
    if (d > 1e-6f) {
      vel[0] = (a->end_.x - ag->npos[0]) / d * v;
      vel[2] = (a->end_.z - ag->npos[2]) / d * v;
    }
    crowd.requestMoveVelocity(a->slot_, vel);
  }
}

// A lower number is more important. An agent that outranks everyone near it is made blind to the
// others, so it holds its course and they avoid it; all the rest avoid each other as usual.
void Navigation::AssignPriorities() {
  dtCrowd& crowd = *crowd_->crowd;
  // With no placed agent lo stays above hi and with a single one they are equal; both take the
  // short way out below.
  int lo = 100, hi = -1;
  for (NavAgent* a : agents_)
    if (a->slot_ >= 0) {
      lo = std::min(lo, a->priority_);
      hi = std::max(hi, a->priority_);
    }
  auto apply = [&](NavAgent* a, bool dominant) {
    dtCrowdAgent* ag = crowd.getEditableAgent(a->slot_);
    // Written into the live agent each substep, so a range shortened earlier is restored once the
    // agent is no longer dominant.
    ag->params.collisionQueryRange = dominant ? kBlindRange : QueryRange(*a);
    // Alone on its last straight run an agent needs no avoidance, whose sampled
    // velocities would miss the exact stopping point.
    const bool avoid = a->avoidance_ != ObstacleAvoidance::None && !a->stopped_ && !(a->finalApproach_ && ag->nneis == 0);
    if (avoid)
      ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    else
      ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
  };
  if (lo >= hi) {  // one priority for all: nobody is made way for
    for (NavAgent* a : agents_)
      if (a->slot_ >= 0) apply(a, false);
    return;
  }

  // Neighbours by a sorted grid of the agents' cells; ranges are a few units.
  constexpr float kCell = 4.0f;
  // Packs both cell numbers into one key. The cast to 32 unsigned bits keeps a negative cz from
  // spilling into the half of cx: cell (1, -1) becomes 0x1FFFFFFFF.
  auto keyOf = [](int cx, int cz) { return (int64_t(cx) << 32) ^ int64_t(uint32_t(cz)); };
  // Reuses the member's memory instead of allocating in each substep.
  std::vector<CellEntry>& cells = scratch_;
  cells.clear();
  for (NavAgent* a : agents_) {
    if (a->slot_ < 0) continue;
    const float* p = crowd.getAgent(a->slot_)->npos;
    cells.push_back({keyOf(int(std::floor(p[0] / kCell)), int(std::floor(p[2] / kCell))), a});
  }
  // Puts the agents of one cell next to each other, which the lookup below relies on.
  std::sort(cells.begin(), cells.end());
  for (const CellEntry& e : cells) {
    NavAgent* a = e.agent;
    const float* p = crowd.getAgent(a->slot_)->npos;
    const float range = QueryRange(*a);
    // Cells to look at on each side: a range of 4 needs 1 (3 x 3 cells), a range of 5 needs 2 (5 x
    // 5).
    const int reach = int(std::ceil(range / kCell));
    const int cx = int(std::floor(p[0] / kCell)), cz = int(std::floor(p[2] / kCell));
    int mostImportant = 100;  // lowest priority number around, this agent left out
    for (int dx = -reach; dx <= reach; ++dx)
      for (int dz = -reach; dz <= reach; ++dz) {
        // Finds the first entry of the cell and then walks on until the key changes. Empty cells
        // end at once.
        const CellEntry probe{keyOf(cx + dx, cz + dz), nullptr};
        for (auto it = std::lower_bound(cells.begin(), cells.end(), probe); it != cells.end() && it->key == probe.key;
             ++it) {
          // Skips the agent itself and anyone who could not lower the minimum, before the costlier
          // position tests.
          if (it->agent == a || it->agent->priority_ >= mostImportant) continue;
          const float* q = crowd.getAgent(it->agent->slot_)->npos;
          // Agents on different floors do not count. With both heights 2, a vertical gap of 2 or
          // more rules the neighbour out.
          if (std::fabs(q[1] - p[1]) >= (a->height_ + it->agent->height_) * 0.5f) continue;
          const float ddx = q[0] - p[0], ddz = q[2] - p[2];
          if (ddx * ddx + ddz * ddz <= range * range) mostImportant = it->agent->priority_;
        }
      }
    // Needs a neighbour in range and a strictly lower number. Of priorities 10 and 50 the 10 is
    // dominant; of 10 and 10 neither is, so both give way.
    apply(a, mostImportant < 100 && a->priority_ < mostImportant);
  }
}

void Navigation::AfterStep() {
  dtCrowd& crowd = *crowd_->crowd;
  for (NavAgent* a : agents_) {
    if (a->slot_ < 0 || !a->hasPath_) continue;
    const dtCrowdAgent* ag = crowd.getAgent(a->slot_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      // The crowd's own re-plan (after the mesh changed under the path) found nothing.
      a->hasPath_ = a->finalApproach_ = false;
      a->status_ = NavMeshPathStatus::Invalid;
      continue;
    }
    // Only the final approach can arrive, so an agent that merely passes near its end point on the
    // way round a corner keeps going.
    if (a->finalApproach_ && !a->arrived_ && Dist2D(ag->npos, a->end_) <= a->stoppingDistance_ + kArriveEpsilon) {
      // hasPath_ and end_ stay set, which lets SteerFinalApproach bring the agent back if it is
      // pushed away.
      a->arrived_ = true;
      const float zero[3] = {0, 0, 0};
      crowd.requestMoveVelocity(a->slot_, zero);
    }
  }
}

void Navigation::WriteTransforms(float dt) {
  dtCrowd& crowd = *crowd_->crowd;
  for (NavAgent* a : agents_) {
    if (a->slot_ < 0) continue;
    const dtCrowdAgent* ag = crowd.getAgent(a->slot_);
    Transform& t = a->transform();
    if (a->updatePosition) t.SetPosition(nav::Vec(ag->npos));
    if (a->updateRotation && dt > 0) {
      const Vector3 flat{ag->vel[0], 0, ag->vel[2]};
      // Below about 0.001 units per second the direction is mostly noise, so a standing agent
      // keeps its facing.
      if (flat.sqrMagnitude() > 1e-6f) {
        const Quaternion goal = Quaternion::LookRotation(flat);
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), goal, a->angularSpeed_ * dt));
      }
    }
  }
}

// Does nothing without a crowd. Otherwise it first retries waiting agents, then splits the frame
// into equal substeps and moves the transforms once at the end.
void Navigation::Step(float dt) {
  if (!crowd_->crowd) return;
  if (!unplaced_.empty()) {
    std::vector<NavAgent*> still;
    for (NavAgent* a : unplaced_)
      if (!Place(a, a->transform().position())) still.push_back(a);
    unplaced_.swap(still);
  }
  // Also catches NaN. With time standing still nothing moves, but paths are planned, so an agent's
  // status does not hang while the game is paused.
  if (!(dt > 0)) {
    ServeRequests();
    return;
  }
  const float stepLength = settings_.maxStep > 0 ? settings_.maxStep : dt;
  dt = std::min(dt, stepLength * kMaxStepsPerFrame);
  // With maxStep 0.05 a frame of 0.12 becomes 3 steps of 0.04, and a frame of 2.0 is cut to 0.8
  // and becomes 16. A maxStep of zero or less means one step per frame.
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / stepLength)));
  const float h = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    // The order matters: new paths come first so agents follow them in this substep, steering sets
    // the velocities that update uses, and arrival is judged on the positions update has produced.
    ServeRequests();
    AssignPriorities();
    SteerFinalApproach(h);
    crowd_->crowd->update(h, nullptr);
    AfterStep();
  }
  WriteTransforms(dt);
}

// --- NavAgent -----------------------------------------------------------------

NavAgent::~NavAgent() { Detach(); }

// Navigation::Detach clears nav_, so disabling, destroying and destructing may each call this in
// turn.
void NavAgent::Detach() {
  if (nav_) nav_->Detach(this);
}

// Does nothing if the service's constructor has already attached the agent. Without a service the
// agent stays loose until one is created for its world.
void NavAgent::OnEnable() {
  if (nav_) return;
  if (Navigation* n = Navigation::Find(gameObject().world())) n->Attach(this);
}

void NavAgent::OnDisable() { Detach(); }
void NavAgent::OnDestroy() { Detach(); }

void NavAgent::SetRadius(float r) {
  // Kept above zero because the query and path optimisation ranges are multiples of the radius.
  radius_ = std::max(r, 0.01f);
  if (nav_) nav_->PushParams(this);
}
void NavAgent::SetHeight(float h) {
  height_ = std::max(h, 0.01f);
  if (nav_) nav_->PushParams(this);
}
void NavAgent::SetSpeed(float s) {
  speed_ = std::max(s, 0.0f);
  if (nav_) nav_->PushParams(this);
}
void NavAgent::SetAcceleration(float a) {
  acceleration_ = std::max(a, 0.0f);
  if (nav_) nav_->PushParams(this);
}
void NavAgent::SetObstacleAvoidance(ObstacleAvoidance q) {
  avoidance_ = q;
  if (nav_) nav_->PushParams(this);
}
void NavAgent::SetAreaMask(int mask) {
  if (mask == areaMask_) return;
  areaMask_ = mask;
  if (!nav_) return;
  // Comes before the request, since planning takes the filter from the crowd's copy of the
  // parameters.
  nav_->PushParams(this);
  // The old path may cross areas that are now closed, or stop short of ones now open.
  if (hasPath_ && (!arrived_ || status_ == NavMeshPathStatus::Partial)) nav_->Request(this);
}

void NavAgent::SetStopped(bool value) {
  if (stopped_ == value) return;
  stopped_ = value;
  if (nav_) nav_->PushParams(this);
}

// True means a destination on the mesh was found and a search is queued, not that it can be
// reached; that shows in the path status once served. Until then an agent with an old path keeps
// following it.
bool NavAgent::SetDestination(Vector3 point) {
  if (!nav_ || slot_ < 0 || !nav::IsFinite(point)) return false;
  const NavMesh& mesh = nav_->mesh_;
  const dtQueryFilter& filter = nav_->crowd_->Filter(*nav_->crowd_->crowd->getAgent(slot_));
  // The nearest polygon however far: from the nearest point of the mesh's bounds
  // (so a far-off point costs no more than one at the edge), widen the box until one is found.
  const Bounds b = mesh.bounds();
  const Vector3 probe = Vector3::Min(Vector3::Max(point, b.min()), b.max());
  // More than the mesh's whole diagonal on every side of the probe. With a diagonal of 20 the
  // limit is 41, and default extents try x = 1, 4, 16 and 64 before giving up.
  const float reachLimit = 2.0f * b.size().magnitude() + 1.0f;
  Vector3 extents = mesh.endSnapExtents;
  Vector3 onMesh;
  for (;;) {
    if (nav::NearestPoly(*mesh.impl()->query, probe, extents, filter, &onMesh)) break;
    // Checked after the search, so the first box beyond the limit is still tried. Failing there
    // means that no polygon matches the agent's area mask.
    if (extents.x > reachLimit) return false;
    extents = extents * 4.0f;
  }
  destination_ = onMesh;
  arrived_ = false;
  nav_->Request(this);
  return true;
}

Vector3 NavAgent::destination() const {
  // Counts a queued request as a destination. With neither path nor request, the agent's goal is
  // where it is.
  if (hasPath_ || pending_) return destination_;
  return nextPosition();
}

void NavAgent::ResetPath() {
  if (!nav_ || slot_ < 0) return;
  auto& r = nav_->requests_;
  // Clearing pending_ with the entry still queued would let a later Request add the agent twice.
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  nav_->crowd_->crowd->resetMoveTarget(slot_);
  pending_ = hasPath_ = finalApproach_ = arrived_ = false;
  status_ = NavMeshPathStatus::Invalid;
}

bool NavAgent::Warp(Vector3 position) {
  if (!nav_ || !nav_->crowd_->crowd || !nav::IsFinite(position)) return false;
  const unsigned char filter = nav_->crowd_->FilterIndex(areaMask_);
  // Tests the new place before anything is undone, so a warp to a point off the mesh leaves agent
  // and path as they were.
  if (!nav::NearestPoly(*nav_->mesh_.impl()->query, position, nav_->mesh_.endSnapExtents,
                        *nav_->crowd_->crowd->getFilter(filter), nullptr))
    return false;
  nav_->Unplace(this);
  auto& u = nav_->unplaced_;
  // The agent may have been waiting for a place; leaving it listed would make Step place it a
  // second time.
  u.erase(std::remove(u.begin(), u.end(), this), u.end());
  if (nav_->Place(this, position)) return true;
  // The crowd can still be full, and then the agent waits like any other that has no slot.
  u.push_back(this);
  return false;
}

float NavAgent::remainingDistance() const {
  // Infinity until the search has run, so that a caller comparing this with the stopping distance
  // does not see an arrival too early.
  if (pending_) return Mathf::Infinity;
  if (!hasPath_ || slot_ < 0) return 0;
  const dtCrowdAgent* ag = nav_->crowd_->crowd->getAgent(slot_);
  Vector3 p = nav::Vec(ag->npos);
  // In these states the crowd's corner list is empty or no longer describes the way, so the
  // straight line to the end stands in for it.
  if (finalApproach_ || arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
    return Vector3::Distance(p, end_);
  float sum = 0;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vector3 c = nav::Vec(ag->cornerVerts + 3 * i);
    sum += Vector3::Distance(p, c);
    p = c;
  }
  // The crowd holds only the next few corners. If the last one is not the end, the rest counts as
  // a straight line, so the result can be too short: corners 3 and 4 units apart with the end 5
  // beyond give 12.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) sum += Vector3::Distance(p, end_);
  return sum;
}

// The speed the agent really moves at after avoidance and acceleration, not the one it wants.
Vector3 NavAgent::velocity() const {
  if (!nav_ || slot_ < 0) return Vector3::zero();
  return nav::Vec(nav_->crowd_->crowd->getAgent(slot_)->vel);
}

// The crowd's own position, which differs from the transform when updatePosition is off.
Vector3 NavAgent::nextPosition() const {
  if (!nav_ || slot_ < 0) return transform().position();
  return nav::Vec(nav_->crowd_->crowd->getAgent(slot_)->npos);
}

}  // namespace engine
