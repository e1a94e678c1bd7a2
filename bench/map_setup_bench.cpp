// The whole headless set-up of a battlefield: generation, building grid,
// navigation bake, ray-cast surface and fog of war, for each map size with four
// bases; and the same with the battlefield drawn (tiles in their chunks, water,
// the minimap's mesh and the fog's grid).
#include <benchmark/benchmark.h>

#include "content/content_paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "game/Battlefield.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MapConfigLoader.h"
#include "map/MapData.h"

namespace {

void SetUp(benchmark::State& state, bool drawn) {
  static const auto sets = content::LoadMapSets();
  const int size = static_cast<int>(state.range(0));
  uint32_t seed = 1;
  int cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::World world;
      engine::Navigation nav(world);
      engine::PhysicsScene physics(world);
      engine::Random::InitState(seed++);
      Map* map = world.CreateObject("Map")->AddComponent<Map>();
      map->fogController = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
      map->mapConfigsManager = *sets;
      if (drawn) AddBattlefield(world, *map, nullptr);
      state.ResumeTiming();
      map->Init(size, 4, 0);
      state.PauseTiming();  // the world's teardown is not part of the set-up
      cells = map->data().size;
    }
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(cells) + " x " + std::to_string(cells) + " cells, 4 bases");
}
void MapSetUp(benchmark::State& state) { SetUp(state, false); }
BENCHMARK(MapSetUp)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void MapSetUpDrawn(benchmark::State& state) { SetUp(state, true); }
BENCHMARK(MapSetUpDrawn)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
