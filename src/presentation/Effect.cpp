/*
 * Takes effects from the scene's pool, returns them to it and runs the simple kinds. Each
 * Instantiate goes through Pop, which activates the object, and Remove reverses that. The timed
 * kinds rely on this cycle: activation restarts their timer in OnEnable, and FixedUpdate counts up
 * until it calls Remove.
 */
#include "presentation/Effect.h"

#include "engine/core/random.h"

engine::GameObject* Effect::Pop(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation,
                                engine::Transform* parent) {
  engine::GameObject* o = SceneResources::Pop(prefab, position, rotation);
  o->SetActive(true);
  if (parent) o->transform().SetParent(parent);
  return o;
}

Effect* Effect::Instantiate(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation) {
  return Pop(prefab, position, rotation, nullptr)->GetComponent<Effect>();
}

Effect* Effect::Instantiate(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation,
                            engine::Transform* parent) {
  return Pop(prefab, position, rotation, parent)->GetComponent<Effect>();
}

void Effect::Remove() {
  // Detached first, so that the instance does not wait in the pool as part of its old parent's
  // hierarchy.
  SetParent(nullptr);
  gameObject().SetActive(false);
  SceneResources::Push(&gameObject());
}

// --- AudioEffect ---------------------------------------------------------------

void AudioEffect::Play() {
  if (element) element->SetActive(true);
}

void AudioEffect::Stop() {
  if (element) element->SetActive(false);
}

void AudioEffect::SetVisible(bool value) {
  if (audioSource) audioSource->SetEnabled(value);
}

// --- AutoRemoveEffect ----------------------------------------------------------

void AutoRemoveEffect::OnEnable() { timer_ = 0; }

void AutoRemoveEffect::FixedUpdate() {
  timer_ += engine::Time::fixedDeltaTime();
  // The test is strict: with delay 1 and steps of 0.25 seconds, the fourth step only reaches 1 and
  // the fifth removes the effect.
  if (delay < timer_) Remove();
}

void AutoRemoveAudioEffect::OnEnable() {
  // This override does not call the base one, so it resets the timer itself; a reused instance
  // would otherwise keep its old time and leave too early.
  timer_ = 0;
  if (!audioSource) return;
  audioSource->Stop();
  audioSource->SetPitch(engine::Random::Visual().Range(pitchRange.min, pitchRange.max));
  audioSource->Play();
}

// --- ParticleEffect ------------------------------------------------------------

void ParticleEffect::Play(engine::Vector3 point) {
  SetPosition(point);
  if (effectParticleSystem) effectParticleSystem->Play();
}

void ParticleEffect::Stop() {
  if (effectParticleSystem) effectParticleSystem->Stop();
}
