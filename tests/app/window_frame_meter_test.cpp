// The window's frame-cost figures: what goes into the averages and what not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_frame_meter.h"

namespace bl {
namespace {

// Feeds made-up frame samples to the meter and compares its summary and its trace with figures
// worked out by hand, so no window is needed. The helper builds a sample from its cost and always
// makes the loop 2 ms longer, which fixes the loop rate and the step time expected later. Warm-up
// samples are the recurring edge case: they are counted and traced but stay out of the averages
// and the slowest list.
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
  // (10 + 20 + 15) / 3 = 15; with the 400 ms warm-up frame it would be over 111.
  EXPECT_DOUBLE_EQ(j["averageFrameMs"].get<double>(), 15.0);
  // The rate comes from the average time, about 66.7. Averaging the rates of the frames, 100, 50
  // and 66.7, would give about 72.2.
  EXPECT_NEAR(j["averageFps"].get<double>(), 1000.0 / 15.0, 1e-9);
  EXPECT_DOUBLE_EQ(j["worstFrameMs"].get<double>(), 20.0);
  // 1/60 s is about 16.7 ms, so the frames of 10 and 15 ms are in time.
  EXPECT_EQ(j["slowFrames"], 1) << "only the 20 ms frame misses 1/60 s";
  EXPECT_DOUBLE_EQ(j["drawCallsPerFrame"].get<double>(), 120.0);
  EXPECT_DOUBLE_EQ(j["trianglesPerFrame"].get<double>(), 30000.0);
  // The loop times are 12, 22 and 17 ms, 17 on average.
  EXPECT_NEAR(j["loopFps"].get<double>(), 1000.0 / 17.0, 1e-9);
}

TEST(FrameCostMeter, NoFramesGiveZerosNotNaN) {
  FrameCostMeter meter(0);
  // A warm-up frame alone leaves no frames to divide by, so each figure must fall back to zero.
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
    // Every tenth frame is a hitch. Draw calls run from 100 to 102 and triangles up to 30000 + 99,
    // which gives the maxima below.
    FrameSample s = sample(i % 10 == 0 ? 40.0 : 10.0, 100 + i % 3, 30000 + i);
    s.pass(FramePass::present) = 2.0;
    meter.add(s);
  }
  nlohmann::json j = meter.summary();
  EXPECT_DOUBLE_EQ(j["medianFps"].get<double>(), 100.0);
  // A tenth of the frames run at 1000 / 40 = 25 a second, so the slowest twentieth lies wholly
  // among them, while the median stays at 1000 / 10 = 100.
  EXPECT_DOUBLE_EQ(j["p5Fps"].get<double>(), 25.0);
  EXPECT_DOUBLE_EQ(j["worstFrameMs"].get<double>(), 40.0);
  EXPECT_EQ(j["maxDrawCalls"], 102);
  EXPECT_EQ(j["maxTriangles"], 30099);
  EXPECT_DOUBLE_EQ(j["passMs"]["present"].get<double>(), 2.0);
  // A pass that no frame used is reported as zero rather than left out.
  EXPECT_DOUBLE_EQ(j["passMs"]["shadow"].get<double>(), 0.0);
}

