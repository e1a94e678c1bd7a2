/*
 * Turns a weapon's shot into effects and hit times. Fire, or MultiFire for a salvo, returns the
 * seconds until the hits and sets whatever timer or count the weapon's update method then runs
 * down to move barrels, redraw a beam or launch rockets. The three projectile weapons share
 * AimProjectile for the timing and EmitProjectile for the drawn flight. Beams leave the drawing to
 * their subclasses, and a launched rocket steers itself without its launcher. A null target
 * returns 0 or an empty list before any state changes.
 */
#include "presentation/FireAnimations.h"

#include <algorithm>

#include "battle/units/Unit.h"
#include "engine/core/random.h"
#include "presentation/BeamEffects.h"

using engine::Vector3;
using EffectType = EffectsLibrary::EffectType;

namespace {

// The reference is the caller's own pointer, so a found library is kept there and a failed search
// is tried again on the next call. The Start methods call this only to fill that pointer early.
EffectsLibrary* Library(EffectsLibrary*& cached) {
  if (!cached) cached = EffectsLibrary::Find();
  return cached;
}

/// The drawn projectile: from the start towards a point near the pivot, living until it gets there.
void EmitProjectile(EffectsLibrary* library, EffectType type, Vector3 origin, Vector3 muzzle, Vector3 pivot,
                    float spreading, float offset, float mountSpeed) {
  if (!library) return;
  const Vector3 aim = pivot + engine::Random::Visual().insideUnitSphere() * spreading;
  const Vector3 d = (aim - origin).normalized();
  const Vector3 start = muzzle + d * offset;
  // The life is the remaining path over the same speed that moves the particle, so it ends at the
  // scattered aim point. mountSpeed must not be zero.
  library->Emit(type, start, d * mountSpeed, Vector3::Distance(start, aim) / mountSpeed);
}

}  // namespace

void FireSounds::PlaySound() {
  if (audioSources.empty()) return;
  engine::AudioSource* source = audioSources[static_cast<size_t>(audioSourceIndex) % audioSources.size()];
  // The turn advances before the null test, so an empty slot costs one silent shot and does not
  // block the sources after it.
  audioSourceIndex = (audioSourceIndex + 1) % static_cast<int>(audioSources.size());
  if (!source) return;
  engine::RandomGenerator& rng = engine::Random::Visual();
  source->Stop();
  if (!audioClips.empty())
    source->SetClip(audioClips[static_cast<size_t>(rng.Range(0, static_cast<int>(audioClips.size())))]);
  source->SetPitch(rng.Range(MIN_PITCH, MAX_PITCH));
  source->Play();
}

// The delay is measured from the shifted start to the pivot itself, with no random spread. With
// origin and muzzle together 10 units from the pivot and a speed of 50, the start lies 0.15 ahead
// and the delay is 9.85 / 50 = 0.197 seconds.
ProjectileShot AimProjectile(Vector3 origin, Vector3 muzzle, Vector3 pivot, float mountSpeed) {
  ProjectileShot shot;
  shot.direction = (pivot - origin).normalized();
  shot.start = muzzle + shot.direction * CannonFireAnimation::TRACER_OFFSET;
  shot.delay = Vector3::Distance(shot.start, pivot) / mountSpeed;
  return shot;
}

// --- cannon ---

void CannonFireAnimation::RecordRest() {
  // Rest positions are taken again only when the number of barrels changes. Recording on each shot
  // would store a barrel in mid-recoil as its home, and it would creep backwards.
  if (defaultPositions.size() == elements.size()) return;
  defaultPositions.clear();
  for (engine::Transform* e : elements) defaultPositions.push_back(e ? e->localPosition() : Vector3::zero());
}

void CannonFireAnimation::Start() {
  Library(effectsLibrary);
  RecordRest();
}

