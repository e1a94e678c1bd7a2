/*
 * Turns an object's change of position between calls into visible motion: ground marks, swinging
 * legs, or spinning engines under a tilting model. Start prepares what stays fixed, the effects
 * library and the two ends of each swing, while Init takes the current position as the point to
 * measure from. UpdateAnimation then compares the position with the remembered one. Marks are
 * spaced against a separate position that moves on only when a set falls due, whereas walking and
 * flying are judged from one call to the next.
 */
#include "presentation/MechMovingAnimation.h"

using engine::Quaternion;
using engine::Vector3;
using EffectType = EffectsLibrary::EffectType;

// --- DefaultMovingAnimation ------------------------------------------------------

void DefaultMovingAnimation::Start() {
  if (tracksEffect) effectsLibrary = EffectsLibrary::Find();
}

void DefaultMovingAnimation::Init() { previousTrackPosition = position(); }

void DefaultMovingAnimation::UpdateAnimation(float, bool visible) {
  // Returning here leaves previousTrackPosition alone, so a unit that travelled far enough while
  // hidden leaves one set of marks on its first visible frame.
  if (!visible || !tracksEffect) return;
  const Vector3 at = position();
  // Squares are compared to spare a square root: a tracksDistance of 0.125 is reached at 0.015625.
  if ((previousTrackPosition - at).sqrMagnitude() <= tracksDistance * tracksDistance) return;
  // One set of marks a frame however far it went: a fast frame leaves no trail of prints.
  previousTrackPosition = at;
  if (!effectsLibrary) return;
  for (const Vector3& p : points) effectsLibrary->Emit(EffectType::Track, goTransform().TransformPoint(p));
}

// --- LegsPlatfromAnimation -------------------------------------------------------

void LegsPlatfromAnimation::Start() {
  legAnimationRotationA = Quaternion::Euler(legAnimationAngle);
  legAnimationRotationB = Quaternion::Euler(-legAnimationAngle);
  shadowAnimationRotationA = Quaternion::Euler(shadowAnimationAngle);
  shadowAnimationRotationB = Quaternion::Euler(-shadowAnimationAngle);
  if (tracksEffect) effectsLibrary = EffectsLibrary::Find();
}

void LegsPlatfromAnimation::Init() {
  if (leftLegTransform) leftLegTransform->SetLocalRotation(defaultRotation);
  if (rightLegTransform) rightLegTransform->SetLocalRotation(defaultRotation);
  previousPosition = previousTrackPosition = position();
  animationProgress_ = 0;
}

// The legs read the curve from opposite ends: at p = 0.25 the left takes its value at 0.25 and the
// right at 0.75. At p = 0.5 both read the same value and stand at the same angle. The shadow
// shares the right leg's value.
void LegsPlatfromAnimation::SetLegsAnimation(float p) {
  const float a = animationCurve.Evaluate(p);
  const float b = animationCurve.Evaluate(1 - p);
  if (leftLegTransform) leftLegTransform->SetLocalRotation(Quaternion::Slerp(legAnimationRotationA, legAnimationRotationB, a));
  if (rightLegTransform)
    rightLegTransform->SetLocalRotation(Quaternion::Slerp(legAnimationRotationA, legAnimationRotationB, b));
  if (shadowTransform)
    shadowTransform->SetLocalRotation(Quaternion::Slerp(shadowAnimationRotationA, shadowAnimationRotationB, b));
}

void LegsPlatfromAnimation::UpdateAnimation(float dt, bool visible) {
  const Vector3 at = position();
  if (visible) {
    float& p = animationProgress_;
    const float step = animationSpeed * dt;
    if (at != previousPosition) {
      p += step;
      if (p >= 1) p = 0;
      SetLegsAnimation(p);
      if (tracksEffect && (previousTrackPosition - at).sqrMagnitude() > tracksDistance * tracksDistance) {
        previousTrackPosition = at;
        if (effectsLibrary && !trackPoints.empty()) {
          // The index only grows, and the remainder picks the foot: with two points, 0, 1, 2, 3
          // gives first, second, first, second.
          const Vector3 foot = trackPoints[static_cast<size_t>(trackPointIndex) % trackPoints.size()];
          effectsLibrary->Emit(EffectType::FootTrack, goTransform().TransformPoint(foot), trackSize);
        }
        ++trackPointIndex;
      }
    } else if (p > 0) {
      // Standing: the legs settle to the nearer rest phase, 0 or a half cycle (which is 0 again).
      if (p > 0.75f) {
        p += step;
        if (p >= 1) p = 0;
      } else if (p > 0.5f) {
        // With p = 0.7 and a step of 0.25 this gives 0.45, which has passed the half cycle, so p
        // becomes 0.
        p -= step;
        if (p <= 0.5f) p = 0;
      } else if (p > 0.25f) {
        p += step;
        if (p >= 0.5f) p = 0;
      } else {
        p -= step;
        if (p <= 0) p = 0;
      }
      // Runs once more with p = 0 to set the rest pose; after that p > 0 fails and the legs are
      // left alone.
      SetLegsAnimation(p);
    }
  }
  // Recorded for hidden units too, so one that comes into view is not taken to be moving because
  // of distance covered earlier.
  previousPosition = at;
}

// --- AirPlatformAnimation --------------------------------------------------------

void AirPlatformAnimation::Init() {
  previousPosition = position();
  if (modelTransform) modelTransform->SetLocalRotation(Quaternion::identity());
}

void AirPlatformAnimation::UpdateAnimation(float dt, bool visible) {
  const Vector3 at = position();
  if (visible) {
    for (engine::Transform* e : engineTransfroms)
      if (e) e->Rotate(engineRotateSpeed * dt, engine::Space::Self);
    if (modelTransform) {
      Quaternion goal = Quaternion::identity();
      // The tilt is about the object's right axis, expressed in the model's own frame. With both
      // aligned that axis is (1, 0, 0), and a pitchAngle of 15 gives the Euler angles (15, 0, 0).
      if (at != previousPosition) goal = Quaternion::Euler(modelTransform->InverseTransformDirection(right()) * pitchAngle);
      // At smoothRatio 3 a frame of 0.1 s covers 0.3 of the remaining turn; the clamp stops a long
      // frame from going past the goal.
      const float t = engine::Mathf::Clamp01(smoothRatio * dt);
      modelTransform->SetLocalRotation(Quaternion::Slerp(modelTransform->localRotation(), goal, t));
    }
  }
  previousPosition = at;
}
