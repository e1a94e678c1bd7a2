/*
 * Throws the direct children of the group apart and moves them frame by frame. SetUp, run once
 * from Start, records each child's rest pose, push direction and mass share. Emit returns the
 * pieces to those poses and draws new impulses, and Update applies gravity and spin until each
 * piece reaches the ground. The order is guarded by setUp_: an OnEnable before Start throws
 * nothing, while a later one can throw the pieces again.
 */
#include "presentation/ExplosionDebris.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/world.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

/// The push a point gives a piece at t: full at the point, none from range on.
Vector3 Push(Vector3 t, Vector3 p, float range) {
  const Vector3 d = t - p;
  if (range <= 0) return Vector3::zero();
  // The push fades linearly: with range 1, a piece 0.25 away gets 0.75 of it.
  return d.normalized() * engine::Mathf::Clamp01(1 - d.magnitude() / range);
}

}  // namespace

void ExplosionParticleSystem::SetMaterial(const std::shared_ptr<engine::Material>& material) {
  for (engine::Renderer* r : renderers)
    if (r) r->SetSharedMaterial(material);
}

void ExplosionParticleSystem::GetRenderers() {
  renderers = gameObject().GetComponentsInChildren<engine::Renderer>(true);
}

float ExplosionParticleSystem::randomForce() const { return engine::Random::Visual().Range(minForce, maxForce); }

void ExplosionParticleSystem::SetUp() {
  setUp_ = true;
  engine::RandomGenerator& rng = engine::Random::Visual();
  engine::Transform& self = goTransform();
  particles_.clear();
  for (int i = 0; i < self.childCount(); ++i) {
    engine::Transform* child = self.GetChild(i);
    const Vector3 t = child->localPosition();
    Vector3 v;
    // Pushes from several points add up, so equal and opposite ones cancel.
    if (explosionPoints.empty())
      v = Push(t, Vector3::zero(), explosionRange);
    else
      for (Vector3 p : explosionPoints) v = v + Push(t, p, explosionRange);
    if (randomizeDirectionRate > 0) {
      const float m = v.magnitude();
      // Only the direction is randomised; the old length is put back, so a piece out of range of
      // the points still gets no push.
      v = (v.normalized() + rng.insideUnitSphere().normalized() * randomizeDirectionRate).normalized() * m;
    }
    float mass = 0;
    const bool ignored = std::find(ignoreMassElements.begin(), ignoreMassElements.end(), child) != ignoreMassElements.end();
    // Mass is the piece's size as a share of bounds, from 0 to 1. Ignored pieces and those without
    // a renderer keep 0 and take the full force.
    if (useMass && !ignored && bounds.magnitude() > 0)
      if (auto* r = child->gameObject().GetComponent<engine::Renderer>())
        mass = engine::Mathf::Clamp01(r->bounds().size().magnitude() / bounds.magnitude());
    ExplosionParticle p;
    p.location = child;
    p.direction = v;
    p.rotate = rotateForce;
    p.mass = mass;
    p.defaultPosition = t;
    p.defaultRotation = child->localRotation();
    particles_.push_back(p);
  }
}

void ExplosionParticleSystem::Emit() {
  engine::RandomGenerator& rng = engine::Random::Visual();
  for (ExplosionParticle& p : particles_) {
    p.location->SetLocalPosition(p.defaultPosition);
    p.location->SetLocalRotation(p.defaultRotation);
    const float force = rng.Range(minForce, maxForce);
    p.impulse = p.direction * force * (1 - p.mass);
    const float s = rng.Range(0.0f, 1.0f) - 0.5f >= 0 ? 1.0f : -1.0f;
    // The impulse already carries the mass factor, so mass slows the spin twice: at 0.5 the throw
    // is halved and the spin quartered.
    p.rotation = Quaternion::Euler(p.impulse * (s * p.rotate * (1 - p.mass)));
    p.active = true;
  }
}

void ExplosionParticleSystem::OnEnable() {
  // Pieces move in local space, so gravity is turned into it. This happens only on enabling; a
  // group turned later keeps the earlier local direction.
  localGravity_ = goTransform().InverseTransformDirection(gravity.normalized()) * gravity.magnitude();
  if (setUp_ && emitAtStart) Emit();
}

void ExplosionParticleSystem::Start() {
  if (setUp_) return;
  SetUp();
  if (emitAtStart) Emit();
}

void ExplosionParticleSystem::Update() {
  if (!setUp_) return;
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  int wasActive = 0;
  for (ExplosionParticle& p : particles_) {
    if (!p.active) continue;
    ++wasActive;
    // Height is tested before the step, so a piece thrown from groundHeight or below stays put,
    // and a falling one rests where its last step left it, possibly slightly under the ground.
    if (p.location->localPosition().y > groundHeight) {
      p.impulse = p.impulse + localGravity_ * dt;
      p.location->SetLocalPosition(p.location->localPosition() + p.impulse * dt);
      // The spin is a turn a frame, not scaled by the frame's time.
      p.location->SetRotation(p.location->rotation() * p.rotation);
    } else {
      p.active = false;
    }
  }
  // Pieces landing in this frame were still counted, so a loop restarts on the next running frame.
  if (wasActive == 0 && loop) Emit();
}
