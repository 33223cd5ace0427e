// A whole Winter race with combat, my car on autopilot, on a fixed seed: every
// car is armed, cars hit each other, enemy rockets home on their own locks and
// hit, the stored fight score is what the combat record adds up, and the race
// still ends the usual way.
#include <gtest/gtest.h>

#include "combat/combat_record.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "race/my_car_score_script.h"
#include "race/race_record.h"
#include "winter_race_fixture.h"

namespace bl {
namespace {

class CombatRace : public test::WinterRace {
 protected:
  void SetUp() override {
    CombatRecord::reset();
    WinterRace::SetUp();
  }
};

TEST_F(CombatRace, EveryCarIsArmedHitsAreScoredAndTheRaceEnds) {
  // Frames as the headless host runs them, input included: the autopilot's fire
  // button reaches the weapons, so my car fights too.
  const double end = engine->time() + 260.0;
  while (engine->activeSceneIndex() != 11 && engine->time() < end) {
    Input::beginFrame(1.0f / 60.0f);
    engine->frame(1.0f / 60.0f);
  }
  ASSERT_EQ(engine->activeSceneIndex(), 11) << "the race never reached the finish screen";
  const nlohmann::json combat = CombatRecord::toJson();
  ASSERT_EQ(combat["cars"].size(), 4u) << combat.dump();
  int hits = 0, myScore = 0, enemyRocketHits = 0;
  for (const auto& car : combat["cars"]) {
    EXPECT_GE(car["awards"].size(), 1u) << car["name"] << " was never armed";
    hits += static_cast<int>(car["hits"].size());
    // Credited to the enemy that fired it, on another car, pushed: it homed.
    if (car["name"].get<std::string>().rfind("EnemyCar", 0) == 0)
      for (const auto& h : car["hits"])
        if (h["weapon"] == "rocket" && h["car"] != car["name"] && h["push"].get<float>() > 0.0f) ++enemyRocketHits;
    if (car["name"].get<std::string>().rfind("MyCar", 0) == 0)
      for (const auto& h : car["hits"]) myScore += h["score"].get<int>();
  }
  EXPECT_GE(hits, 1);
  if (test::kSeedStoriesHoldHere) EXPECT_GE(enemyRocketHits, 1) << "no enemy rocket homed onto another car";
  EXPECT_GT(myScore, 0) << "my car scored nothing";
  EXPECT_EQ(combat["myFightScore"].get<int>(), myScore);
  EXPECT_EQ(Prefs::getInt("fightScore"), myScore) << "the stored fight score is the record's sum";

  const auto& race = RaceRecord::races().back();
  ASSERT_EQ(race.cars.size(), 4u);
  for (const auto& car : race.cars) {
    if (car.tag == "MyCarTag")
      EXPECT_EQ(car.lapTimes.size(), 3u);
    else
      EXPECT_GE(car.lapTimes.size(), 2u) << car.name;
  }
}

}  // namespace
}  // namespace bl
