// A battle scene with a flat walkable field for the building and mech tests:
// the pool, the hit controller, navigation over a 60 x 60 square of ground,
// factions with their managers, and mechs assembled from a body, a platform and
// a weapon as the faction's constructor does it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/faction/FactionUpgradeManager.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/battle_fixture.h"
#include "engine/nav/navigation.h"

class UnitsFixture : public BattleFixture {
 public:
  static constexpr float STEP = 0.0625f;  // exact in binary; one physics step per frame

  UnitsFixture() : nav(world) {
    world.fixedDeltaTime = STEP;
    engine::Random::InitState(11);
    engine::NavMeshSource ground;
    for (int x = 0; x < 60; ++x)
      for (int z = 0; z < 60; ++z) {
        float x0 = static_cast<float>(x) - 0.5f, z0 = static_cast<float>(z) - 0.5f;
        ground.AddQuad({x0, 0, z0}, {x0, 0, z0 + 1}, {x0 + 1, 0, z0 + 1}, {x0 + 1, 0, z0}, 4);
      }
    baked = nav.Bake(ground);

    platformTechnology.kind = Unit::Kind::Ground;
    platformTechnology.health = 100;
    platformTechnology.speed = 4;
    platformTechnology.supply = 2;
    airTechnology.kind = Unit::Kind::Air;
    airTechnology.health = 60;
    airTechnology.speed = 6;
    airTechnology.supply = 3;
    gunTechnology.kind = WeaponKind::Universal;
    gunTechnology.damage = 20;
    gunTechnology.range = 4;
    flakTechnology.kind = WeaponKind::AntiAir;
    flakTechnology.damage = 20;
    flakTechnology.range = 4;
  }

  /// A faction with order and upgrade managers; the Damage and Armor lines have five levels.
  Faction* MakeArmy(const std::string& name = "Army") {
    engine::GameObject* o = world.CreateObject(name);
    // Added first so that it goes first at the scene's end, while the faction it
    // listens to is still there.
    auto* upgrades = o->AddComponent<FactionUpgradeManager>();
    Faction* f = o->AddComponent<Faction>();
    f->orderManager = o->AddComponent<FactionOrderManager>();
    f->upgradeManager = upgrades;
    f->statictics = o->AddComponent<FactionStatictics>();
    upgradeData.levels = {{10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}};
    for (auto type : {FactionUpgradeManager::Upgrade::Type::Damage, FactionUpgradeManager::Upgrade::Type::Armor}) {
      FactionUpgradeManager::Upgrade u;
      u.type = type;
      u.data = &upgradeData;
      f->upgradeManager->upgrades.push_back(u);
    }
    f->Init(nullptr, 100, false);
    return f;
  }

  /// The mech body, a ground platform and weapons (a universal gun, an anti-air weapon).
  engine::Template body{"MechBody", [](engine::GameObject& g) {
    Mech* m = g.AddComponent<Mech>();
    m->movement = g.AddComponent<Movement>();
    m->controller = g.AddComponent<MechController>();
    m->controller->mech = m;
    m->bound = 0.5f;
  }};
  engine::Template platform{"Platform", [this](engine::GameObject& g) {
    g.AddComponent<MechPlatform>()->technology = &platformTechnology;
  }};
  engine::Template aircraft{"Aircraft", [this](engine::GameObject& g) {
    auto* p = g.AddComponent<AircraftPlatform>();
    p->technology = &airTechnology;
    p->rootElement = &engine::GameObject::Create("WeaponRoot", &g.transform())->transform();
  }};
  engine::Template gun{"Gun", [this](engine::GameObject& g) {
    auto* w = g.AddComponent<MechWeapon>();
    w->technology = &gunTechnology;
    w->rootElement = &engine::GameObject::Create("Root", &g.transform())->transform();
    w->cooldown = 0.5f;
    w->rotateSpeed = 3600;
    w->attackAngle = 5;
  }};
  engine::Template flak{"Flak", [this](engine::GameObject& g) {
    auto* w = g.AddComponent<MechWeapon>();
    w->technology = &flakTechnology;
    w->cooldown = 0.5f;
  }};

  Mech* MakeMech(Faction* f, engine::Vector3 at, const engine::Template* weaponTemplate = nullptr,
                 const engine::Template* platformTemplate = nullptr) {
    Mech* m = Unit::Instantiate<Mech>(body, at, engine::Quaternion::identity());
    auto* p = MechComponent::Instantiate<MechPlatform>(platformTemplate ? *platformTemplate : platform, &m->goTransform());
    auto* w = MechComponent::Instantiate<MechWeapon>(weaponTemplate ? *weaponTemplate : gun, &m->goTransform());
    m->SetPlatform(p);
    m->SetWeapon(w);
    m->Init(f);
    return m;
  }

  /// A standing target of the other side.
  engine::Template dummy{"Dummy", [](engine::GameObject& g) {
    Unit* u = g.AddComponent<Unit>();
    u->health = 1000;
    u->bound = 1;
  }};

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  static float Flat(engine::Vector3 a, engine::Vector3 b) { return engine::Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

  engine::Navigation nav;
  bool baked = false;
  UnitUpgradeData upgradeData;
  PlatformTechnology platformTechnology, airTechnology;
  WeaponTechnology gunTechnology, flakTechnology;
};
