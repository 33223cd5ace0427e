// One committed preferences write on this machine's disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/store/prefs.h"

namespace {

void BM_StoreWrite(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("bl-bench-" + std::to_string(getpid()));
  // Benchmark on the real data disk when given (e.g. BL_BENCH_DIR=/work/tmp).
  if (const char* d = getenv("BL_BENCH_DIR")) dir = std::filesystem::path(d) / "bl-bench";
  std::filesystem::remove_all(dir);
  bl::Prefs::open(dir.string());
  int32_t i = 0;
  for (auto _ : state) bl::Prefs::setInt("totalScore", ++i);
  bl::Prefs::close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_StoreRead(benchmark::State& state) {
  bl::Prefs::setInt("totalScore", 3);
  for (auto _ : state) benchmark::DoNotOptimize(bl::Prefs::getInt("totalScore"));
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
