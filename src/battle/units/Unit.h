// Everything in a battle that can be hit: buildings, mining drones and mechs.
//
// The virtual operations keep a fixed order (after the base object's and the
// interactive element's) that the unit kinds override.
//
// battle/units may use battle/faction (a unit belongs to a faction and reports
// to it), battle/technology (the figures it is built from) and the map; never
// battle/scenario.
#pragma once

#include <cstdint>

#include "battle/units/Damage.h"
#include "battle/units/InteractiveElement.h"
#include "battle/units/UnitRef.h"
#include "battle/units/WeaponKind.h"
#include "engine/core/event.h"
#include "engine/core/world.h"
#include "foundation/SceneResources.h"

class Faction;
class Map;

class Unit : public InteractiveElement {
 public:
  enum class Kind : int { Ground = 0, Air = 1 };

  engine::Event<Unit*> onInitiated;
  /// A hit that leaves the unit alive; the injury is already counted.
  engine::Event<Unit*, Damage> onHit;
  /// Once per life, whatever ends it.
  engine::Event<Unit*> onDestroyed;
  engine::Event<Unit*, float> onHealthUpdated;
  engine::Event<Unit*, bool> onVisibilityUpdated;

  Kind kind = Kind::Ground;
  /// Fraction of each hit absorbed: 0 nothing, 1 everything.
  float armor = 0;
  /// Maximum hit points.
  float health = 1;
  /// Enemies' target choice prefers higher values.
  int32_t attackPriority = 0;

  float injury() const { return injury_; }
  bool visible() const { return visible_; }
  Faction* faction() const { return faction_; }
  bool initiated() const { return initiated_; }
  /// Counts the unit's ended lives; a stored UnitRef belongs to one of them.
  uint32_t life() const { return life_; }

  engine::Vector3 pivot() const override { return position() + engine::Vector3::up() * bound; }
  virtual bool alive() const { return show() && health > injury_; }
  virtual float heathRate() const;
  virtual float hitPoints() const { return health - injury_; }
  virtual float airDPS() const { return 0; }
  virtual float gndDPS() const { return 0; }
  virtual float attackRange() const { return 0; }
  virtual void Init(Faction* faction);
  virtual void OnInitiated();
  /// The unit leaves the battle: listeners hear onDestroyed, then it goes back to the pool.
  virtual void Destroy();
  /// Flashes the unit's status bar for time seconds, for kinds that have one.
  virtual void Mark(float time) { (void)time; }
  virtual void Remove();
  /// The unit is killed: kinds with an explosion show it, then Destroy.
  virtual void Explose() { Destroy(); }
  virtual void Hit(Damage damage);
  virtual void SetHealthRate(float rate);
  virtual void RestoreHealth(float rate);
  virtual void OnHealthUpdated() { onHealthUpdated(this, heathRate()); }
  /// Whether a weapon of that kind can hit this unit.
  virtual bool CheckKind(WeaponKind weaponKind) const;
  virtual void SetVisible(bool value);

  /// An active instance of a unit template from the pool, as its component T; the caller then calls Init.
  template <class T>
  static T* Instantiate(const engine::Template& unitTemplate, engine::Vector3 position, engine::Quaternion rotation) {
    engine::GameObject* instance = SceneResources::Pop(unitTemplate, position, rotation);
    instance->SetActive(true);
    return instance->GetComponent<T>();
  }

 protected:
  /// The battle's map, found on first use.
  Map* map();
  /// For kinds whose Init takes the steps of Unit::Init in an order of their own.
  void SetFaction(Faction* faction) { faction_ = faction; }

 private:
  engine::Ref<Map> map_;
  float injury_ = 0;
  bool visible_ = false;
  Faction* faction_ = nullptr;
  bool initiated_ = false;
  uint32_t life_ = 0;
};
