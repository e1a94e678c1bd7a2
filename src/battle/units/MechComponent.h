// The parts a mech is assembled from: a platform (the chassis) and a weapon
// fitted to it. Both come from the pool and go back to it when the mech dies.
#pragma once

#include <memory>
#include <vector>

#include "battle/units/Unit.h"
#include "battle/units/UnitRef.h"
#include "battle/units/WeaponKind.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"
#include "foundation/SceneResources.h"

class Faction;
class HitController;
class Mech;
class MechFireAnimation;
class MovingAnimationView;
class PlatformTechnology;
class WeaponTechnology;

class MechComponent : public AObject {
 public:
  /// Share of the base value that each upgrade level adds.
  static constexpr float UPGRADE_BONUS = 0.1f;

  const engine::Template* explosionEffect = nullptr;
  /// Switched with the fog-of-war visibility.
  std::vector<engine::Renderer*> componentRenderers;
  /// Take the owner's colour material.
  std::vector<engine::Renderer*> schemesRenderers;
  /// Indexed by faction id.
  std::vector<std::shared_ptr<engine::Material>> colorSchemes;

  Mech* mech() const { return mech_; }
  bool visible() const { return visible_; }

  virtual void Init(Mech* mech);
  /// Unparents it and sends it back to the pool.
  virtual void Remove();
  virtual void SetVisible(bool value);
  virtual void SetUpgradeLevel(int level) { (void)level; }
  virtual void SetColorScheme(int value);

  /// The level a faction has reached in its Damage (0) or Armor (1) upgrade line; 0 without upgrades.
  static int UpgradeLevel(const Faction* faction, int type);

  /// An active instance of a component template from the pool, at parent's pose and parented to it.
  template <class T>
  static T* Instantiate(const engine::Template& componentTemplate, engine::Transform* parent) {
    engine::GameObject* o = SceneResources::Pop(componentTemplate, parent->position(), parent->rotation());
    o->transform().SetParent(parent);
    o->SetActive(true);
    return o->GetComponent<T>();
  }

 private:
  Mech* mech_ = nullptr;
  bool visible_ = true;
};

/// The chassis: decides the mech's kind, health, speed and supply, and carries the armour upgrade.
class MechPlatform : public MechComponent {
 public:
  /// Armour never reaches 1, at which hits would do nothing at all.
  static constexpr float MAX_ARMOR = 0.9f;

  const PlatformTechnology* technology = nullptr;
  /// May be missing.
  MovingAnimationView* movingAnimation = nullptr;
  /// The mech's aim point relative to its position, in world axes.
  engine::Vector3 pivot{0, 1, 0};

  float speed() const { return speed_; }

  void Init(Mech* mech) override;
  /// Armour 0.1 per level, at most MAX_ARMOR.
  void SetUpgradeLevel(int level) override;

 protected:
  void LateUpdate() override;

 private:
  /// The technology's values for the mech's faction: kind, health, supply, speed.
  void ReadTechnology();
  float speed_ = 0;
};

/// An aircraft turns as a whole to aim: its weapon hangs under rootElement and
/// aims with the aircraft's own transform.
class AircraftPlatform : public MechPlatform {
 public:
  engine::Transform* rootElement = nullptr;

  void Init(Mech* mech) override;
};

/// Decides what the mech can hit, how far and how hard; carries the damage upgrade.
/// It aims by itself after each frame but fires only when the mech's behaviour says so.
class MechWeapon : public MechComponent {
 public:
  const WeaponTechnology* technology = nullptr;
  /// The part that turns towards the target.
  engine::Transform* rootElement = nullptr;
  MechFireAnimation* fireAnimation = nullptr;
  float rotateSpeed = 180;
  /// Largest aiming error, degrees, at which it may fire.
  float attackAngle = 10;
  /// Seconds between shots.
  float cooldown = 1;

  WeaponKind kind() const { return kind_; }
  float range() const { return range_; }
  /// Damage of one shot, upgrades included.
  float damage() const { return damage_; }
  float dps() const { return cooldown > 0 ? damage_ / cooldown : 0; }
  Unit* target() const { return target_.get(); }

  virtual bool ready() const { return reloadTimer <= 0; }
  virtual bool aimed() const { return aimed_; }
  virtual void SetAimed(bool value) { aimed_ = value; }

  void Init(Mech* mech) override;
  /// Gives the aim back to the weapon's own root before it goes to the pool.
  void Remove() override;
  void SetUpgradeLevel(int level) override;

  bool CheckTarget(const Unit* unit) const { return unit && CheckTarget(unit->kind); }
  bool CheckTarget(Unit::Kind unitKind) const;
  void Aim(Unit* unit) { target_.reset(unit); }
  void Release() { target_.reset(); }
  /// One shot at the unit.
  void Attack(Unit* unit);

  /// Damage per second and range for a weapon without technology (templates under test).
  void SetBaseValues(WeaponKind kind, float damagePerSecond, float range);
  /// The transform the weapon aims with: its own root unless an aircraft lent it another.
  engine::Transform* aimElement() const { return rootElement; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  HitController* hitController = nullptr;
  UnitRef target_;
  float reloadTimer = 0;

 private:
  friend class AircraftPlatform;
  /// The technology's values for the mech's faction: damage per second, kind, range.
  void ReadTechnology();
  float baseDamage = 0;
  WeaponKind kind_ = WeaponKind::Universal;
  float range_ = 0;
  float damage_ = 0;
  bool aimed_ = false;
  /// The template's own root, given back when an aircraft lent it another.
  engine::Transform* ownRootElement = nullptr;
};

/// Turns element towards the target's pivot about its up axis at rotateSpeed; returns the
/// angle in degrees before this frame's turn. Shared by mech weapons and turrets.
float AimTowards(engine::Transform& element, engine::Vector3 targetPivot, float rotateSpeed, float dt);
