// The run report: what was recorded comes out once at the end of a run.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/run_report.h"

namespace bl {
namespace {

TEST(RunReportTest, TakeHandsOverWhatWasRecordedAndStartsAfresh) {
  RunReport::reset();
  RunReport::setRecording(true);
  RunReport::recordScene(7, "WinterScene", 0.0);
  RunReport::recordLabel(1.5, "miliBox", "3");
  RunReport::root()["frames"] = 90;
  RunReport::addSection("extra", [] { return nlohmann::json{{"made", true}}; });

  nlohmann::json built = RunReport::build();
  nlohmann::json taken = RunReport::take();
  EXPECT_EQ(built, taken) << "taking gives what building gives";
  ASSERT_EQ(taken["labels"].size(), 1u);
  EXPECT_EQ(taken["labels"][0]["text"], "3");
  EXPECT_EQ(taken["scenes"][0]["buildIndex"], 7);
  EXPECT_EQ(taken["frames"], 90);
  EXPECT_EQ(taken["extra"]["made"], true);

  nlohmann::json after = RunReport::build();
  EXPECT_TRUE(after["labels"].empty());
  EXPECT_TRUE(after["scenes"].empty());
  EXPECT_FALSE(after.contains("frames"));
  RunReport::setRecording(false);
  RunReport::reset();
}

}  // namespace
}  // namespace bl
