// Route queries the drivers make every physics step on a circuit of about 1.3 km
// sampled every half metre: the windowed nearest-point search of progress
// tracking, the global re-seat search, and tangents for corner planning.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/math_constants.h"
#include "platform/pathkit/bezier_path.h"

namespace {

using namespace bl;

BezierPath lobedLoop() {
  std::vector<glm::vec3> anchors;
  for (int i = 0; i < 120; ++i) {
    float a = kTwoPi * float(i) / 120.0f;
    float r = 180.0f + 60.0f * std::sin(4.0f * a);
    anchors.emplace_back(std::sin(a) * r, 3.0f * std::cos(2.0f * a), std::cos(a) * r);
  }
  return BezierPath::throughPoints(anchors, true, 0.5f, 0.5f);
}

// A car 2 m off the line, moving 0.6 m a step round the lap; with argument 1
// the search is told where the car was a step ago, as progress tracking does.
void BM_ClosestInWindow(benchmark::State& state) {
  BezierPath path = lobedLoop();
  const bool hinted = state.range(0) != 0;
  float d = 0.0f;
  for (auto _ : state) {
    glm::vec3 q = path.pointAtDistance(d) + glm::vec3(2.0f, 0.0f, 0.0f);
    benchmark::DoNotOptimize(path.closestDistanceInRange(q, d - 10.0f, d + 60.0f, hinted ? d - 0.6f : NAN));
    d = std::fmod(d + 0.6f, path.length());
  }
}
BENCHMARK(BM_ClosestInWindow)->ArgName("hint")->Arg(0)->Arg(1);

void BM_ClosestWholeLap(benchmark::State& state) {
  BezierPath path = lobedLoop();
  float d = 0.0f;
  for (auto _ : state) {
    glm::vec3 q = path.pointAtDistance(d) + glm::vec3(0.0f, 0.0f, 30.0f);
    benchmark::DoNotOptimize(path.closestDistanceAlongPath(q));
    d = std::fmod(d + 7.3f, path.length());
  }
}
BENCHMARK(BM_ClosestWholeLap);

void BM_DirectionAtDistance(benchmark::State& state) {
  BezierPath path = lobedLoop();
  float d = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.directionAtDistance(d));
    d += 4.0f;
  }
}
BENCHMARK(BM_DirectionAtDistance);

}  // namespace

BENCHMARK_MAIN();
