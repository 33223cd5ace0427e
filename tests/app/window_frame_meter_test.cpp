// The window's frame-cost figures: what goes into the averages and what not.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/window_frame_meter.h"

namespace bl {
namespace {

FrameSample sample(double costMs, int draws = 100, int triangles = 30000, bool warmup = false) {
  FrameSample s;
  s.costMs = costMs;
  s.loopMs = costMs + 2.0;
  s.drawCalls = draws;
  s.triangles = triangles;
  s.warmup = warmup;
  return s;
}

TEST(FrameCostMeter, AveragesWorstAndSlowFramesLeaveWarmupOut) {
  FrameCostMeter meter(0);
  meter.add(sample(400, 1, 1, true));  // first frame of a scene: batching, uploads
  meter.add(sample(10, 100, 20000));
  meter.add(sample(20, 140, 40000));
  meter.add(sample(15, 120, 30000));
  nlohmann::json j = meter.summary();
  EXPECT_EQ(j["frames"], 3);
  EXPECT_EQ(j["warmupFrames"], 1);
  EXPECT_DOUBLE_EQ(j["averageFrameMs"].get<double>(), 15.0);
  EXPECT_NEAR(j["averageFps"].get<double>(), 1000.0 / 15.0, 1e-9);
  EXPECT_DOUBLE_EQ(j["worstFrameMs"].get<double>(), 20.0);
  EXPECT_EQ(j["slowFrames"], 1) << "only the 20 ms frame misses 1/60 s";
  EXPECT_DOUBLE_EQ(j["drawCallsPerFrame"].get<double>(), 120.0);
  EXPECT_DOUBLE_EQ(j["trianglesPerFrame"].get<double>(), 30000.0);
  EXPECT_NEAR(j["loopFps"].get<double>(), 1000.0 / 17.0, 1e-9);
}

TEST(FrameCostMeter, NoFramesGiveZerosNotNaN) {
  FrameCostMeter meter(0);
  meter.add(sample(50, 1, 1, true));
  nlohmann::json j = meter.summary();
  for (const char* key : {"averageFps", "averageFrameMs", "loopFps", "drawCallsPerFrame", "trianglesPerFrame",
                          "medianFps", "p5Fps", "medianLoopFps"})
    EXPECT_EQ(j[key].get<double>(), 0.0) << key;
}

TEST(FrameCostMeter, MedianAndFifthPercentileComeFromEachFrame) {
  FrameCostMeter meter(0);
  // 90 steady frames of 10 ms and 10 hitches of 40 ms: the average hides the
  // hitches, the 5th percentile of the rate shows them.
  for (int i = 0; i < 100; ++i) {
    FrameSample s = sample(i % 10 == 0 ? 40.0 : 10.0, 100 + i % 3, 30000 + i);
    s.pass(FramePass::present) = 2.0;
    meter.add(s);
  }
  nlohmann::json j = meter.summary();
  EXPECT_DOUBLE_EQ(j["medianFps"].get<double>(), 100.0);
  EXPECT_DOUBLE_EQ(j["p5Fps"].get<double>(), 25.0);
  EXPECT_DOUBLE_EQ(j["worstFrameMs"].get<double>(), 40.0);
  EXPECT_EQ(j["maxDrawCalls"], 102);
  EXPECT_EQ(j["maxTriangles"], 30099);
  EXPECT_DOUBLE_EQ(j["passMs"]["present"].get<double>(), 2.0);
  EXPECT_DOUBLE_EQ(j["passMs"]["shadow"].get<double>(), 0.0);
}

}  // namespace
}  // namespace bl
