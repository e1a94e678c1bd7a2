/*
 * Moves a unit by letting a navigation agent on a separate object find the way while the unit
 * eases after it. Init has to come first, since MoveTo does nothing without an agent. LateUpdate
 * then follows the agent, tests for arrival, turns the unit and measures its progress. Arrival and
 * being stuck are only announced through events; the walk goes on until a listener calls Stop.
 */
#include "battle/units/Movement.h"

#include "engine/core/world.h"
#include "foundation/Utils.h"

using engine::Vector3;

void Movement::Init(float speed, Unit::Kind kind) {
  engine::NavAgent* a = agent_.get();
  if (!a) {
    engine::GameObject* o = engine::GameObject::Create(gameObject().name() + "Agent");
    o->transform().SetPosition(position());
    agentTransform = &o->transform();
    a = o->AddComponent<engine::NavAgent>();
    a->SetRadius(radius);
    a->SetAngularSpeed(angularSpeed);
    a->SetAcceleration(acceleration);
    a->SetObstacleAvoidance(avoidanceType);
    // The unit turns itself in LateUpdate and takes only the position from the agent.
    a->updateRotation = false;
    agent_ = a;
  } else if (a->enabled() && a->isOnNavMesh()) {
    // Never released (a unit set up twice): the crowd agent has to jump, not its object.
    a->Warp(position());
  } else {
    // Reached after Release, or when the agent is off the mesh: its object is moved while the
    // agent is disabled.
    a->SetEnabled(false);
    agentTransform->SetPosition(position());
    a->SetEnabled(true);
  }
  a->SetSpeed(speed);
  a->SetAreaMask(AreaMask(kind));
  previousPosition = AgentPosition();
  // The unit takes the agent's actual position, so it does not begin by gliding towards it, and
  // the first LateUpdate sees no travel.
  SetPosition(previousPosition);
  deltaPosition = Vector3::zero();
  smoothVelocity = Vector3::zero();
  stuckTimer = 0;
  isMoving_ = false;
  // Assigned directly, so setting up again raises no onStateUpdated.
  state_ = State::Staying;
}

Vector3 Movement::AgentPosition() const {
  engine::NavAgent* a = agent_.get();
  if (!a) return position();
  return a->isOnNavMesh() ? a->nextPosition() : agentTransform->position();
}

void Movement::MoveTo(Vector3 point) {
  engine::NavAgent* a = agent_.get();
  if (!a || Vector3::Distance(position(), point) < stoppingDistance) return;
  // A refused destination (off the mesh, not finite) leaves the old one; the
  // stuck test ends a walk that goes nowhere.
  a->SetDestination(point);
  // An earlier Stop may have left the agent halted.
  a->Resume();
  SetState(State::Moving);
}

void Movement::Stop() {
  SetState(State::Staying);
  stuckTimer = 0;
  deltaPosition = Vector3::zero();
  if (engine::NavAgent* a = agent_.get()) a->Stop();
}

void Movement::Release() {
  engine::NavAgent* a = agent_.get();
  if (!a) return;
  a->Stop();
  a->ResetPath();
  a->SetEnabled(false);
}

void Movement::SetKind(Unit::Kind kind) {
  if (engine::NavAgent* a = agent_.get()) a->SetAreaMask(AreaMask(kind));
}

void Movement::SetState(State value) {
  if (value == state_) return;
  state_ = value;
  onStateUpdated(this, value);
}

Vector3 Movement::destination() const {
  engine::NavAgent* a = agent_.get();
  return state_ == State::Moving && a ? a->destination() : position();
}

int Movement::areaMask() const {
  engine::NavAgent* a = agent_.get();
  return a ? a->areaMask() : GROUND_AREA_MASK;
}

int Movement::avoidancePriority() const {
  engine::NavAgent* a = agent_.get();
  return a ? a->avoidancePriority() : 50;
}

void Movement::SetAvoidancePriority(int value) {
  if (engine::NavAgent* a = agent_.get()) a->SetAvoidancePriority(value);
}

void Movement::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  if (agent_) {
    Vector3 target = agentTransform->position();
    // Covers a share of the gap per frame: with dt 0.02 and ratio 10 it is a fifth, so a gap of 1
    // shrinks to 0.8.
    if (position() != target) SetPosition(Vector3::Lerp(position(), target, dt * smoothingRatio));
  }
  if (state_ == State::Moving) {
    if (Utils::IsRangeLow(position(), destination(), stoppingDistance)) {
      onDestinationReached(this);
    } else {
      Vector3 m = position() - previousPosition;
      // Sums steps as vectors, so going back and forth cancels out and only net travel counts as
      // progress.
      deltaPosition += m;
      Vector3 f{m.x, 0, m.z};
      if (f.sqrMagnitude() > stoppingDistance * stoppingDistance) {
        Vector3 dir = engine::SmoothDamp(forward(), f.normalized(), smoothVelocity, dt, dt);
        if (dir != Vector3::zero()) {
          Vector3 look = Vector3::Slerp(forward(), dir, engine::Mathf::Clamp01(dt * rotationSpeed));
          // Keeps the unit upright whatever the slope of its forward direction.
          look.y = 0;
          if (look.sqrMagnitude() > 0) SetRotation(engine::Quaternion::LookRotation(look, Vector3::up()));
        }
      }
      stuckTimer += dt;
      if (stuckTimer > maxStuckTime) {
        // With the defaults, less than 0.1 of net travel in just over 3 seconds counts as stuck.
        bool stuck = deltaPosition.magnitude() < minStuckDistance;
        deltaPosition = Vector3::zero();
        // Both are cleared before the event, so a listener that orders a new walk starts with a
        // full period.
        stuckTimer = 0;
        if (stuck) onStuck(this);
      }
    }
  }
  isMoving_ = previousPosition != position();
  previousPosition = position();
}

void Movement::OnDestroy() {
  // The agent's object is not ours to keep once the unit is gone for good.
  if (engine::NavAgent* a = agent_.get()) engine::Object::Destroy(&a->gameObject());
}
