// The start-up timeline: marks in order until done(), then only the frame ends
// after the first, and no more than kFramesAfter of them.
#include <gtest/gtest.h>

#include "platform/core/startup_timeline.h"

namespace bl {
namespace {

class StartupTimeline : public ::testing::Test {
 protected:
  void SetUp() override { startup_timeline::reset(); }
  void TearDown() override { startup_timeline::reset(); }
};

TEST_F(StartupTimeline, MarksStopAtTheFirstInteractiveFrame) {
  startup_timeline::mark("main");
  startup_timeline::mark("window created");
  EXPECT_FALSE(startup_timeline::finished());
  startup_timeline::done();
  startup_timeline::mark("a scene loaded later");  // not start-up: dropped
  const auto& marks = startup_timeline::marks();
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].phase, "main");
  EXPECT_EQ(marks[2].phase, "first interactive frame");
  EXPECT_LE(marks[0].seconds, marks[1].seconds);
  EXPECT_LE(marks[1].seconds, marks[2].seconds);
  EXPECT_TRUE(startup_timeline::finished());
}

TEST_F(StartupTimeline, FramesAfterTheFirstAreKeptUpToTheLimit) {
  startup_timeline::frameEnded();  // before start-up ends: not counted
  EXPECT_TRUE(startup_timeline::framesAfterMs().empty());
  startup_timeline::done();
  for (int i = 0; i < startup_timeline::kFramesAfter + 10; ++i) startup_timeline::frameEnded();
  auto frames = startup_timeline::framesAfterMs();
  EXPECT_EQ(frames.size(), static_cast<size_t>(startup_timeline::kFramesAfter));
  for (double ms : frames) EXPECT_GE(ms, 0.0);
  startup_timeline::reset();
  EXPECT_TRUE(startup_timeline::marks().empty());
  EXPECT_FALSE(startup_timeline::finished());
}

}  // namespace
}  // namespace bl
