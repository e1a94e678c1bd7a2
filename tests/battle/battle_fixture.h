// A small battle scene for the faction and unit tests: a pool, a hit
// controller, and helpers that make factions and units.
#pragma once

#include <string>
#include <vector>

#include "battle/units/Building.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/units/HitController.h"
#include "battle/units/Mech.h"
#include "battle/units/Unit.h"
#include "engine/core/world.h"
#include "foundation/SceneResources.h"

class BattleFixture {
 public:
  BattleFixture() {
    world.fixedDeltaTime = 0.25f;  // exact in binary, so delays count steps exactly
    world.CreateObject("SceneResources")->AddComponent<SceneResources>();
    hits = world.CreateObject("HitController")->AddComponent<HitController>();
  }

  Faction* MakeFaction(const std::string& name = "Faction", bool withManagers = true) {
    engine::GameObject* o = world.CreateObject(name);
    Faction* f = o->AddComponent<Faction>();
    if (withManagers) {
      f->orderManager = o->AddComponent<FactionOrderManager>();
      f->statictics = o->AddComponent<FactionStatictics>();
    }
    f->Init(nullptr, 100, false);
    return f;
  }

  template <class T = Unit>
  T* Spawn(const engine::Template& unitTemplate, Faction* faction, engine::Vector3 position = {}) {
    T* unit = Unit::Instantiate<T>(unitTemplate, position, engine::Quaternion::identity());
    unit->Init(faction);
    return unit;
  }

  /// One frame of exactly one physics step.
  void Step() { world.Frame(world.fixedDeltaTime); }

  engine::World world;
  HitController* hits = nullptr;
  engine::Template drone{"Drone", [](engine::GameObject& g) { g.AddComponent<Unit>()->health = 10; }};
  engine::Template mech{"Mech", [](engine::GameObject& g) {
    Mech* m = g.AddComponent<Mech>();
    m->supply = 2;
    m->health = 10;
  }};
  engine::Template building{"Building", [](engine::GameObject& g) { g.AddComponent<Building>()->health = 10; }};
};
