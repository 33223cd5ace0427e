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
  RunReport::recordLabel(1.5, "tenthsBox", "3");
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

// A run of any length (a clock label changes ten times a second for hours)
// reports its first and last changes, how many fell between, and every
// label's final text, in bounded size.
TEST(RunReportTest, HistoryStaysBoundedAndKeepsBothEnds) {
  RunReport::reset();
  RunReport::setRecording(true);
  const int changes = 360000;  // ten hours of a tenths label
  for (int i = 0; i < changes; ++i)
    RunReport::recordLabel(i * 0.1, i % 2 ? "Tenths" : "Sec", std::to_string(i));
  for (int i = 0; i < 5000; ++i) RunReport::recordScene(i % 12, "S", i);
  nlohmann::json r = RunReport::take();
  const size_t kept = RunReport::kHistoryHead + RunReport::kHistoryTail;
  ASSERT_EQ(r["labels"].size(), kept);
  EXPECT_EQ(r["labelsDropped"], changes - kept);
  EXPECT_EQ(r["labels"][0]["text"], "0");
  EXPECT_EQ(r["labels"][RunReport::kHistoryHead - 1]["text"], std::to_string(RunReport::kHistoryHead - 1));
  EXPECT_EQ(r["labels"][RunReport::kHistoryHead]["text"], std::to_string(changes - RunReport::kHistoryTail));
  EXPECT_EQ(r["labels"].back()["text"], std::to_string(changes - 1));
  EXPECT_EQ(r["finalLabels"]["Tenths"], std::to_string(changes - 1));
  EXPECT_EQ(r["finalLabels"]["Sec"], std::to_string(changes - 2));
  EXPECT_EQ(r["scenes"].size(), kept);
  EXPECT_EQ(r["scenesDropped"], 5000 - kept);
  EXPECT_LT(r.dump().size(), 400u * 1000u);
  RunReport::setRecording(false);
  RunReport::reset();
}

// A label may show a page the server sent in Latin-1: the report is still
// written, as valid JSON, with the bad bytes replaced.
TEST(RunReportTest, TextThatIsNotUtf8StillMakesAReport) {
  RunReport::reset();
  RunReport::setRecording(true);
  RunReport::recordLabel(2.0, "PrivacyText", "\nPol\xedtica de privacidad");
  const std::string text = RunReport::text(RunReport::take());
  RunReport::setRecording(false);
  const nlohmann::json back = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(back.is_discarded());
  EXPECT_EQ(back["finalLabels"]["PrivacyText"], "\nPol\xef\xbf\xbdtica de privacidad");
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace bl
