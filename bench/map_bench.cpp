// Generating a battle map happens inside the battle's first frame: the largest
// authored map with four participants is the costliest case.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "content/content_paths.h"
#include "engine/core/random.h"
#include "map/MapConfigLoader.h"
#include "map/MapGenerator.h"

namespace {
const MapConfig& LargestFourBases() {
  static const MapConfig config = [] {
    auto manager = content::LoadMapSets();
    const auto& configs = manager->mapSets.back().configs;
    for (const auto& c : configs)
      if (c.bases.count == 4) return c;
    return configs.back();
  }();
  return config;
}

void MapGenerate(benchmark::State& state) {
  const MapConfig& config = LargestFourBases();
  uint32_t seed = 1;
  for (auto _ : state) {
    engine::Random::InitState(seed++);
    MapGenerator generator;
    auto data = generator.Generate(config);
    benchmark::DoNotOptimize(data);
  }
  state.SetLabel(std::to_string(config.mapSize) + " cells, 4 bases");
}
BENCHMARK(MapGenerate)->Unit(benchmark::kMillisecond);
}  // namespace
