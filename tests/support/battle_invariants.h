// What must hold in every frame of a headless battle, whoever fights it:
// resources within their bounds, finite positions, supply that matches the
// mechs and orders that take it, and targets that are living enemies.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "battle/units/Mech.h"
#include "engine/core/world.h"
#include "game/BattleScene.h"

namespace scripted {

struct Invariants {
  int frames = 0;
  std::vector<std::string> broken;
  void Check(engine::World&) {
    ++frames;
    SinglePlayerScenario* s = FindBattleScenario();
    if (!s) return;
    for (Faction* f : s->factions) {
      auto fail = [&](const std::string& what) {
        if (broken.size() < 10) broken.push_back("frame " + std::to_string(frames) + " " + f->gameObject().name() + ": " + what);
      };
      if (f->resources() < 0 || f->resources() > Faction::MAX_RESOURCES_VALUE) fail("resources out of range");
      int supply = 0;
      for (Unit* u : f->units()) {
        if (auto* m = dynamic_cast<Mech*>(u)) supply += m->supply;
        engine::Vector3 p = u->position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) fail("a unit's position is not finite");
      }
      if (f->orderManager)
        for (auto* order : f->orderManager->mechsOrders()) supply += order->supply;
      if (supply != f->supply()) fail("supply " + std::to_string(f->supply()) + " but mechs and orders take " + std::to_string(supply));
      for (Unit* t : f->targets()) {
        if (!t->alive()) fail("a target is dead");
        if (!f->IsEnemy(t->faction())) fail("a target is not an enemy's");
      }
    }
  }
};

}  // namespace scripted
