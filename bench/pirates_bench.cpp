// The pirates' costs: a whole scripted duel with pirates on each map size, and
// the dearest single choice a pirate makes, its attack point (a grid of some
// 600 points around it, each tested against every tracked enemy mech).
#include <benchmark/benchmark.h>

#include "ai/pirates_fixture.h"
#include "support/scripted_corporation.h"

namespace {

void HeadlessScriptedBattleWithPirates(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  BattleSummary last;
  for (auto _ : state) {
    last = scripted::Duel(21, size, 2, true).Run();
    benchmark::DoNotOptimize(last);
  }
  state.counters["game_seconds"] = last.gameTime;
  state.counters["completed"] = last.completed ? 1 : 0;
  state.counters["steps"] = static_cast<double>(last.steps);
}
BENCHMARK(HeadlessScriptedBattleWithPirates)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Enemy mechs (the argument) in a ring around a pirate firing at a building.
void PiratesOptimalAttackPoint(benchmark::State& state) {
  PiratesFixture f(PiratesFixture::Demo(1));
  if (!f.commander) {
    state.SkipWithError("the pirates did not join");
    return;
  }
  Faction* corporation = f.scenario->factions[0];
  Building* target = f.Raise(corporation, Building::Type::Depot, corporation->mainControlPoint()->zone());
  Mech* pirate = f.SpawnPirate(target->position() - engine::Vector3(4, 0, 0));
  const int enemies = static_cast<int>(state.range(0));
  for (int i = 0; i < enemies; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(enemies);
    PiratesFixture::SpawnMech(corporation, pirate->position() + engine::Vector3(std::cos(angle), 0, std::sin(angle)) * 7);
  }
  for (auto _ : state) benchmark::DoNotOptimize(f.hunting().GetOptimalAttackPoint(pirate, target));
  state.counters["tracked"] = static_cast<double>(f.commander->enemies.size());
}
BENCHMARK(PiratesOptimalAttackPoint)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
