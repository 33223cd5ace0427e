// The whole headless race with start-up, with the house ads live: the executable
// as a player's machine runs it (`--headless --scene 7 --autopilot --until-scene
// 11`), wall time per run. Goal: at most 0.35 s.
//   no network      the switch's host does not resolve; bundled creatives
//   loopback        the switch answers false and the manifest comes over HTTP
//                   from a server on 127.0.0.1
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/loopback_server.h"

namespace {

namespace fs = std::filesystem;

std::string binary() {
  // bench/ sits beside the executable in the build folder.
  return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "brisklane").string();
}

void runRace(benchmark::State& state, const std::string& extra) {
  fs::path dir = fs::temp_directory_path() / ("bl-bench-ads-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string cmd = binary() + " --headless --scene 7 --autopilot --until-scene 11 --seed 7" + " --data-dir " +
                    dir.string() + " " + extra + " >/dev/null 2>&1";
  for (auto _ : state) {
    fs::remove(dir / "prefs.db");
    int raw = std::system(cmd.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) state.SkipWithError("the race run failed");
  }
  fs::remove_all(dir);
}

void BM_RaceWithAdsNoNetwork(benchmark::State& state) {
  runRace(state, "--ads-switch-url https://ads.brisklane.example/tarnvale/admin_flag_to_show_ads.php");
}
BENCHMARK(BM_RaceWithAdsNoNetwork)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_RaceWithAdsOverLoopback(benchmark::State& state) {
  bl::test::LoopbackServer server;
  server.http().Get("/switch", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"show_ads": false})", "application/json");
  });
  server.http().Get("/manifest", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"creatives": [{"id": "a", "formats": ["banner", "interstitial"],
                        "headline": "A house ad"}]})",
                    "application/json");
  });
  server.start();
  runRace(state, "--ads-switch-url " + server.url("/switch") + " --house-ads-url " + server.url("/manifest"));
}
BENCHMARK(BM_RaceWithAdsOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