float CannonFireAnimation::Fire(Unit* target) {
  if (!target || elements.empty()) return 0;
  // Covers a shot fired before Start has run, and has to come before the recoil moves the barrel.
  RecordRest();
  const int i = firePointIndex_;
  firePointIndex_ = (i + 1) % static_cast<int>(elements.size());
  engine::Transform* barrel = elements[static_cast<size_t>(i)];
  const Vector3 muzzle = barrel->position() + barrel->forward() * firePointOffset;
  const Vector3 pivot = target->pivot();
  const ProjectileShot shot = AimProjectile(muzzle, muzzle, pivot, mountSpeed);
  if (EffectsLibrary* library = Library(effectsLibrary)) {
    library->Emit(EffectType::Flash, muzzle, FLASH_SIZE);
    EmitProjectile(library, EffectType::Shell, muzzle, muzzle, pivot, SPREADING, TRACER_OFFSET, mountSpeed);
  }
  // Recoil: thrown back along animationDirection, eased home over animationTime.
  const Vector3 rest = defaultPositions[static_cast<size_t>(i)];
  // Only one recoil is tracked, so a different barrel still on its way home is snapped there
  // before its record is overwritten.
  if (movingAnimation.transform && movingAnimation.transform != barrel) movingAnimation.transform->SetLocalPosition(movingAnimation.pointB);
  movingAnimation = {barrel, rest + animationDirection, rest};
  animationTimer = animationTime;
  // With an animationTime of 0 the barrel is not thrown back, because Update would never bring it
  // home.
  if (animationTimer > 0) barrel->SetLocalPosition(movingAnimation.pointA);
  sounds.PlaySound();
  return shot.delay;
}

void CannonFireAnimation::Update() {
  const float dt = engine::Time::deltaTime();
  if (animationTimer <= 0 || dt <= 0 || !movingAnimation.transform) return;
  animationTimer -= dt;
  // Runs from 0 to exactly 1 even when the last frame overshoots. With the default 0.2 seconds and
  // a throw of -0.2, after 0.05 seconds t is 0.25 and the barrel stands 0.15 behind its rest.
  const float t = animationTimer > 0 ? 1 - animationTimer / animationTime : 1;
  movingAnimation.transform->SetLocalPosition(Vector3::Lerp(movingAnimation.pointA, movingAnimation.pointB, t));
}

// Stops the recoil and puts the barrels home. The loop is bounded by both lists because no rest
// positions exist if neither Start nor Fire has run. The fire point keeps its turn.
void CannonFireAnimation::Release() {
  animationTimer = 0;
  for (size_t i = 0; i < elements.size() && i < defaultPositions.size(); ++i)
    if (elements[i]) elements[i]->SetLocalPosition(defaultPositions[i]);
}

// --- gatling ---

void GatlingFireAnimation::Start() { Library(effectsLibrary); }

float GatlingFireAnimation::Fire(Unit* target) {
  if (!target || elements.empty()) return 0;
  engine::Transform* barrel = elements[static_cast<size_t>(firePointIndex_) % elements.size()];
  firePointIndex_ = (firePointIndex_ + 1) % static_cast<int>(elements.size());
  const Vector3 origin = barrel->position();
  const Vector3 muzzle = origin + barrel->forward() * firePointOffset;
  const Vector3 pivot = target->pivot();
  // The direction is taken from the barrel's position, but the flight starts at the muzzle in
  // front of it; cannon and plasma use one point for both.
  const ProjectileShot shot = AimProjectile(origin, muzzle, pivot, mountSpeed);
  if (EffectsLibrary* library = Library(effectsLibrary)) {
    library->Emit(EffectType::Glow, muzzle, GLOW_SIZE);
    EmitProjectile(library, EffectType::Tracer, origin, muzzle, pivot, SPREADING, TRACER_OFFSET, mountSpeed);
  }
  // Refilled rather than added to, so steady fire keeps the barrels spinning and they stop
  // animationTime after the last shot.
  timer = animationTime;
  sounds.PlaySound();
  return shot.delay;
}

void GatlingFireAnimation::FixedUpdate() {
  if (timer <= 0) return;
  const float step = engine::Time::fixedDeltaTime();
  timer -= step;
  for (engine::Transform* e : elements)
    if (e) e->Rotate(rotateAngle * step);
}

void GatlingFireAnimation::Release() { timer = 0; }

// --- plasma ---

void PlasmaFireAnimation::Start() { Library(effectsLibrary); }

