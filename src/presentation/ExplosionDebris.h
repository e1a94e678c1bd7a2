// A destroyed unit's model broken into pieces: the direct children of the
// group's object fly apart from its explosion points, spin, fall under gravity
// and rest on a flat floor. The group runs its own small physics (a few steps
// per piece per frame) on scaled frame time, so a paused game holds it, and
// draws its forces and spins from Random::Visual().
#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"

class ExplosionParticleSystem : public AObject {
 public:
  static constexpr float RADIUS = 0.05f;

  struct ExplosionParticle {
    engine::Transform* location = nullptr;
    engine::Vector3 direction;
    float rotate = 0;
    float mass = 0;
    bool active = false;
    engine::Vector3 impulse;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 defaultPosition;
    engine::Quaternion defaultRotation = engine::Quaternion::identity();
  };

  std::vector<engine::Renderer*> renderers;
  engine::Vector3 gravity{0, -9.8f, 0};
  float minForce = 0.1f;
  float maxForce = 2;
  float explosionRange = 1;
  float rotateForce = 10;
  float randomizeDirectionRate = 0;
  /// Local to the group; none pushes from its centre.
  std::vector<engine::Vector3> explosionPoints;
  bool useMass = false;
  engine::Vector3 bounds{1, 1, 1};
  std::vector<engine::Transform*> ignoreMassElements;
  bool emitAtStart = false;
  bool loop = false;
  float groundHeight = 0;

  void SetMaterial(const std::shared_ptr<engine::Material>& material);
  /// Throws every piece from its rest pose.
  void Emit();
  /// The renderers of the object and its children.
  void GetRenderers();
  float randomForce() const;
  const std::vector<ExplosionParticle>& particles() const { return particles_; }
  engine::Vector3 localGravity() const { return localGravity_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void SetUp();
  engine::Vector3 localGravity_;
  std::vector<ExplosionParticle> particles_;
  bool setUp_ = false;
};
