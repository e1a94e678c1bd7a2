// Navigation-mesh movement of mechs and mining drones.
//
// The agent lives on a scene object of its own; the unit follows it smoothly
// after each frame, turns towards where it travels, and tells its owner when
// it has arrived or has made too little progress to be getting anywhere.
#pragma once

#include "battle/units/Unit.h"
#include "engine/core/event.h"
#include "engine/nav/navigation.h"
#include "foundation/AObject.h"

class Movement : public AObject {
 public:
  /// Jumping and Landing are kept for the stored values; nothing enters them.
  enum class State : int { Staying = 0, Moving = 1, Jumping = 2, Landing = 3 };

  static constexpr int GROUND_AREA_MASK = 16;
  static constexpr int AIR_AREA_MASK = 56;

  engine::Event<Movement*, State> onStateUpdated;
  /// Raised in every frame in which a moving unit is within stoppingDistance of
  /// its destination; the listener decides whether to stop.
  engine::Event<Movement*> onDestinationReached;
  engine::Event<Movement*> onStuck;

  float radius = 0.5f;
  float angularSpeed = 1000;
  float acceleration = 1000;
  engine::ObstacleAvoidance avoidanceType = engine::ObstacleAvoidance::High;
  /// Factor of the unit's own turning towards its travel.
  float rotationSpeed = 90;
  /// Arrival distance, and the least step per frame that turns the unit.
  float stoppingDistance = 0.01f;
  /// Factor of the unit's easing towards its agent.
  float smoothingRatio = 10;
  /// Least travel per stuck period.
  float minStuckDistance = 0.1f;
  /// Length of a stuck period, seconds.
  float maxStuckTime = 3;

  /// Places the agent at the unit (made on the first call, enabled again on later ones).
  void Init(float speed, Unit::Kind kind);
  /// Sets off when the point is at least stoppingDistance away; otherwise nothing changes.
  void MoveTo(engine::Vector3 point);
  /// Stands still; the agent keeps its path.
  void Stop();
  /// Takes the agent off the mesh; the unit has left the battle.
  void Release();
  void SetKind(Unit::Kind kind);
  void SetState(State value);

  State state() const { return state_; }
  /// The position changed in the last frame.
  bool isMoving() const { return isMoving_; }
  /// The agent's destination while moving, else where the unit stands.
  engine::Vector3 destination() const;
  int areaMask() const;
  /// A lower number is made way for; 50 before the first Init.
  int avoidancePriority() const;
  void SetAvoidancePriority(int value);
  /// The agent, or null before the first Init.
  engine::NavAgent* agent() const { return agent_.get(); }

  static int AreaMask(Unit::Kind kind) { return kind == Unit::Kind::Air ? AIR_AREA_MASK : GROUND_AREA_MASK; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Vector3 AgentPosition() const;

  State state_ = State::Staying;
  bool isMoving_ = false;
  engine::Vector3 smoothVelocity;
  engine::Vector3 previousPosition;
  engine::Vector3 deltaPosition;
  float stuckTimer = 0;
  engine::Ref<engine::NavAgent> agent_;
  engine::Transform* agentTransform = nullptr;
};
