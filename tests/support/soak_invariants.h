// What must hold after every physics step of a battle between bots, with or
// without pirates: everything the scripted battles check, supply within the
// cap, no finished unit left in any faction's, bot's or pirates' list, finite
// health, squads that hold only the bot's own mechs, each in one squad,
// reserves that never go negative and one building to a cell.
#pragma once

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/AIAnalyser.h"
#include "ai/AICommander.h"
#include "ai/AIController.h"
#include "ai/AIData.h"
#include "ai/AIEconomic.h"
#include "ai/AIMilitary.h"
#include "ai/AISquad.h"
#include "ai/AITechnology.h"
#include "ai/PiratesCommander.h"
#include "ai/PiratesHuntingModule.h"
#include "battle/units/Building.h"
#include "battle/units/Depot.h"
#include "map/Map.h"
#include "support/battle_invariants.h"

namespace soak {

// Checks a bot battle after each step and collects what is wrong as text rather than stopping, so
// a run can go on and be judged at its end. Check first runs the scripted battles' checks, then
// walks the factions, the bots and the pirates, handing two local helpers on to CheckBot. The base
// checks keep their own list of failures, so a caller has to read both base.broken and broken.
struct Invariants {
  scripted::Invariants base;
  int steps = 0;
  std::vector<std::string> broken;

  void Check(engine::World& world) {
    ++steps;
    base.Check(world);
    SinglePlayerScenario* s = FindBattleScenario();
    if (!s) return;
    auto fail = [&](const std::string& what) {
      // Only the first ten failures are kept, so a fault that repeats on every step cannot flood
      // the report. Steps count from 1.
      if (broken.size() < 10) broken.push_back("step " + std::to_string(steps) + " " + what);
    };
    // A unit whose life ended (back in the pool) must have left every list.
    auto listed = [&](const std::string& where, const auto& units) {
      // Works on any container of unit pointers; a null entry is reported just like a unit that is
      // no longer initiated.
      for (const auto* u : units)
        if (!u || !u->initiated()) fail(where + " holds a unit that left the battle");
    };
    // Rebuilt on each step but shared by all factions, so two buildings on one cell are found even
    // when their owners differ.
    std::map<std::pair<int, int>, std::string> cells;
    for (Faction* f : s->factions) {
      const std::string name = f->gameObject().name();
      // The base check compares supply with what mechs and orders take; this one bounds it. Supply
      // equal to the cap passes.
      if (f->supply() > f->maxSupply)
        fail(name + ": supply " + std::to_string(f->supply()) + " above the cap " + std::to_string(f->maxSupply));
      listed(name + "'s units", f->units());
      listed(name + "'s targets", f->targets());
      for (Unit* u : f->units()) {
        if (!std::isfinite(u->health) || !std::isfinite(u->injury())) fail(name + ": a unit's health is not finite");
        if (auto* b = dynamic_cast<Building*>(u); b && u->initiated()) {
          Map::Point c = s->map ? s->map->WorldToMapPoint(b->position()) : Map::Point{};
          // emplace leaves an existing entry alone. If two buildings stand on cell (4, 7), the
          // first stores its faction's name, and the second gets fresh == false and reports that
          // name as the holder.
          auto [it, fresh] = cells.emplace(std::pair{c.x, c.y}, name);
          if (!fresh) fail(name + ": a building on cell " + c.ToString() + " that " + it->second + " already holds");
        }
      }
    }
    for (FactionController* c : s->bots)
      if (auto* bot = dynamic_cast<AIController*>(c)) CheckBot(*bot, fail, listed);
    if (auto* pirates = dynamic_cast<PiratesCommander*>(s->pirates())) {
      listed("the pirates' stations", pirates->stations);
      listed("the pirates' hunted mechs", pirates->enemies);
      if (pirates->huntingModule) listed("the pirates' hunters", pirates->huntingModule->meshs);
    }
  }

  // A template because both helpers are lambdas, whose types have no name. Each part of the bot is
  // optional and skipped when null.
  template <class Fail, class Listed>
  void CheckBot(AIController& bot, Fail& fail, Listed& listed) {
    Faction* own = bot.faction();
    const std::string name = own ? own->gameObject().name() : std::string("a bot");
    if (AIAnalyser* a = bot.analyser) {
      listed(name + "'s analyser enemies", a->enemies);
      listed(name + "'s analyser mechs", a->mechs);
      for (int k = 0; k < a->keyPointsCount(); ++k)
        if (AIData::KeyPoint* p = a->GetKeyPoint(k)) {
          listed(name + "'s key point buildings", p->buildings);
          listed(name + "'s key point enemies", p->enemies);
        }
    }
    if (bot.economic && bot.economic->reservedResources() < 0) fail(name + ": the economy's reserve is negative");
    if (bot.military && bot.military->reservedResources() < 0) fail(name + ": the army's reserve is negative");
    if (bot.technology && bot.technology->reservedResources() < 0) fail(name + ": the research reserve is negative");
    if (AICommander* cmd = bot.commander) {
      // One set for all three squads, so a failed insert means the mech was already met, in this
      // squad or an earlier one.
      std::set<const Mech*> seen;
      for (AISquad* squad : {cmd->scoutSquad(), cmd->assaultSquad(), cmd->defenceSquad()}) {
        if (!squad) continue;
        listed(name + "'s squad members", squad->mechs);
        listed(name + "'s squad targets", squad->targets);
        for (Mech* m : squad->mechs) {
          if (m->faction() != own) fail(name + ": a squad holds another faction's mech");
          if (!seen.insert(m).second) fail(name + ": a mech in two squads, or twice in one");
        }
        // A target without a faction passes; one of the bot's own or of a non-enemy faction fails.
        for (Unit* t : squad->targets)
          if (own && t->faction() && !own->IsEnemy(t->faction())) fail(name + ": an ally among a squad's targets");
      }
    }
  }
};

}  // namespace soak
