// Whole races to the finish screen: in-process twice in one run, and through
// the real executable with its report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cars/check_if_car_is_moving_script.h"
#include "cars/out_of_world_recovery.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs.h"
#include "frontend/scene_index.h"
#include "shared/store_keys.h"
#include "support/game_command.h"
#include "platform/vehiclekit/autopilot.h"
#include "race/lap_complete.h"
#include "race/race_record.h"
#include "car_spells.h"
#include "winter_race_fixture.h"

namespace bl {
namespace {

constexpr int kFinishScene = 11;

int rankScoreFor(int place) {
  static const int kScores[4] = {1500, 1200, 800, 300};
  return place >= 0 && place < 4 ? kScores[place] : 0;
}

/// The laps every car completed in one race, checked against the race's rules:
/// my car completes three; the race ends three seconds after that, so an enemy
/// car is either through its third lap or on it.
void expectRaceCompleted(const RaceRecord& race, double raceStart) {
  ASSERT_EQ(race.cars.size(), 4u);
  for (const auto& car : race.cars) {
    testing::Message laps;
    laps << car.name << " laps at";
    for (double t : car.lapTimes) laps << " " << t - raceStart;
    SCOPED_TRACE(laps);
    if (car.tag == "MyCarTag") {
      ASSERT_EQ(car.lapTimes.size(), 3u);
      double raceTime = car.lapTimes.back() - raceStart;
      EXPECT_GT(raceTime, 90.0);
      EXPECT_LT(raceTime, 200.0);
    } else {
      EXPECT_GE(car.lapTimes.size(), 2u);
      EXPECT_LE(car.lapTimes.size(), 3u);
    }
  }
  ASSERT_TRUE(race.myCarPlace.has_value());
  EXPECT_GE(*race.myCarPlace, 0);
  EXPECT_LE(*race.myCarPlace, 3);
}

class FullRace : public test::WinterRace {};

TEST_F(FullRace, TwoRacesInOneRun) {
  auto atFinish = [&] { return engine->activeSceneIndex() == kFinishScene; };
  ASSERT_TRUE(runUntil(atFinish, 260.0)) << "first race never reached the finish screen";
  int firstTotal = Prefs::getInt(keys::TotalLevelScore);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), firstTotal);

  // Play again: the same ground, every race static back at its start.
  engine->loadScene(scene::Winter);
  ASSERT_TRUE(runUntil([&] { return engine->activeSceneIndex() == scene::Winter; }, 1.0));
  double secondStart = engine->time();
  // Past the release the lap count of the new race is in charge again.
  runUntil([] { return false; }, 5.0);
  EXPECT_EQ(LapComplete::LapNumber, 0);
  ASSERT_TRUE(runUntil(atFinish, 260.0)) << "second race never reached the finish screen";

  const auto& races = RaceRecord::races();
  ASSERT_EQ(races.size(), 2u);
  expectRaceCompleted(races[0], 0.0);
  expectRaceCompleted(races[1], secondStart);
  // The money adds up over both races.
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), firstTotal + Prefs::getInt(keys::TotalLevelScore));
}

/// A race in which my car is stopped at a road edge: mid-lap it is set at rest
/// with its nose against a wall running along the road, turned 60 degrees into
/// it. The autopilot must back out, as a player would with the back button, and
/// drive on by itself: both recoveries are off, so nothing else can move the
/// car. The award boxes are taken away: a weapon would change the race, and
/// this one is about the autopilot alone.
class PinnedRace : public test::WinterRace {
 protected:
  void SetUp() override {
    WinterRace::SetUp();
    if (GameObject* awards = engine->findWithTag("AwardsParent")) awards->setActive(false);
  }
  /// My car at rest, nose into a wall along its way 60 degrees to its right.
  void pinMyCar(GameObject& myCar) {
    for (GameObject* o : engine->allObjects())
      if (auto* rescue = o->getComponent<OutOfWorldRecovery>()) rescue->setEnabled(false);
    if (auto* stuckCheck = myCar.getComponent<checkIfCarIsMovingScript>()) stuckCheck->setEnabled(false);
    Transform& car = myCar.transform();
    const glm::vec3 at = car.position(), ahead = glm::normalize(glm::vec3(car.forward().x, 0, car.forward().z));
    const glm::vec3 right{ahead.z, 0.0f, -ahead.x};
    GameObject& wall = engine->createObject("EdgeWall");
    wall.transform().setPositionAndRotation(at + right * 2.9f + ahead * 12.0f, lookRotation(ahead));
    wall.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1.0f, 3.0f, 30.0f));
    this->wall = &wall;
    car.setRotation(lookRotation(right));
    auto* body = myCar.getComponent<Rigidbody>();
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }
  Ref<GameObject> wall;
};

