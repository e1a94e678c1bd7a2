// The player's commands on a flat field: a formation move of a large
// selection (the grid, the slot choice and every mech's move order), a chain
// group selection among many own mechs, and the alert manager's visibility
// handler with many enemy targets turning visible and hidden.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/units_fixture.h"
#include "player/AlertManager.h"
#include "player/PlayerMechsSelection.h"

namespace {

using engine::Vector3;

struct Field : UnitsFixture {
  Faction* army = nullptr;
  PlayerMechsSelection* selection = nullptr;
  std::vector<Mech*> mechs;

  /// count own mechs in rows of ten, `spacing` apart, all listed by the selection.
  Field(int count, float spacing) {
    army = MakeArmy();
    selection = world.CreateObject("Selection")->AddComponent<PlayerMechsSelection>();
    selection->unitOffset = 1.6f;
    selection->selectionRange = 3.5f;
    selection->Init(army);
    for (int k = 0; k < count; ++k)
      mechs.push_back(MakeMech(army, {5 + spacing * static_cast<float>(k % 10), 0, 5 + spacing * static_cast<float>(k / 10)}));
    Frames(1);
  }
};

void BM_FormationMove(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)), 2.0f);
  for (Mech* m : field.mechs) field.selection->AddMech(m);
  const Vector3 to[2] = {{45, 0, 40}, {40, 0, 45}};
  int k = 0;
  for (auto _ : state) {
    field.selection->MoveTo(to[k ^= 1]);
    benchmark::DoNotOptimize(field.selection->points().data());
  }
  state.SetLabel(std::to_string(field.selection->selectedMechsCount()) + " mechs a move");
}
BENCHMARK(BM_FormationMove)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_GroupSelection(benchmark::State& state) {
  // Every mech within the link distance of its row neighbours: the chain takes them all.
  Field field(static_cast<int>(state.range(0)), 3.0f);
  Mech* first = field.mechs.front();
  for (auto _ : state) {
    field.selection->SelectMechsGroup(first);
    benchmark::DoNotOptimize(field.selection->selectedMechsCount());
  }
  state.SetLabel(std::to_string(field.selection->selectedMechsCount()) + " in the group");
}
BENCHMARK(BM_GroupSelection)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_VisibilityHandler(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Field field(0, 0);
  Faction* enemy = field.MakeArmy("Enemy");
  for (int k = 0; k < count; ++k)
    field.MakeMech(enemy, {1 + 0.29f * static_cast<float>(k % 200), 0, 1 + 2.9f * static_cast<float>(k / 200 + (k % 20))});
  field.army->AddEnemy(enemy);
  auto* alerts = field.world.CreateObject("Alerts")->AddComponent<AlertManager>();
  alerts->Init(field.army, nullptr);
  std::vector<Unit*> targets = field.army->targets();
  for (Unit* t : targets) t->SetVisible(false);
  for (auto _ : state) {
    // Each target seen, then each hidden again: one report each way through the event.
    for (Unit* t : targets) alerts->OnTargetVisibilityUpdated(t, true);
    for (Unit* t : targets) alerts->OnTargetVisibilityUpdated(t, false);
  }
  state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(targets.size()));
  state.SetLabel(std::to_string(targets.size()) + " targets, " + std::to_string(alerts->alertPoints().size()) +
                 " alert points");
}
BENCHMARK(BM_VisibilityHandler)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
