/*
 * Gathers one sample for each drawn frame and turns them into log lines, a CSV trace and a JSON
 * summary. add is the way in: it writes the trace row, sets warm-up frames aside after counting
 * them, and feeds the others to the totals, the slowest list and the percentile lists. The period
 * totals start again after each log line, while the run's figures stay for summary to read.
 */
#include "app/window_frame_meter.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace bl {

namespace {
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// The value below which `fraction` of the samples lie (nearest rank).
double percentile(std::vector<float> v, double fraction) {
  // `v` is a copy because nth_element reorders it; the caller's list keeps its frame order.
  if (v.empty()) return 0.0;
  // Ten samples at 0.95 give 8.55 + 0.5, cut to index 9, the largest; at 0.5 they give index 5.
  auto k = static_cast<size_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

double fpsOf(double ms) { return ms > 0 ? 1000.0 / ms : 0.0; }
}  // namespace

void FrameCostMeter::Totals::add(const FrameSample& s) {
  ++frames;
  costMs += s.costMs;
  loopMs += s.loopMs;
  worstMs = std::max(worstMs, s.costMs);
  if (s.costMs > kFrameBudgetMs) ++slow;
  drawCalls += s.drawCalls;
  triangles += s.triangles;
  maxDrawCalls = std::max(maxDrawCalls, s.drawCalls);
  maxTriangles = std::max(maxTriangles, s.triangles);
  for (size_t i = 0; i < passMs.size(); ++i) passMs[i] += s.passMs[i];
}

void FrameCostMeter::add(const FrameSample& s) {
  if (trace_.is_open()) writeTrace(s);
  if (s.warmup) {
    ++warmup_;
    return;
  }
  keepIfSlow(s);
  run_.add(s);
  period_.add(s);
  costs_.push_back(static_cast<float>(s.costMs));
  loops_.push_back(static_cast<float>(s.loopMs));
  // The interval is in seconds and the loop time in milliseconds, so 10 means 10,000 ms of
  // measured frames. The frame just added keeps the count below from being zero.
  if (interval_ <= 0 || period_.loopMs < interval_ * 1000.0) return;
  auto n = static_cast<double>(period_.frames);
  logDiag("render: ", period_.frames, " frames, average ", period_.costMs / n, " ms (",
          1000.0 * n / period_.costMs, " fps), worst ", period_.worstMs, " ms, ", period_.slow,
          " over 16.7 ms, ", period_.drawCalls / n, " draws, ", period_.triangles / n, " triangles a frame");
  period_ = Totals{};
}

void FrameCostMeter::keepIfSlow(const FrameSample& s) {
  auto slower = [](const FrameSample& a, const FrameSample& b) { return a.costMs > b.costMs; };
  // With a full list, a frame that only ties with the cheapest kept one is dropped.
  if (slowest_.size() == kSlowestKept && !slower(s, slowest_.back())) return;
  // upper_bound places a tie after its equals, so the earlier frame stays ahead and the list
  // remains sorted, costliest first.
  slowest_.insert(std::upper_bound(slowest_.begin(), slowest_.end(), s, slower), s);
  if (slowest_.size() > kSlowestKept) slowest_.pop_back();
}

bool FrameCostMeter::traceTo(const std::string& path) {
  trace_.open(path, std::ios::trunc);
  // After a failed open trace_ stays closed, and add then writes no rows.
  if (!trace_) {
    logWarning("render: cannot write the frame trace to ", path);
    return false;
  }
  // These columns must keep the order of the values in writeTrace, with the passes last.
  trace_ << "frame,atSeconds,scene,warmup,costMs,loopMs,stepMs,drawCalls,triangles,uploads,particles,"
            "shadowDrawn,renderScale";
  for (const char* name : kFramePassNames) trace_ << ',' << name << "Ms";
  trace_ << '\n';
  return true;
}

void FrameCostMeter::writeTrace(const FrameSample& s) {
  char line[160];
  // The step time is what the loop took beyond the cost: 16.7 ms with a cost of 4 gives 12.7, and
  // it never goes below 0.
  std::snprintf(line, sizeof line, "%ld,%.4f,%d,%d,%.3f,%.3f,%.3f,%d,%d,%d,%d,%d,%.2f", traced_++, s.atSeconds,
                s.scene, s.warmup ? 1 : 0, s.costMs, s.loopMs, std::max(0.0, s.loopMs - s.costMs), s.drawCalls,
                s.triangles, s.uploads, s.particles, s.shadowDrawn ? 1 : 0, static_cast<double>(s.renderScale));
  trace_ << line;
  for (double ms : s.passMs) {
    std::snprintf(line, sizeof line, ",%.3f", ms);
    trace_ << line;
  }
  trace_ << '\n';
}

nlohmann::json FrameCostMeter::summary() const {
  nlohmann::json j;
  auto n = static_cast<double>(run_.frames);
  j["frames"] = run_.frames;
  j["warmupFrames"] = warmup_;
  // A slow frame is a long one: the 5th percentile of the rate is the 95th of the cost.
  j["medianFps"] = fpsOf(percentile(costs_, 0.5));
  j["p5Fps"] = fpsOf(percentile(costs_, 0.95));
  j["medianLoopFps"] = fpsOf(percentile(loops_, 0.5));
  j["averageFrameMs"] = n > 0 ? run_.costMs / n : 0.0;
  // Taken from the total cost, not as a mean of rates: frames of 10 and 30 ms give 50, not 66.7.
  // Without measured frames it is 0 instead of a division by zero.
  j["averageFps"] = run_.costMs > 0 ? 1000.0 * n / run_.costMs : 0.0;
  j["worstFrameMs"] = run_.worstMs;
  j["slowFrames"] = run_.slow;
  j["loopFps"] = run_.loopMs > 0 ? 1000.0 * n / run_.loopMs : 0.0;
  j["drawCallsPerFrame"] = n > 0 ? run_.drawCalls / n : 0.0;
  j["trianglesPerFrame"] = n > 0 ? run_.triangles / n : 0.0;
  j["maxDrawCalls"] = run_.maxDrawCalls;
  j["maxTriangles"] = run_.maxTriangles;
  nlohmann::json passes = nlohmann::json::object();
  for (size_t i = 0; i < kFramePassNames.size(); ++i)
    passes[kFramePassNames[i]] = n > 0 ? run_.passMs[i] / n : 0.0;
  j["passMs"] = passes;
  nlohmann::json slowest = nlohmann::json::array();
  for (const FrameSample& s : slowest_) {
    nlohmann::json f = {{"atSeconds", s.atSeconds}, {"scene", s.scene},         {"costMs", s.costMs},
                        {"loopMs", s.loopMs},       {"drawCalls", s.drawCalls}, {"triangles", s.triangles},
                        {"uploads", s.uploads},     {"particles", s.particles}, {"shadowDrawn", s.shadowDrawn}};
    // Here the passes are this one frame's own times, not the averages given above.
    for (size_t i = 0; i < kFramePassNames.size(); ++i) f["passMs"][kFramePassNames[i]] = s.passMs[i];
    slowest.push_back(std::move(f));
  }
  j["slowest"] = std::move(slowest);
  return j;
}

}  // namespace bl
