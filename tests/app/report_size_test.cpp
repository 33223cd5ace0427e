// A run of any length writes a report of bounded size that still covers the
// whole run.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/run_report.h"
#include "race/race_record.h"
#include "scenes/cars_report.h"
#include "support/engine_fixture.h"

namespace bl::test {
namespace {

class ReportSize : public EngineTest {
 protected:
  void TearDown() override {
    RunReport::setRecording(false);
    RunReport::reset();
    CarsReportRecorder::clear();
    RaceRecord::reset();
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

// A run of many races reports the cars of its last races, and says how many
// came before them.
TEST_F(ReportSize, TheCarsOfTheLastRacesAreKept) {
  RunReport::setRecording(true);
  CarsReportRecorder::clear();
  CarsReportRecorder::registerSection();
  const int races = static_cast<int>(RunReport::kRacesKept) + 8;
  for (int race = 1; race <= races; ++race) {
    GameObject& car = engine->createObject("Enemy");
    car.setTag("Player");
    GameObject& recorder = engine->createObject("Recorder");
    recorder.addComponent<CarsReportRecorder>();
    runFor(1.5);
    engine->destroy(car);
    engine->destroy(recorder);
    runFor(0.1);
  }
  const nlohmann::json report = RunReport::build();
  ASSERT_EQ(report["cars"].size(), RunReport::kRacesKept);
  EXPECT_EQ(report["carsDropped"].get<int>(), 8);
  EXPECT_EQ(report["cars"].front()["race"].get<int>(), 9);
  EXPECT_EQ(report["cars"].back()["race"].get<int>(), races);
  EXPECT_FALSE(report["cars"].back()["samples"].empty()) << "the last race's car is still sampled";
}

TEST_F(ReportSize, TheLapsOfTheLastRacesAreKept) {
  const int races = static_cast<int>(RunReport::kRacesKept) + 8;
  std::vector<std::unique_ptr<Engine>> grounds;  // kept: each its own address
  for (int race = 1; race <= races; ++race) {
    // A new engine is a new race for the lap record, as a scene load is.
    grounds.push_back(std::make_unique<Engine>());
    GameObject& me = grounds.back()->createObject("MyCar");
    me.setTag("MyCarTag");
    RaceRecord::recordLap(me, race, false);
  }
  const nlohmann::json section = RaceRecord::toJson();
  while (!grounds.empty()) grounds.pop_back();  // newest first, as engines nest
  ASSERT_EQ(section["races"].size(), RunReport::kRacesKept);
  EXPECT_EQ(section["racesDropped"].get<int>(), 8);
  EXPECT_EQ(section["races"].front()["cars"][0]["lapTimes"][0].get<double>(), 9.0);
  EXPECT_EQ(section["cars"][0]["lapTimes"][0].get<double>(), races) << "the last race at the top";
}

}  // namespace
}  // namespace bl::test
