/*
 * Delivers damage either at once or after a projectile's flight. Shoot turns one attack into one
 * or more hits, Add lands or queues each, and FixedUpdate counts the queue down and strikes
 * targets still alive. Hit records move between hits_ and pool, while storage owns them
 * throughout.
 */
#include "battle/units/HitController.h"

#include "battle/units/MechFireAnimation.h"

#include <algorithm>

#include "battle/units/Unit.h"
#include "engine/core/world.h"

void HitController::Hit::Init(Unit* target_, float damage_, float delay_, Unit* source_) {
  target = target_;
  damage = damage_;
  delay = delay_;
  source = source_;
}

HitController* HitController::Find() {
  return engine::World::current().FindSingleton<HitController>();
}

void HitController::Add(Unit* target, float damage, float delay, Unit* source) {
  if (!target || !target->alive()) return;
  if (delay > 0) {
    AddHit(target, damage, delay, source);
    return;
  }
  if (target && target->alive()) target->Hit(Damage(source, damage));
}

void HitController::AddHit(Unit* target, float damage, float delay, Unit* source) {
  Hit* hit;
  if (pool.empty()) {
    storage.push_back(std::make_unique<Hit>());
    hit = storage.back().get();
  } else {
    hit = pool.front();
    pool.pop_front();
  }
  hit->Init(target, damage, delay, source);
  hits_.push_back(hit);
}

void HitController::RemoveHit(Hit* hit) {
  auto it = std::find(hits_.begin(), hits_.end(), hit);
  // A hit that is not queued is ignored, so no record can enter the pool twice.
  if (it == hits_.end()) return;
  hits_.erase(it);
  pool.push_back(hit);
}

void HitController::FixedUpdate() {
  float dt = engine::Time::deltaTime();
  if (!(dt > 0)) return;
  for (size_t i = 0; i < hits_.size();) {
    Hit* hit = hits_[i];
    // A hit lands on the step that would use up its delay: 0.05 seconds at steps of 0.02 lands on
    // the third.
    if (hit->delay - dt > 0) {
      hit->delay -= dt;
      ++i;
      continue;
    }
    // The target reads as missing when it died, even if the pool has handed it out again.
    Unit* target = hit->target.get();
    // Copied before RemoveHit, since the record may be reused by a shot fired from within
    // target->Hit. The index stays put because the next hit moves into this place.
    Damage damage(hit->source, hit->damage);
    RemoveHit(hit);
    if (target && target->alive()) target->Hit(damage);
  }
}

void HitController::Shoot(HitController* controller, Unit* target, Unit* source, float damage,
                          MechFireAnimation* animation, bool animate) {
  if (!target) return;
  auto land = [&](float value, float delay) {
    if (controller)
      controller->Add(target, value, delay, source);
    else if (target->alive())
      target->Hit(Damage(source, value));
  };
  if (animate && animation && animation->isMultiFire()) {
    std::vector<float> delays = animation->MultiFire(target);
    // The damage is shared equally: 30 over three projectiles lands as 10 each, every part with
    // its own delay.
    for (float delay : delays) land(damage / static_cast<float>(delays.size()), delay);
  } else if (animate && animation) {
    land(damage, animation->Fire(target));
  } else {
    land(damage, 0);
  }
}
