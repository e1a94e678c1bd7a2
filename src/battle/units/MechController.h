// A mech's behaviour: turns the hold, move and attack commands of the player
// and the bots into movement and fire, picks targets by itself, defends itself
// when hit and calls idle mechs of its faction nearby for help.
#pragma once

#include "battle/units/Damage.h"
#include "battle/units/UnitRef.h"
#include "engine/core/event.h"
#include "foundation/AObject.h"

class Mech;
class Movement;
class Unit;

class MechController : public AObject {
 public:
  enum class State : int { Hold = 0, Follow = 1, Attack = 2, Defence = 3 };

  /// Target searches run on every fifth tick.
  static constexpr int DELAY = 5;
  /// An attacking mech re-plans its approach only when the new point lies at
  /// least this far (ground plane) from where it is already going.
  static constexpr float MIN_DISTANCE = 0.25f;

  /// Every hit the mech takes, with the attacker (null when it is gone).
  engine::Event<Mech*, Unit*> onMechAttacked;
  /// A search found a target other than the current one.
  engine::Event<Mech*, Unit*> onEnemyDiscovered;

  Mech* mech = nullptr;
  /// Ground distance from the hold position beyond which a holding mech walks back.
  float holdingDistance = 1;
  bool enableDefence = true;
  /// How far a defending mech may leave its hold position; also widens its answer to calls for help.
  float defenceDistance = 1;

  State state() const { return state_; }
  Unit* target() const { return target_.get(); }
  engine::Vector3 holdPosition() const { return holdPosition_; }
  /// Weapon range plus defenceDistance.
  float assistRange() const;

  void Init();
  void Hold();
  void Follow(engine::Vector3 point);
  void Shift(engine::Vector3 point);
  void Attack(Unit* target);
  void Defence(Unit* target);
  void SetTarget(Unit* target) { target_.reset(target); }

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void OnDestinationReached(Movement* movement);
  void OnStuck(Movement* movement);
  void OnHit(Unit* unit, Damage damage);
  void AskForAssistance(Unit* source);
  Unit* FindTarget();
  void UpdateAutoAttackBehaviour();
  /// Walks up to the target's reach when it is out of it.
  void Approach(Unit* target, bool onlyWhenFarFromDestination);
  void FireTest(Unit* target);

  State state_ = State::Hold;
  UnitRef target_;
  engine::Vector3 holdPosition_;
};