float PlasmaFireAnimation::Fire(Unit* target) {
  if (!target || firePoints.empty()) return 0;
  const Vector3 local = firePoints[static_cast<size_t>(firePointIndex_) % firePoints.size()];
  firePointIndex_ = (firePointIndex_ + 1) % static_cast<int>(firePoints.size());
  // Fire points are stored in local space, so they are converted at each shot to follow the weapon
  // as it moves and turns.
  const Vector3 point = goTransform().TransformPoint(local);
  const Vector3 pivot = target->pivot();
  const ProjectileShot shot = AimProjectile(point, point, pivot, mountSpeed);
  if (EffectsLibrary* library = Library(effectsLibrary)) {
    library->Emit(EffectType::PlasmaFlash, point, FLASH_SIZE);
    EmitProjectile(library, EffectType::Plasma, point, point, pivot, SPREADING, TRACER_OFFSET, mountSpeed);
  }
  sounds.PlaySound();
  return shot.delay;
}

// --- beams ---

void BeamFireAnimation::Start() { Library(effectsLibrary); }

float BeamFireAnimation::Fire(Unit* unit) {
  if (!unit) return 0;
  target.reset(unit);
  const Vector3 pivot = unit->pivot();
  // Stored at once so that LateUpdate has an end point even if the target dies before the first
  // frame of the beam.
  lastPoint = pivot;
  lastOffset = unit->bound * BOUND_RATE;
  // One flash for each start point, on the side of the target facing it. With a bound of 2 it sits
  // 1.5 from the pivot.
  if (EffectsLibrary* library = Library(effectsLibrary))
    for (int i = 0; i < startPoints(); ++i)
      library->Emit(flashType(), pivot + (startPoint(i) - pivot).normalized() * unit->bound * BOUND_RATE, FLASH_SIZE);
  // A beam fired again while its sound still plays keeps that sound going instead of restarting
  // the fade-in.
  if (audioSource && !audioSource->isPlaying()) {
    soundAnimationTimer = soundAnimationTime;
    audioSource->volume = startVolumeAnimCurve.Evaluate(0);
    audioSource->SetPitch(startPitchAnimCurve.Evaluate(0));
    audioSource->Play();
  }
  timer = delay;
  return delay;
}

void BeamFireAnimation::LateUpdate() {
  if (timer <= 0) return;
  const float dt = engine::Time::deltaTime();
  if (audioSource && soundAnimationTimer > 0) {
    soundAnimationTimer -= dt;
    const float t = engine::Mathf::Clamp01(1 - soundAnimationTimer / soundAnimationTime);
    audioSource->volume = startVolumeAnimCurve.Evaluate(t);
    audioSource->SetPitch(startPitchAnimCurve.Evaluate(t));
  }
  timer -= dt;
  // Tested before the beam is drawn, so the frame that ends the shot hides it and returns without
  // showing it again.
  if (timer <= 0) {
    HideBeam();
    if (audioSource) audioSource->Stop();
    return;
  }
  // A target that died (or came back from the pool as another life) leaves the beam where it last was.
  if (Unit* unit = target.get(); unit && unit->alive()) {
    lastPoint = unit->pivot();
    lastOffset = unit->bound * BOUND_RATE;
  }
  ShowBeam(lastPoint, lastOffset);
}

// Clearing the timer makes isPlaying false and keeps LateUpdate from drawing the hidden beam
// again.
void BeamFireAnimation::Release() {
  HideBeam();
  timer = 0;
  target.reset();
}

// Returning 0 without an effect also protects startPoint, which uses the pointer unchecked: the
// loop in Fire then never calls it.
int LaserFireAnimation::startPoints() const { return effect ? static_cast<int>(effect->points.size()) : 0; }
Vector3 LaserFireAnimation::startPoint(int index) const { return effect->GetStartPoint(index); }
void LaserFireAnimation::ShowBeam(Vector3 point, float offset) {
  if (effect) effect->Show(point, offset);
}
void LaserFireAnimation::HideBeam() {
  if (effect) effect->Hide();
}

// As with the laser, a count of 0 keeps startPoint from being called without an effect.
int LightingFireAnimation::startPoints() const { return effect ? static_cast<int>(effect->points.size()) : 0; }
Vector3 LightingFireAnimation::startPoint(int index) const { return effect->GetStartPoint(index); }
void LightingFireAnimation::ShowBeam(Vector3 point, float offset) {
  if (effect) effect->Show(point, offset);
}
void LightingFireAnimation::HideBeam() {
  if (effect) effect->Hide();
}

// --- rockets ---

