// One whole race on each ground, headless with my car on autopilot, to the
// finish screen: my car completes three laps in a race of 90 to 200 s, the
// enemy cars race on behind or ahead, no car stands or leaves the road for
// long, and the stored scores are the race's.
#include <gtest/gtest.h>

#include "cars/brake_touch.h"
#include "cars/user_input_driver.h"
#include "cars/vehicle_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "race/race_finish.h"
#include "shared/store_keys.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs.h"
#include "race/race_record.h"
#include "car_spells.h"
#include "scenes/ground_table.h"
#include "winter_race_fixture.h"

namespace bl {
namespace {

class EveryGroundRace : public test::WinterRace, public ::testing::WithParamInterface<GroundEntry> {
 protected:
  int groundScene() const override { return GetParam().buildIndex; }
};

TEST_P(EveryGroundRace, AutopilotRaceReachesTheFinishScreenWithItsScores) {
  // The finish trigger wakes at my car's finish: driving off, finish music on.
  bool finishSeen = false, drivingOff = false, finishMusic = false, levelMusicOff = false;
  test::CarSpells spells;
  Log::resetCounts();
  auto atFinishScreen = [&] {
    if (engine->activeSceneIndex() == scene::Finish) return true;
    spells.sample(*engine);
    GameObject* trigger = engine->find("RaceFinish");
    auto* finish = trigger ? trigger->getComponent<RaceFinish>() : nullptr;
    if (finish && finish->fired() && !finishSeen) {
      finishSeen = true;
      GameObject* myCar = engine->findWithTag("MyCarTag");
      drivingOff = myCar && !myCar->getComponent<VehicleController>()->enabled() &&
                   !myCar->getComponent<UserInputDriver>()->enabled();
      finishMusic = finish->FinishMusic && finish->FinishMusic->isPlaying();
      levelMusicOff = engine->find("LevelMusic") == nullptr;
    }
    return false;
  };
  ASSERT_TRUE(runUntil(atFinishScreen, 260.0))
      << GetParam().file << ": the race never reached the finish screen";
  EXPECT_TRUE(finishSeen) << "the finish trigger never fired";
  EXPECT_TRUE(drivingOff);
  EXPECT_TRUE(finishMusic);
  EXPECT_TRUE(levelMusicOff);
  EXPECT_EQ(spells.cars(), 4u);
  spells.expectWithinLimits();
  // Nothing went wrong on the way: no sequence started on a projectile gone, say.
  EXPECT_EQ(Log::counts()[size_t(LogLevel::Warning)], 0);
  EXPECT_EQ(Log::counts()[size_t(LogLevel::Error)], 0);
  const double finishAt = engine->time();
  const auto& races = RaceRecord::races();
  ASSERT_EQ(races.size(), 1u);
  const RaceRecord& race = races[0];
  ASSERT_EQ(race.cars.size(), 4u);
  for (const auto& car : race.cars) {
    SCOPED_TRACE(car.name);
    if (car.tag == "MyCarTag") {
      ASSERT_EQ(car.lapTimes.size(), 3u);
      EXPECT_GT(car.lapTimes.back(), 90.0);
      EXPECT_LT(car.lapTimes.back(), 200.0);
    } else {
      // The race ends three seconds after my finish: every enemy is at least on its last lap.
      EXPECT_GE(car.lapTimes.size(), 2u);
    }
  }
  ASSERT_TRUE(race.myCarPlace.has_value());
  const int place = *race.myCarPlace;
  constexpr int kRankScores[] = {1500, 1200, 800, 300};
  const int rank = place >= 0 && place < 4 ? kRankScores[place] : 0;
  EXPECT_EQ(Prefs::getInt(keys::RankScore), rank);
  // The race time runs from the scene start to the scoring, a frame before the finish screen.
  const int timeScore = std::max(0, 3800 - int(finishAt * 10.0));
  EXPECT_NEAR(Prefs::getInt(keys::TimeScore), timeScore, 2);
  const int total = Prefs::getInt(keys::FightScore) + rank + Prefs::getInt(keys::TimeScore);
  EXPECT_EQ(Prefs::getInt(keys::TotalLevelScore), total);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), total);
}

// A brake held when the last race ended (the button never saw its release)
// must not hold my car in the next one.
class BrakeHeldIntoTheNextRace : public test::WinterRace {};

TEST_F(BrakeHeldIntoTheNextRace, MyCarStillDrivesOff) {
  BrakeTouch::down = true;
  engine->loadScene(scene::Autumn);
  ASSERT_TRUE(runUntil([&] { return engine->activeSceneIndex() == scene::Autumn; }, 1.0));
  runUntil([] { return false; }, 15.0);
  GameObject* myCar = engine->findWithTag("MyCarTag");
  ASSERT_NE(myCar, nullptr);
  EXPECT_FALSE(BrakeTouch::down);
  EXPECT_GT(glm::length(myCar->getComponent<Rigidbody>()->velocity()), 8.0f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, EveryGroundRace, ::testing::ValuesIn(kGrounds), [](const auto& p) {
  return std::string(p.param.file).substr(0, std::string(p.param.file).find('.'));
});

}  // namespace
}  // namespace bl
