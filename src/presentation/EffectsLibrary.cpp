/*
 * Emits particles into shared emitters, looked up by index or effect type. The overloads differ in
 * what the caller supplies: each fills in the rest and ends, directly or through another, in the
 * static Emit, which alone builds the parameters and calls the particle system. The library keeps
 * no record of single particles.
 */
#include "presentation/EffectsLibrary.h"

#include <cmath>

#include "engine/core/world.h"

using engine::Color;
using engine::ParticleSystem;
using engine::Vector3;

EffectsLibrary* EffectsLibrary::Find() { return engine::World::current().FindSingleton<EffectsLibrary>(); }

// The world remembers the library that Find looked up; forgetting it here keeps a later Find from
// returning a destroyed component.
void EffectsLibrary::OnDestroy() { gameObject().world().ForgetSingleton(this); }

ParticleSystem* EffectsLibrary::emitter(int index) const {
  // A library may hold fewer emitters than there are types: with 9 entries Dust (8) is found,
  // while Flash (9) gives null.
  if (index < 0 || static_cast<size_t>(index) >= particleSystems.size()) return nullptr;
  return particleSystems[static_cast<size_t>(index)];
}

int EffectsLibrary::liveParticles() const {
  int n = 0;
  for (const ParticleSystem* p : particleSystems)
    if (p) n += p->particleCount();
  return n;
}

namespace {
// Clamps a channel to 0..1 and rounds it to a step of 1/255: 0.5 becomes 128/255, about 0.502.
float Byte(float v) { return std::round(engine::Mathf::Clamp01(v) * 255.0f) / 255.0f; }
}  // namespace

void EffectsLibrary::Emit(ParticleSystem* emitter, Vector3 position, Vector3 velocity, float size, float lifeTime,
                          Color color, int count) {
  // This test lets the index form pass on its lookup unchecked.
  if (!emitter || count <= 0) return;
  ParticleSystem::EmitParams p;
  p.position = position;
  p.velocity = velocity;
  p.startSize = size;
  p.startLifetime = lifeTime;
  p.startColor = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  emitter->Emit(p, count);
}

void EffectsLibrary::Emit(int index, Vector3 position, Vector3 velocity, float size, float lifeTime, Color color) {
  Emit(emitter(index), position, velocity, size, lifeTime, color, DEFAULT_COUNT);
}

void EffectsLibrary::Emit(EffectType type, Vector3 position, Vector3 velocity, float size, float lifeTime,
                          Color color) {
  // The enum value is the index, so the order of particleSystems must match EffectType.
  Emit(static_cast<int>(type), position, velocity, size, lifeTime, color);
}

void EffectsLibrary::Emit(EffectType type, Vector3 position) {
  // The emitter's own start values are read in the call, so null must be ruled out here; the
  // static form's test would come too late.
  if (ParticleSystem* e = emitter(type))
    Emit(e, position, Vector3::zero(), e->startSize, e->startLifetime, e->startColor, DEFAULT_COUNT);
}

void EffectsLibrary::Emit(EffectType type, Vector3 position, float size) {
  if (ParticleSystem* e = emitter(type))
    Emit(e, position, Vector3::zero(), size, e->startLifetime, e->startColor, DEFAULT_COUNT);
}

void EffectsLibrary::Emit(EffectType type, Vector3 position, Vector3 velocity) {
  if (ParticleSystem* e = emitter(type))
    Emit(e, position, velocity, e->startSize, e->startLifetime, e->startColor, DEFAULT_COUNT);
}

// After a velocity a lone float is the lifetime; without a velocity it is the size.
void EffectsLibrary::Emit(EffectType type, Vector3 position, Vector3 velocity, float lifeTime) {
  if (ParticleSystem* e = emitter(type))
    Emit(e, position, velocity, e->startSize, lifeTime, e->startColor, DEFAULT_COUNT);
}

void EffectsLibrary::Emit(EffectType type, Vector3 position, Vector3 velocity, float size, float lifeTime) {
  if (ParticleSystem* e = emitter(type)) Emit(e, position, velocity, size, lifeTime, e->startColor, DEFAULT_COUNT);
}

void EffectsLibrary::Emit(EffectType type, Vector3 position, float size, float lifeTime) {
  if (ParticleSystem* e = emitter(type))
    Emit(e, position, Vector3::zero(), size, lifeTime, e->startColor, DEFAULT_COUNT);
}

void EffectsLibrary::Emit(EffectType type, Vector3 position, float size, Color color) {
  if (ParticleSystem* e = emitter(type))
    Emit(e, position, Vector3::zero(), size, e->startLifetime, color, DEFAULT_COUNT);
}

// Only the argument's type separates this from the size form: a plain 2 emits two particles, while
// 2.0f emits one particle of size 2.
void EffectsLibrary::Emit(EffectType type, Vector3 position, int count) {
  if (ParticleSystem* e = emitter(type))
    Emit(e, position, Vector3::zero(), e->startSize, e->startLifetime, e->startColor, count);
}

void EffectsLibrary::Emit(EffectType type, Vector3 position, Color color) {
  if (ParticleSystem* e = emitter(type))
    Emit(e, position, Vector3::zero(), e->startSize, e->startLifetime, color, DEFAULT_COUNT);
}
