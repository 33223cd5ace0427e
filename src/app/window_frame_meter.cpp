#include "app/window_frame_meter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace bl {

namespace {
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
}

void FrameCostMeter::Totals::add(const FrameSample& s) {
  ++frames;
  costMs += s.costMs;
  loopMs += s.loopMs;
  worstMs = std::max(worstMs, s.costMs);
  if (s.costMs > kFrameBudgetMs) ++slow;
  drawCalls += s.drawCalls;
  triangles += s.triangles;
}

void FrameCostMeter::add(const FrameSample& s) {
  if (s.warmup) {
    ++warmup_;
    return;
  }
  run_.add(s);
  period_.add(s);
  if (interval_ <= 0 || period_.loopMs < interval_ * 1000.0) return;
  auto n = static_cast<double>(period_.frames);
  logDiag("render: ", period_.frames, " frames, average ", period_.costMs / n, " ms (",
          1000.0 * n / period_.costMs, " fps), worst ", period_.worstMs, " ms, ", period_.slow,
          " over 16.7 ms, ", period_.drawCalls / n, " draws, ", period_.triangles / n,
          " triangles a frame");
  period_ = Totals{};
}

nlohmann::json FrameCostMeter::summary() const {
  nlohmann::json j;
  auto n = static_cast<double>(run_.frames);
  j["frames"] = run_.frames;
  j["warmupFrames"] = warmup_;
  j["averageFrameMs"] = n > 0 ? run_.costMs / n : 0.0;
  j["averageFps"] = run_.costMs > 0 ? 1000.0 * n / run_.costMs : 0.0;
  j["worstFrameMs"] = run_.worstMs;
  j["slowFrames"] = run_.slow;
  j["loopFps"] = run_.loopMs > 0 ? 1000.0 * n / run_.loopMs : 0.0;
  j["drawCallsPerFrame"] = n > 0 ? run_.drawCalls / n : 0.0;
  j["trianglesPerFrame"] = n > 0 ? run_.triangles / n : 0.0;
  return j;
}

}  // namespace bl
