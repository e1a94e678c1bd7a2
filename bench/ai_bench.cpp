// The bots' spot searches on the largest map: the commander's rally point over
// eight directions, and a squad's safe and attack spots among 20 enemies.
#include <benchmark/benchmark.h>

#include "ai/AIBuilder.h"
#include "ai/AICommander.h"
#include "ai/AISquad.h"
#include "ai/ai_battle_fixture.h"
#include "battle/units/Mech.h"

namespace {

// Passed to AIBattle as its first argument by every benchmark here, so the four searches run on
// the same map choice.
constexpr int LARGEST_MAP = 2;

// The members initialise in the order they are declared, and each reads the one above: the
// commander from b, the squad from the commander, the member from the squad. Moving b down would
// make the others read an unbuilt battle. The squad must already hold a mech, as front() needs
// one.
struct Skirmish {
  AIBattle b{LARGEST_MAP, 2, 7};
  AICommander* commander = b.bot(0)->commander;
  AISquad* squad = commander->defenceSquad();
  Mech* member = squad->mechs.front();
  Unit* target = nullptr;

  Skirmish() {
    engine::Vector3 goal = squad->position();
    member->SetPosition(goal);
    for (int i = 0; i < 20; ++i) {
      // Five columns by four rows, with i / 5 deliberately an integer division: x runs from -3 to
      // 3 and z from 2 to 6.5. For i = 7 the column is 2 and the row 1, giving an offset of (0, 0,
      // 3.5).
      engine::Vector3 at = goal + engine::Vector3(float(i % 5) * 1.5f - 3, 0, float(i / 5) * 1.5f + 2);
      Mech* m = b.faction(1)->constructor->ConstructMech(i % 4, i % 4, at);
      m->SetPosition(at);
      // Keeps the first mech only, the one at offset (-3, 0, 2), so the attack search has the same
      // target in every run.
      if (!target) target = m;
    }
    squad->CheckTargets(goal, squad->visionRange(), squad->combatRange());
  }
};

void AIOptimalRallyPoint(benchmark::State& state) {
  Skirmish s;
  ControlPoint* home = s.b.faction(0)->mainControlPoint();
  for (auto _ : state) benchmark::DoNotOptimize(s.commander->GetOptimalRallyPoint(home));
}
BENCHMARK(AIOptimalRallyPoint)->Unit(benchmark::kMicrosecond);

void AISquadSafePoint(benchmark::State& state) {
  Skirmish s;
  // Reports how many targets the squad really holds, since the time means little without that
  // load.
  state.counters["targets"] = static_cast<double>(s.squad->targets.size());
  for (auto _ : state) benchmark::DoNotOptimize(s.squad->GetSafePoint(s.member));
}
BENCHMARK(AISquadSafePoint)->Unit(benchmark::kMicrosecond);

void AISquadOptimalAttackPoint(benchmark::State& state) {
  Skirmish s;
  state.counters["targets"] = static_cast<double>(s.squad->targets.size());
  for (auto _ : state) benchmark::DoNotOptimize(s.squad->GetOptimalAttackPoint(s.member, s.target));
}
BENCHMARK(AISquadOptimalAttackPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The builder's place searches on the largest map, at the bot's main point.
void AIEconomicLocation(benchmark::State& state) {
  AIBattle b{LARGEST_MAP, 2, 7, true};
  AIBuilder* builder = b.bot(0)->builder;
  ControlPoint* home = b.faction(0)->mainControlPoint();
  // Shared by all iterations; only the returned value is kept from being optimised away.
  engine::Vector3 at;
  for (auto _ : state) benchmark::DoNotOptimize(builder->GetEconomicLocation(home, at));
}
BENCHMARK(AIEconomicLocation)->Unit(benchmark::kMicrosecond);

void AIProductionLocation(benchmark::State& state) {
  AIBattle b{LARGEST_MAP, 2, 7, true};
  AIBuilder* builder = b.bot(0)->builder;
  ControlPoint* home = b.faction(0)->mainControlPoint();
  engine::Vector3 at;
  for (auto _ : state) benchmark::DoNotOptimize(builder->GetProductionLocation(home, at));
}
BENCHMARK(AIProductionLocation)->Unit(benchmark::kMicrosecond);

}  // namespace
