// Engine loop costs: frame dispatch over many behaviours, sequence resumes.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

struct Spinner : bl::Behaviour {
  float angle = 0;
  void update() override { angle += 1.0f; }
};
struct Stepper : bl::Behaviour {
  int steps = 0;
  void fixedUpdate() override { ++steps; }
  void update() override { steps += 2; }
};

// 10,000 objects with two behaviours each; one frame with one physics step.
void BM_FrameDispatch10k(benchmark::State& state) {
  bl::Engine engine;
  for (int i = 0; i < 10000; ++i) {
    bl::GameObject& o = engine.createObject("o");
    o.addComponent<Spinner>();
    o.addComponent<Stepper>();
  }
  engine.frame(0.02f);
  for (auto _ : state) engine.frame(0.02f);
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMillisecond);

struct Waiter : bl::Behaviour {
  bl::Sequence loop() {
    for (;;) co_await bl::nextFrame();
  }
};

// 1,000 live sequences, each resumed once a frame (no behaviours to dispatch).
void BM_Resume1000Sequences(benchmark::State& state) {
  bl::Engine engine;
  auto& w = engine.createObject("w").addComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) w.startSequence(w.loop());
  engine.frame(1.0f / 60.0f);
  for (auto _ : state) engine.frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Resume1000Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