TEST_F(PinnedRace, MyCarBacksOffTheWallByItselfAndFinishes) {
  constexpr double kPinAt = 20.0;  // s: well after the start, my car at speed
  double pinnedAt = -1.0, goingAt = -1.0;
  int reversalsAtPin = 0, reversals = 0;
  float longestStanding = 0.0f;
  auto atFinish = [&] {
    if (engine->activeSceneIndex() == kFinishScene) return true;
    // My car's body is built during the countdown.
    GameObject* myCar = engine->findWithTag("MyCarTag");
    auto* pilot = myCar ? myCar->getComponent<Autopilot>() : nullptr;
    if (!pilot) return false;
    reversals = pilot->reversals();
    longestStanding = myCar->getComponent<CarWatch>()->longestSlow().seconds;
    if (pinnedAt < 0.0 && engine->time() > kPinAt) {
      reversalsAtPin = reversals;
      pinMyCar(*myCar);
      pinnedAt = engine->time();
    }
    // Going again: driving forward along its way at a fair speed.
    const glm::vec3 v = myCar->getComponent<Rigidbody>()->velocity();
    if (pinnedAt > 0.0 && goingAt < 0.0 && reversals > reversalsAtPin && !pilot->reversing() &&
        glm::dot(v, myCar->transform().forward()) > 4.0f) {
      goingAt = engine->time();
      destroy(*wall);
    }
    return false;
  };
  ASSERT_TRUE(runUntil(atFinish, 400.0)) << "the race never reached the finish screen";
  ASSERT_GT(pinnedAt, 0.0);
  EXPECT_GT(reversals, reversalsAtPin) << "it backed off the wall";
  if (test::kSeedStoriesHoldHere) {
    ASSERT_GT(goingAt, 0.0) << "it never drove on";
    EXPECT_LT(goingAt - pinnedAt, 6.0) << "it took long to get going again";
  }
  EXPECT_LE(longestStanding, test::kMostStandingSeconds) << "it stood at the wall";
  const auto& races = RaceRecord::races();
  ASSERT_EQ(races.size(), 1u);
  for (const auto& car : races[0].cars)
    if (car.tag == "MyCarTag") {
      EXPECT_EQ(car.lapTimes.size(), 3u);
    }
}

/// The executable on a fresh data folder, to the finish screen, with a report.
TEST(FullRaceExecutable, ScoresMatchTheReport) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("bl_scenario_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path report = dir / "report.json";
  std::string cmd = bl::test::startCommand() + " --headless --scene 7 --autopilot" +
                    " --until-scene 11 --seconds 400 --seed " + std::to_string(test::kRaceSeed) +
                    " --data-dir " + dir.string() + " --report " + report.string() + " > " +
                    (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  std::ifstream in(report);
  nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(r.is_discarded());
  const auto& race = r["race"];
  const auto& prefs = r["prefs"];
  ASSERT_TRUE(race["myCarPlace"].is_number_integer());
  int place = race["myCarPlace"];
  double finishScreen = race["finishScreenTime"];
  EXPECT_GT(finishScreen, 90.0);
  EXPECT_LT(finishScreen, 200.0);

  int fight = prefs.value("fightScore", 0);
  int rank = prefs.value("rankScore", -1);
  int time = prefs.value("timeScore", -1);
  EXPECT_EQ(rank, rankScoreFor(place));
  // The race clock runs from the scene start to the scoring, which comes with
  // the finish screen: a frame or two either way.
  int expectedTime = std::max(0, 3800 - static_cast<int>(finishScreen * 10.0));
  EXPECT_NEAR(time, expectedTime, 2);
  EXPECT_EQ(prefs.value("totallevelScore", -1), fight + rank + time);
  EXPECT_EQ(prefs.value("totalScore", -1), fight + rank + time);

  // The cars section: four cars sampled every second until the end.
  ASSERT_TRUE(r["cars"].is_array());
  ASSERT_EQ(r["cars"].size(), 4u);
  for (const auto& car : r["cars"]) {
    EXPECT_GE(car["model"].get<int>(), 0);
    EXPECT_GE(car["samples"].size(), static_cast<size_t>(finishScreen) - 3);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bl
