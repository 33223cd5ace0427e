// Audio costs: making clips at start-up and the per-frame source update.
#include <benchmark/benchmark.h>

#include "sounds/game_clips.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace {

void BM_SynthesizeClip(benchmark::State& state) {
  // The benchmark argument is the ClipId as an integer, so each Arg below gives its own result
  // row, labelled with the clip's name.
  const auto id = static_cast<bl::ClipId>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(bl::synthesizeClip(id));
  state.SetLabel(bl::clipName(id));
}
BENCHMARK(BM_SynthesizeClip)
    ->Arg(static_cast<int>(bl::ClipId::EngineLoop))
    ->Arg(static_cast<int>(bl::ClipId::Explosion))
    ->Arg(static_cast<int>(bl::ClipId::MenuMusic))
    ->Arg(static_cast<int>(bl::ClipId::LevelMusicWinter))
    ->Unit(benchmark::kMillisecond);

// One iteration makes the whole set, casting 0 to kClipCount - 1 to ClipId, so the enum's values
// must run from 0 without gaps.
void BM_SynthesizeAllClips(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < bl::kClipCount; ++i)
      benchmark::DoNotOptimize(bl::synthesizeClip(static_cast<bl::ClipId>(i)));
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond)->Iterations(3);

// One race's worth of sources: four cars with engine and four wheel hubs each, plus extras.
void BM_LateFrame40Sources(benchmark::State& state) {
  bl::Engine engine;
  // Argument 1 takes the system installLoopback returns; argument 0 installs first, then looks the
  // system up through of(), the comma keeping that order inside one expression.
  auto& system = state.range(0) ? bl::AudioSystem::installLoopback(engine)
                                : (bl::AudioSystem::install(engine, true), *bl::AudioSystem::of(engine));
  engine.createObject("Ears").addComponent<bl::AudioListener>();
  for (int i = 0; i < 40; ++i) {
    auto& o = engine.createObject("Source");
    // Spreads the sources along x with z cycling 0 to 6: source 10 sits at (10, 0, 3).
    o.transform().setPosition({float(i), 0.0f, float(i % 7)});
    auto& s = o.addComponent<bl::AudioSource>(bl::clip(bl::ClipId::EngineLoop), true);
    s.setSpatialBlend(1.0f);
    s.play();
  }
  // Calls lateFrame directly, so the engine's own frame work stays out of the timing.
  for (auto _ : state) system.lateFrame();
  state.SetLabel(state.range(0) ? "loopback" : "silent");
}
BENCHMARK(BM_LateFrame40Sources)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
