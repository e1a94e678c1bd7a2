/*
 * Replays one source at a new point, cutting off its current sound before the move.
 */
#include "game/services/SoundSnapshot.h"

void SoundSnapshot::Play(std::shared_ptr<const engine::AudioClip> clip, engine::Vector3 point) {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  source->Stop();
  SetPosition(point);
  source->SetClip(std::move(clip));
  source->Play();
}
