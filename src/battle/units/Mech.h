// A mech: the fighting unit, a body with movement and behaviour on which the
// faction's constructor mounts a platform and a weapon from the pool.
#pragma once

#include "battle/units/Unit.h"
#include "battle/units/WeaponKind.h"

class FogOfWarObserver;
class MechController;
class MechPlatform;
class MechWeapon;
class MiniMapMarker;
class Movement;
class PlatformTechnology;
class UnitStatusBarView;
class WeaponTechnology;
namespace engine {
struct Template;
}

class Mech : public Unit {
 public:
  /// One platform-and-weapon design as a faction would get it, before the
  /// faction's Damage and Armor levels that a built mech adds on top.
  struct Info {
    int platform = 0;
    int weapon = 0;
    Unit::Kind kind = Unit::Kind::Ground;
    WeaponKind weaponKind = WeaponKind::Universal;
    float health = 0;
    float speed = 0;
    /// Damage per second.
    float damage = 0;
    float range = 0;
    int supply = 0;
    /// Build seconds: platform and weapon.
    float time = 0;
    /// Minerals: platform and weapon.
    int price = 0;

    void Init(const Faction* faction, const PlatformTechnology* platformTechnology,
              const WeaponTechnology* weaponTechnology);
  };

  /// Orders mechs by ascending squared distance from point.
  struct DistanceComparer {
    engine::Vector3 point;
    DistanceComparer() = default;
    explicit DistanceComparer(engine::Vector3 p) : point(p) {}
    /// Negative when a is nearer, positive when farther, 0 on equal distances.
    int Compare(const Mech* a, const Mech* b) const;
    bool operator()(const Mech* a, const Mech* b) const { return Compare(a, b) < 0; }
  };

  // Pieces of the body template.
  Movement* movement = nullptr;
  MechController* controller = nullptr;
  FogOfWarObserver* observer = nullptr;
  const engine::Template* statusBarPrefab = nullptr;
  const engine::Template* explosionEffect = nullptr;
  MiniMapMarker* miniMapView = nullptr;

  /// Supply the mech takes from its faction while it lives; from its platform.
  int supply = 0;

  MechWeapon* weapon() const { return weapon_; }
  MechPlatform* platform() const { return platform_; }
  /// Set by the constructor before Init.
  void SetWeapon(MechWeapon* value) { weapon_ = value; }
  void SetPlatform(MechPlatform* value) { platform_ = value; }
  UnitStatusBarView* statusBar() const { return statusBar_; }

  // Commands.
  void MoveTo(engine::Vector3 point);
  void Attack(Unit* target);
  void Hold();
  /// Moves without changing the behaviour's state.
  void Shift(engine::Vector3 point);

  engine::Vector3 pivot() const override;
  void SetSelect(bool value) override;
  float airDPS() const override;
  float gndDPS() const override;
  float attackRange() const override;
  void Init(Faction* faction) override;
  void Destroy() override;
  void Mark(float time) override;
  void Explose() override;
  void OnHealthUpdated() override;
  void SetVisible(bool value) override;

 private:
  void SubscribeUpgrades();
  void UnsubscribeUpgrades();
  /// A level of the faction's Damage (0) or Armor (1) line was reached.
  void OnUpgradeCompleted(int type, int level);

  MechWeapon* weapon_ = nullptr;
  MechPlatform* platform_ = nullptr;
  UnitStatusBarView* statusBar_ = nullptr;
  Faction* upgradesOf = nullptr;
  uint64_t upgradeSubscription = 0;
};
