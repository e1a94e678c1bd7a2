// Holds shots with a travel time until their delay has run out, so that a hit
// lands when the projectile drawn by the fire animation arrives. One per battle scene.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "battle/units/UnitRef.h"
#include "engine/core/object.h"

class Unit;

class MechFireAnimation;

class HitController : public engine::Component {
 public:
  class Hit {
   public:
    UnitRef target;
    UnitRef source;
    float damage = 0;
    /// Seconds still to wait.
    float delay = 0;
    void Init(Unit* target_, float damage_, float delay_, Unit* source_);
  };

  /// The scene's controller, looked up once and kept until it is destroyed; null when there is none.
  static HitController* Find();

  /// Queues the hit when delay > 0; otherwise it lands now, if the target is alive.
  void Add(Unit* target, float damage, float delay, Unit* source);
  /// One shot of damage from source at target: split over the animation's projectiles
  /// and delayed by their flight when the shooter is seen (animate), else at once.
  /// Without a hit controller in the scene the damage can only land at once.
  static void Shoot(HitController* controller, Unit* target, Unit* source, float damage,
                    MechFireAnimation* animation, bool animate);
  void AddHit(Unit* target, float damage, float delay, Unit* source);
  void RemoveHit(Hit* hit);

  const std::vector<Hit*>& hits() const { return hits_; }
  size_t pooled() const { return pool.size(); }

 protected:
  void FixedUpdate() override;

 private:
  std::vector<Hit*> hits_;
  std::deque<Hit*> pool;
  // Every Hit ever made; they are reused through the pool and never freed during a battle.
  std::vector<std::unique_ptr<Hit>> storage;
};
