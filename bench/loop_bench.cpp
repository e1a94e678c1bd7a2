// Cost of the frame loop itself: components with a physics-step and a frame callback.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "foundation/AObject.h"

namespace {

struct Ticker : AObject {
  int steps = 0;
  float acc = 0;
  void FixedUpdate() override {
    if (GetTick(5)) ++steps;
  }
  void Update() override { acc += engine::Time::deltaTime(); }
};

struct Idle : engine::Component {};

// One headless frame (1/30 s, so two physics steps every three frames) over N tickers.
void BM_LoopFrame(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateObject("t")->AddComponent<Ticker>();
  world.RunFrames(3);  // starts done
  for (auto _ : state) world.Frame();
  // Seconds per component per frame (printed with an SI prefix, e.g. 6n = 6 ns).
  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoopFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Components without callbacks must cost nothing per frame once the first frame has dropped them.
void BM_LoopFrameIdle(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 10000; ++i) world.CreateObject("i")->AddComponent<Idle>();
  world.RunFrames(3);
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_LoopFrameIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
