// The motion a platform shows as it travels: track or wheel marks on the ground,
// swinging legs with footprints, spinning engines and a forward tilt for
// aircraft. Each compares its object's position with the last frame's and is
// told every frame whether the unit is visible; a hidden unit is neither
// animated nor leaves marks. Nothing of the battle reads them.
#pragma once

#include <vector>

#include "battle/units/UnitPresentation.h"
#include "engine/core/curve.h"
#include "foundation/AObject.h"
#include "presentation/EffectsLibrary.h"

class MechMovingAnimation : public AObject, public MovingAnimationView {
 public:
  void Init() override {}
  void UpdateAnimation(float deltaTime, bool visible) override {
    (void)deltaTime;
    (void)visible;
  }
};

/// Tracks and wheels: one Track print under each mark point every tracksDistance travelled.
class DefaultMovingAnimation : public MechMovingAnimation {
 public:
  bool tracksEffect = false;
  float tracksDistance = 0.125f;
  /// Local to the object: where the marks appear.
  std::vector<engine::Vector3> points;

  void Init() override;
  void UpdateAnimation(float deltaTime, bool visible) override;

 protected:
  void Start() override;

 private:
  engine::Vector3 previousTrackPosition;
  EffectsLibrary* effectsLibrary = nullptr;
};

/// Legged platforms: the legs swing through the curve while walking, settle to
/// the nearest rest phase when standing, and the feet leave prints in turn.
class LegsPlatfromAnimation : public MechMovingAnimation {
 public:
  engine::Transform* leftLegTransform = nullptr;
  engine::Transform* rightLegTransform = nullptr;
  engine::Transform* shadowTransform = nullptr;
  /// Over [0, 1]: how far from swing A towards swing B at a phase.
  engine::AnimationCurve animationCurve;
  /// Walking cycles per second.
  float animationSpeed = 1;
  engine::Vector3 legAnimationAngle;
  engine::Vector3 shadowAnimationAngle;
  bool tracksEffect = false;
  float trackSize = 0.5f;
  float tracksDistance = 0.2f;
  /// The feet, local to the object.
  std::vector<engine::Vector3> trackPoints;

  void Init() override;
  void UpdateAnimation(float deltaTime, bool visible) override;
  float animationProgress() const { return animationProgress_; }

 protected:
  void Start() override;

 private:
  void SetLegsAnimation(float p);
  engine::Vector3 previousTrackPosition;
  int trackPointIndex = 0;
  engine::Quaternion defaultRotation = engine::Quaternion::identity();
  engine::Quaternion legAnimationRotationA, legAnimationRotationB;
  engine::Quaternion shadowAnimationRotationA, shadowAnimationRotationB;
  float animationProgress_ = 0;
  engine::Vector3 previousPosition;
  EffectsLibrary* effectsLibrary = nullptr;
};

/// Aircraft: the engines spin and the model tilts forward while it flies.
class AirPlatformAnimation : public MechMovingAnimation {
 public:
  engine::Transform* modelTransform = nullptr;
  std::vector<engine::Transform*> engineTransfroms;
  /// Degrees per second about each engine's own axes.
  engine::Vector3 engineRotateSpeed = engine::Vector3::up() * 720;
  float pitchAngle = 15;
  float smoothRatio = 3;

  void Init() override;
  void UpdateAnimation(float deltaTime, bool visible) override;

 private:
  engine::Vector3 previousPosition;
};
