// Navigation agents and the service that moves them (DetourCrowd).
//
// One Navigation per World: it owns the baked NavMesh and the crowd, registers
// itself as a System and steps the crowd once per frame in Animate (after the
// frame's updates, before LateUpdate, so after-frame work sees the moves), with
// the frame's scaled time step. Headless runs use a fixed frame time, so a run
// is repeated exactly by the same inputs; a paused game (time scale 0) holds
// every agent. Long frames are cut into steps of at most `maxStep`.
//
// Path searches are the engine's own, not DetourCrowd's queue (which starts at
// most eight a step and shares 100 search iterations between them): requests
// are served first come first served, up to `maxPathsPerStep` full searches a
// step, so a move order to 40 units sets every one of them walking in the next
// step.
//
// Priorities: DetourCrowd treats all agents alike. Before each step an agent
// whose every neighbour is less important (a higher priority number) stops
// looking at its neighbours: it neither avoids them nor is pushed by them, so
// the others make way. Agents of equal priority share the avoidance.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class Navigation;

/// Obstacle-avoidance quality of an agent; None walks straight through others' paths.
enum class ObstacleAvoidance { None = 0, Low = 1, Medium = 2, Good = 3, High = 4 };

/// A navigation-mesh agent. It moves its own object: every frame the agent's
/// position is written to the object's transform (unless `updatePosition` is
/// off). Disabling the component takes the agent out of the crowd and drops its
/// path; enabling it places the agent at its object's position, on the nearest
/// mesh point within the mesh's `endSnapExtents`.
class NavAgent : public Component {
 public:
  ~NavAgent() override;

  // --- settings (take effect at once) ---
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  /// Top speed in units per second.
  float speed() const { return speed_; }
  void SetSpeed(float s);
  /// Turning of the object toward the velocity, degrees per second (only with updateRotation).
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
  /// Largest change of velocity, units per second squared.
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float a);
  /// The agent stops this far (ground-plane distance) from its destination.
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float d) { stoppingDistance_ = d < 0 ? 0 : d; }
  ObstacleAvoidance obstacleAvoidance() const { return avoidance_; }
  void SetObstacleAvoidance(ObstacleAvoidance q);
  /// 0..99; a lower number is more important and is made way for.
  int avoidancePriority() const { return priority_; }
  void SetAvoidancePriority(int p) { priority_ = Mathf::Clamp(p, 0, 99); }
  /// Bit set of the area ids the agent may cross (see nav_mesh.h).
  int areaMask() const { return areaMask_; }
  void SetAreaMask(int mask);
  bool updatePosition = true;
  bool updateRotation = true;

  // --- movement ---
  /// Asks for a path to point, moved first to the nearest mesh point in the
  /// agent's areas. The path is searched in the next crowd step (pathPending
  /// until then); the old path is followed meanwhile. False, and nothing
  /// changes, when the agent is not on the mesh or no mesh point is near.
  bool SetDestination(Vector3 point);
  /// The destination on the mesh; the agent's position when it has none.
  Vector3 destination() const;
  /// A stopped agent slows down and stands, keeping its path for Resume.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool value);
  void Stop() { SetStopped(true); }
  void Resume() { SetStopped(false); }
  /// Forgets the destination and the path; the agent slows down and stands.
  void ResetPath();
  /// Moves the agent to the mesh point nearest to position, dropping its path.
  bool Warp(Vector3 position);

  bool isOnNavMesh() const { return slot_ >= 0; }
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return pending_; }
  NavMeshPathStatus pathStatus() const { return status_; }
  /// Along-path distance to the destination: exact within the next four
  /// corners, beyond them the straight distance from the fourth corner.
  /// +infinity while a path is pending, 0 without a path.
  float remainingDistance() const;
  Vector3 velocity() const;
  /// Where the agent is on the mesh (also when updatePosition is off).
  Vector3 nextPosition() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Navigation;
  void Detach();

  float radius_ = 0.5f, height_ = 2.0f, speed_ = 3.5f, angularSpeed_ = 120.0f, acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  ObstacleAvoidance avoidance_ = ObstacleAvoidance::High;
  int priority_ = 50;
  int areaMask_ = NavAreaMask::kAll;

  Navigation* nav_ = nullptr;  // set while the agent is enabled and a Navigation exists
  int slot_ = -1;              // crowd index while on the mesh
  bool stopped_ = false;
  bool hasPath_ = false;
  bool pending_ = false;
  bool finalApproach_ = false;  // straight run to the destination, steered here, not by the crowd
  bool arrived_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
  Vector3 destination_;  // asked for, moved onto the mesh
  Vector3 end_;          // where the path ends: the destination, or the nearest reachable point
};

struct NavigationSettings {
  int maxAgents = 1024;
  float maxAgentRadius = 2.0f;
  int maxPathsPerStep = 64;
  float maxStep = 0.1f;
};

class Navigation final : public System {
 public:
  explicit Navigation(World& world, NavigationSettings settings = {});
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  /// The navigation of a world, or null.
  static Navigation* Find(const World& world);

  World& world() const { return world_; }
  NavMesh& navMesh() { return mesh_; }
  const NavMesh& navMesh() const { return mesh_; }

  /// Bakes the mesh and restarts the crowd: every enabled agent is placed
  /// again where its object is, without a path.
  bool Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});

  /// One crowd update of dt seconds (cut into steps of at most maxStep); what
  /// Animate runs with the frame's scaled time step.
  void Step(float dt);
  void Animate() override { Step(world_.deltaTime()); }

  int agentCount() const { return static_cast<int>(agents_.size()); }
  int pendingPathCount() const { return static_cast<int>(requests_.size()); }

  struct Crowd;

 private:
  friend class NavAgent;
  void Attach(NavAgent* a);
  void Detach(NavAgent* a);
  bool Place(NavAgent* a, Vector3 position);
  void Unplace(NavAgent* a);
  void PushParams(NavAgent* a);
  void Request(NavAgent* a);
  void ServeRequests();
  void SteerFinalApproach(float dt);
  void AssignPriorities();
  void AfterStep();
  void WriteTransforms(float dt);
  void ResetCrowd();

  struct CellEntry {
    int64_t key;
    NavAgent* agent;
    bool operator<(const CellEntry& o) const { return key < o.key; }
  };

  World& world_;
  NavigationSettings settings_;
  NavMesh mesh_;
  std::unique_ptr<Crowd> crowd_;
  std::vector<NavAgent*> agents_;    // attached, in attach order
  std::vector<NavAgent*> unplaced_;  // attached but not yet on the mesh
  std::vector<NavAgent*> requests_;  // waiting for a path, first come first served
  std::vector<NavAgent*> bySlot_;    // crowd index -> agent
  std::vector<CellEntry> scratch_;
};

}  // namespace engine
