// A run of any length writes a report of bounded size that still covers the
// whole run.
#include <gtest/gtest.h>

#include "platform/core/run_report.h"
#include "scenes/cars_report.h"
#include "support/engine_fixture.h"

namespace bl::test {
namespace {

// Runs the engine in-process for a long stretch of game time and checks that the recorded car
// samples stay bounded yet span the run. The recording switch and the samples are static and
// outlive a test, so teardown resets them before the base class takes the engine down.
class ReportSize : public EngineTest {
 protected:
  void TearDown() override {
    RunReport::setRecording(false);
    RunReport::reset();
    CarsReportRecorder::clear();
    EngineTest::TearDown();
  }
};

TEST_F(ReportSize, CarSamplesThinOutInsteadOfGrowing) {
  RunReport::setRecording(true);
  CarsReportRecorder::clear();
  engine->createObject("MyCar").setTag("MyCarTag");
  engine->createObject("Recorder").addComponent<CarsReportRecorder>().period = 0.02f;
  const double seconds = 400.0;  // 20,000 samples at this period
  runFor(seconds);
  nlohmann::json cars = CarsReportRecorder::section();
  ASSERT_EQ(cars.size(), 1u);
  const nlohmann::json& samples = cars[0]["samples"];
  // Some 20,000 samples must end below the cap, while the lower bound catches thinning that throws
  // away too much.
  EXPECT_LT(samples.size(), CarsReportRecorder::kMaxSamples);
  EXPECT_GT(samples.size(), CarsReportRecorder::kMaxSamples / 4);
  EXPECT_LT(samples.front()["t"].get<double>(), 0.1);
  EXPECT_GT(samples.back()["t"].get<double>(), seconds - 1.0) << "the end of the run is covered";
  // Strictly rising times show that thinning neither reorders nor repeats samples.
  for (size_t i = 1; i < samples.size(); ++i)
    ASSERT_LT(samples[i - 1]["t"].get<double>(), samples[i]["t"].get<double>());
}

}  // namespace
}  // namespace bl::test
