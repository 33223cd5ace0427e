// Races in which cars used to be left behind: run off the road, pinned at its
// edge, or thrown over a wall. No car may stand (below 1 m/s) longer than 3 s
// or stay off the road longer than 4 s between its release and its finish,
// whoever drives it.
#include <gtest/gtest.h>

#include "car_spells.h"
#include "frontend/scene_index.h"
#include "race/race_record.h"
#include "winter_race_fixture.h"

namespace bl {
namespace {

struct StuckCase {
  const char* what;
  int scene;
  uint64_t seed;
};

// Each seed is a race that once left a car behind.
const StuckCase kStuckCases[] = {
    // The LCoupe spun off an S-bend into a field below the road at 34 s and stood there.
    {"AutumnRunOff", scene::Autumn, 13},
    // An enemy's sphere threw my car over the wall past the first award boxes;
    // it stood against the wall's far side for 17 s of its first lap.
    {"SpringThrownOverTheWall", scene::Spring, 10},
};

class StuckRace : public test::WinterRace, public ::testing::WithParamInterface<StuckCase> {
 protected:
  int groundScene() const override { return GetParam().scene; }
  uint64_t seed() const override { return GetParam().seed; }
};

TEST_P(StuckRace, EveryCarKeepsGoingToTheFinish) {
  test::CarSpells spells;
  auto atFinish = [&] {
    if (engine->activeSceneIndex() == scene::Finish) return true;
    spells.sample(*engine);
    return false;
  };
  ASSERT_TRUE(runUntil(atFinish, 260.0)) << "the race never reached the finish screen";
  EXPECT_EQ(spells.cars(), 4u);
  spells.expectWithinLimits();
  // My first lap, from the grid, is no slower than a later lap and a bit (on
  // the architecture whose races the seeds are).
  if (!test::kSeedStoriesHoldHere) return;
  const auto& races = RaceRecord::races();
  ASSERT_EQ(races.size(), 1u);
  for (const auto& car : races[0].cars)
    if (car.tag == "MyCarTag") {
      ASSERT_EQ(car.lapTimes.size(), 3u);
      const double start = races[0].startTime.value_or(0.0);
      const double first = car.lapTimes[0] - start, second = car.lapTimes[1] - car.lapTimes[0];
      EXPECT_LT(first, second * 1.3) << "first lap " << first << " s, second " << second << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Races, StuckRace, ::testing::ValuesIn(kStuckCases),
                         [](const auto& p) { return std::string(p.param.what); });

// Nobody steers my car: it drives straight on at full throttle, off the road
// at the first bend. It is set back on the road each time before long, and the
// enemies race round it.
class NoInputRace : public test::WinterRace {
 protected:
  int groundScene() const override { return scene::Spring; }
  bool autopilot() const override { return false; }
};

TEST_F(NoInputRace, NoCarStandsOrStaysOffTheRoad) {
  test::CarSpells spells;
  runUntil(
      [&] {
        spells.sample(*engine);
        return false;
      },
      90.0);
  EXPECT_EQ(spells.cars(), 4u);
  spells.expectWithinLimits();
}

}  // namespace
}  // namespace bl