RocketAnimation* RocketAnimation::Instantiate(const engine::Template& prefab, Vector3 position,
                                              engine::Quaternion rotation, Unit* target, float time) {
  auto* rocket = Effect::Instantiate<RocketAnimation>(prefab, position, rotation);
  if (rocket) rocket->Init(target, time);
  return rocket;
}

void RocketAnimation::Start() { Library(effectsLibrary); }

void RocketAnimation::Init(Unit* target, float time) {
  target_.reset(target);
  time_ = time;
  timer = 0;
  engine::RandomGenerator& rng = engine::Random::Visual();
  const Vector3 from = position();
  const Vector3 pivot = target ? target->pivot() : from;
  // The middle control point is half way to the pivot, shifted up to SPREADING to either side.
  // Without a target the end falls on the start, and the first Update removes the rocket.
  quadBez.Init(from, (from + pivot) * 0.5f + right() * rng.Range(-SPREADING, SPREADING), pivot);
  if (audioSource) {
    audioSource->Stop();
    audioSource->SetPitch(rng.Range(MIN_PITCH, MAX_PITCH));
    audioSource->Play();
  }
}

void RocketAnimation::Update() {
  Unit* unit = target_.get();
  if (!unit || !unit->alive()) {
    Remove();
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  timer += dt;
  // Moving only the end point bends the rest of the curve towards a moving target while the start
  // and the sideways bend stay fixed.
  quadBez.point2 = unit->pivot();
  const Vector3 old = position();
  const Vector3 next = quadBez.Interp(timer / time_);
  const Vector3 forward = next - old;
  // A step of no length has no direction, so the rocket keeps its heading.
  if (forward.sqrMagnitude() > 0) SetForward(forward);
  SetPosition(next);
  EffectsLibrary* library = Library(effectsLibrary);
  if (library) library->Emit(EffectsLibrary::EffectType::RocketSmoke, next - forward * SMOKE_OFFSET, -forward);
  // Drawn anew each frame, so rockets burst at varied depths: with a bound of 2, somewhere between
  // 1 and 2 units from the pivot.
  const float reach = unit->bound * engine::Random::Visual().Range(MIN_BOUND_OFFSET, MAX_BOUND_OFFSET);
  if (Vector3::Distance(next, unit->pivot()) < reach) {
    if (library) library->Emit(EffectsLibrary::EffectType::ShellExplosion, next);
    if (soundExplosionEffect) Effect::Instantiate(*soundExplosionEffect, next, rotation());
    Remove();
  }
}

std::vector<float> RocketsFireAnimation::MultiFire(Unit* unit) {
  if (!unit) return {};
  target.reset(unit);
  count_ = rocketsCount;
  // At 12 units from a target with a bound of 2 and a speed of 10, the flight takes 1 second, so
  // six rockets 0.1 apart land at 1.0 to 1.5 seconds.
  time = (Vector3::Distance(position(), unit->pivot()) - unit->bound) / mountSpeed;
  std::vector<float> delays;
  for (int i = 0; i < rocketsCount; ++i) delays.push_back(time + launchDelay * static_cast<float>(i));
  return delays;
}

void RocketsFireAnimation::LateUpdate() {
  if (count_ <= 0) return;
  // The frame that uses up the cooldown launches nothing; the rocket leaves on the next one.
  if (cooldown_ > 0) {
    cooldown_ -= engine::Time::deltaTime();
    return;
  }
  // In turn, so that consecutive rockets leave different points when there are several.
  const int n = static_cast<int>(firePoints.size());
  if (n > 0) firePointIndex_ = (firePointIndex_ + 1) % n;
  Unit* unit = target.get();
  if (rocketPrefab && n > 0 && unit && unit->alive()) {
    engine::Transform* point = firePoints[static_cast<size_t>(firePointIndex_)];
    // A target within its bound would give a flight of no time, or backwards: one step at least.
    const float flight = std::max(time, engine::Time::fixedDeltaTime());
    RocketAnimation::Instantiate(*rocketPrefab, point->position(), point->rotation(), unit, flight);
  }
  cooldown_ = launchDelay;
  // Counted down even when no rocket could be drawn, so isPlaying ends after the same number of
  // turns with or without a template or a living target.
  count_ -= 1;
}

// Drops the rockets still waiting; those already launched are not touched here.
void RocketsFireAnimation::Release() {
  cooldown_ = 0;
  count_ = 0;
}
