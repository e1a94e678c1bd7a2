// A whole battle between two scripted corporations, headless at the fixed frame
// time, on each map size: how long a battle takes to simulate.
#include <benchmark/benchmark.h>

#include "support/scripted_corporation.h"

namespace {

void HeadlessScriptedBattle(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  BattleSummary last;
  for (auto _ : state) {
    last = scripted::Duel(21, size).Run();
    benchmark::DoNotOptimize(last);
  }
  state.counters["game_seconds"] = last.gameTime;
  state.counters["completed"] = last.completed ? 1 : 0;
  state.counters["steps"] = static_cast<double>(last.steps);
}
BENCHMARK(HeadlessScriptedBattle)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