TEST(FrameCostMeter, SlowestFramesSayWhenTheyCameAndWhatTheyHeld) {
  FrameCostMeter meter(0);
  FrameSample first = sample(90, 1, 1, true);  // warm-up: never among the slowest
  meter.add(first);
  for (int i = 0; i < 50; ++i) {
    // Frame 7 costs 10 + 30 + 0.07 = 40.07 ms and frame 31 costs 10 + 20 + 0.31 = 30.31. The
    // others rise from 10.00 to 10.49, so no two costs are equal and the order is definite.
    FrameSample s = sample(10.0 + (i == 7 ? 30.0 : 0.0) + (i == 31 ? 20.0 : 0.0) + 0.01 * i);
    s.atSeconds = 0.1 * i;
    s.uploads = i == 7 ? 3 : 0;
    s.shadowDrawn = i % 2 == 0;
    s.pass(FramePass::scenery) = i;
    meter.add(s);
  }
  nlohmann::json slowest = meter.summary()["slowest"];
  ASSERT_EQ(slowest.size(), FrameCostMeter::kSlowestKept);
  // Frame 7 comes first with all its own details: 0.1 * 7 = 0.7 s, three uploads, no shadow as 7
  // is odd, and 7 ms of scenery.
  EXPECT_DOUBLE_EQ(slowest[0]["costMs"].get<double>(), 40.07);
  EXPECT_DOUBLE_EQ(slowest[0]["atSeconds"].get<double>(), 0.7);
  EXPECT_EQ(slowest[0]["uploads"], 3);
  EXPECT_EQ(slowest[0]["shadowDrawn"], false);
  EXPECT_DOUBLE_EQ(slowest[0]["passMs"]["scenery"].get<double>(), 7.0);
  EXPECT_DOUBLE_EQ(slowest[1]["costMs"].get<double>(), 30.31);
  for (size_t i = 2; i < slowest.size(); ++i) {
    // Then the steady frames, latest (costliest by the 0.01 ms steps) first.
    EXPECT_LT(slowest[i]["costMs"].get<double>(), slowest[i - 1]["costMs"].get<double>());
    // Among the steady frames only those from 41 on cost more than 10.4 ms, so the list must hold
    // the latest ones.
    EXPECT_GT(slowest[i]["costMs"].get<double>(), 10.4);
  }
}

TEST(FrameCostMeter, TraceHasOneRowAFrameWarmupIncluded) {
  auto path = (std::filesystem::temp_directory_path() / ("frame_trace_" + std::to_string(::getpid()) + ".csv"));
  {
    // The meter lives in an inner scope so that it is gone before the trace is read back.
    FrameCostMeter meter(0);
    ASSERT_TRUE(meter.traceTo(path.string()));
    meter.add(sample(90, 1, 1, true));
    FrameSample s = sample(12.5, 140, 38000);
    s.scene = 7;
    s.pass(FramePass::present) = 4.25;
    meter.add(s);
  }
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
  }
  std::filesystem::remove(path);
  ASSERT_EQ(rows.size(), 3u) << "a header and both frames";
  // Equal widths let a header position serve as an index into each row.
  for (const auto& row : rows) ASSERT_EQ(row.size(), rows[0].size());
  // Finds a cell by its column's name, so the tests do not depend on the order of the columns.
  auto cell = [&](size_t row, const std::string& column) {
    auto it = std::find(rows[0].begin(), rows[0].end(), column);
    EXPECT_NE(it, rows[0].end()) << column;
    return rows[row][static_cast<size_t>(it - rows[0].begin())];
  };
  EXPECT_EQ(cell(1, "warmup"), "1");
  EXPECT_EQ(cell(2, "warmup"), "0");
  EXPECT_DOUBLE_EQ(std::stod(cell(2, "costMs")), 12.5);
  // The step is the part of the loop outside the frame's cost: 14.5 - 12.5 = 2.
  EXPECT_DOUBLE_EQ(std::stod(cell(2, "stepMs")), 2.0);
  EXPECT_EQ(cell(2, "drawCalls"), "140");
  EXPECT_EQ(cell(2, "scene"), "7");
  EXPECT_DOUBLE_EQ(std::stod(cell(2, "presentMs")), 4.25);
}

TEST(FrameCostMeter, TraceToAMissingFolderFailsAndMetersOn) {
  FrameCostMeter meter(0);
  EXPECT_FALSE(meter.traceTo("/nonexistent-folder/trace.csv"));
  // A trace that could not be opened must not stop the counting, so the frame still reaches the
  // summary.
  meter.add(sample(10));
  EXPECT_EQ(meter.summary()["frames"], 1);
}

}  // namespace
}  // namespace bl
