// The grid and hex pathfinders across a 128 x 128 grid, corner to corner: an
// open grid, and one with walls of a layer the mask refuses (every eighth
// column, a gap at alternate ends), which makes the search wind through the
// whole grid.
#include <benchmark/benchmark.h>

#include "map/Pathfinder.h"

namespace {

constexpr int kSize = 128;

template <class P>
void Walls(P& p) {
  for (int x = 8; x < kSize; x += 8)
    for (int y = 0; y < kSize; ++y) {
      const bool gap = (x / 8) % 2 ? y == kSize - 1 : y == 0;
      if (!gap) p.AddLayer(x, y, 1);
    }
}

template <class P>
void GetPath(benchmark::State& state) {
  P p(kSize, kSize);
  if (state.range(0)) Walls(p);
  int length = 0;
  for (auto _ : state) {
    const auto* path = p.GetPath({0, 0}, {kSize - 1, kSize - 1}, 1);
    benchmark::DoNotOptimize(path);
    length = path ? static_cast<int>(path->size()) : -1;
  }
  state.counters["path_points"] = length;
}

void BM_GridPathfinderGetPath(benchmark::State& state) { GetPath<GridPathfinder>(state); }
BENCHMARK(BM_GridPathfinderGetPath)->Arg(0)->Arg(1)->ArgName("walls")->Unit(benchmark::kMillisecond);
void BM_HexPathfinderGetPath(benchmark::State& state) { GetPath<HexPathfinder>(state); }
BENCHMARK(BM_HexPathfinderGetPath)->Arg(0)->Arg(1)->ArgName("walls")->Unit(benchmark::kMillisecond);

}  // namespace
