// The race clock's labels and the best lap kept in the store.
#include "platform/store/prefs.h"
#include "shared/store_keys.h"
#include "race/clock_format.h"
#include "race/load_lap_time.h"
#include "race_fixture.h"

namespace bl::test {
namespace {

class RaceClock : public RaceTest {
 protected:
  void build() {
    auto& clock = engine->createObject("Clock").addComponent<LapTimeManager>();
    minutes = &label("Min");
    seconds = &label("Sec");
    tenths = &label("Tenths");
    clock.minBox = minutes->gameObject();
    clock.secondBox = seconds->gameObject();
    clock.tenthsBox = tenths->gameObject();
  }
  Text *minutes = nullptr, *seconds = nullptr, *tenths = nullptr;
};

TEST_F(RaceClock, ShowsMinutesSecondsAndTenths) {
  build();
  frames(653, 0.1f);  // 65.3 s
  EXPECT_EQ(minutes->text(), "01:");
  EXPECT_EQ(seconds->text(), "05.");
  EXPECT_EQ(tenths->text(), "3");
}

TEST_F(RaceClock, SixtySecondsShowForOneFrame) {
  build();
  frames(1, 0.1f);
  LapTimeManager::second = 59;
  LapTimeManager::tenths = 9.5f;
  frames(1, 0.1f);  // tenths reach 10.5: carried with their overshoot (0.5), then shown
  EXPECT_EQ(tenths->text(), "0");
  EXPECT_EQ(seconds->text(), "60.");
  EXPECT_EQ(minutes->text(), "01:");
  frames(1, 0.1f);
  EXPECT_EQ(seconds->text(), "00.");
  EXPECT_EQ(tenths->text(), "1");
  EXPECT_EQ(minutes->text(), "01:");
}

// Frame lengths that do not divide a tenth: the clock keeps up with game time
// and its tenths stay one digit.
class RaceClockAtFrameRate : public RaceClock, public ::testing::WithParamInterface<float> {};

TEST_P(RaceClockAtFrameRate, KeepsUpWithGameTimeAndShowsOneTenthsDigit) {
  const float fps = GetParam();
  build();
  for (int f = 0; f < int(fps * 60.0f); ++f) {
    frames(1, 1.0f / fps);
    ASSERT_EQ(tenths->text().size(), 1u) << "frame " << f << ": " << tenths->text();
  }
  double clock = LapTimeManager::min * 60.0 + LapTimeManager::second + LapTimeManager::tenths / 10.0;
  EXPECT_NEAR(clock, 60.0, 0.01);
  EXPECT_EQ(minutes->text(), clock >= 60.0 ? "01:" : "00:");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RaceClockAtFrameRate, ::testing::Values(30.0f, 24.0f, 60.0f, 12.0f));

TEST_F(RaceClock, HaltsWhileTimeIsStopped) {
  build();
  frames(12, 0.1f);
  engine->setTimeScale(0.0f);
  frames(100, 0.1f);
  EXPECT_EQ(seconds->text(), "01.");
  EXPECT_EQ(tenths->text(), "2");
}

TEST(ClockText, Formats) {
  EXPECT_EQ(clockMinutesText(0), "00:");
  EXPECT_EQ(clockMinutesText(12), "12:");
  EXPECT_EQ(clockSecondsText(9), "09.");
  EXPECT_EQ(clockSecondsText(10), "10.");
  EXPECT_EQ(clockTenthsText(9.6f), "9");
  EXPECT_EQ(clockTenthsText(2.5f), "2");
  EXPECT_EQ(clockTenthsText(2.99999f), "3");
  EXPECT_EQ(clockTenthsText(0.0f), "0");
  EXPECT_EQ(plainFloatText(0.0f), "0");
  EXPECT_EQ(plainFloatText(4.5f), "4.5");
}

class BestLapKeeping : public RaceTest {
 protected:
  Text *min = nullptr, *sec = nullptr, *tenths = nullptr;
  GameObject* badge = nullptr;
  void showStored() {
    auto& load = engine->createObject("Load").addComponent<LoadLapTime>();
    min = &label("MinTv");
    sec = &label("SecTv");
    tenths = &label("TenthsTv");
    badge = &engine->createObject("Badge");
    load.MinTv = min->gameObject();
    load.SecTv = sec->gameObject();
    load.TenthsTv = tenths->gameObject();
    load.newBestBadge = *badge;
    frames(1);
  }
};

TEST_F(BestLapKeeping, NothingStoredShowsZeros) {
  showStored();
  EXPECT_EQ(min->text(), "0:");
  EXPECT_EQ(sec->text(), "0.");
  EXPECT_EQ(tenths->text(), "0");
  EXPECT_FALSE(badge->activeSelf());
}

// Laps timed from the start crossing; only a faster lap replaces the best.
TEST_F(BestLapKeeping, MyFastestLapIsKeptAndFlagged) {
  Prefs::setInt(keys::MinSave, 1);
  Prefs::setInt(keys::SecSave, 10);
  Prefs::setFloat(keys::TenthsSave, 0.0f);  // stored best 1:10.0
  GameObject& finish = cube("LastCube");
  GameObject& me = car("Mine", kMyCarTag);
  GameObject& enemy = car("Enemy", kEnemyCarTag);
  frames(1);
  enter(me, finish);  // start crossing, lap 1 begins
  enter(enemy, finish);
  runFor(75.0);
  driveLap(me, finish);  // 75 s: slower than the best
  driveLap(enemy, finish);
  EXPECT_FALSE(BestLap::setThisRace);
  runFor(65.37);
  driveLap(me, finish);  // 65.37 s: a new best, kept as 1:05.3
  EXPECT_TRUE(BestLap::setThisRace);
  runFor(66.0);
  driveLap(me, finish);
  showStored();
  EXPECT_EQ(min->text(), "1:");
  EXPECT_EQ(sec->text(), "5.");
  EXPECT_EQ(tenths->text(), "3");
  EXPECT_TRUE(badge->activeSelf());
}

TEST_F(BestLapKeeping, FirstLapWithoutAStartCrossingIsNotTimed) {
  GameObject& finish = cube("LastCube");
  GameObject& me = car("Mine", kMyCarTag);
  frames(1);
  runFor(1.0);
  driveLap(me, finish);  // no crossing seen before: no honest lap time
  EXPECT_FALSE(BestLap::stored().has_value());
  runFor(50.0);
  driveLap(me, finish);
  ASSERT_TRUE(BestLap::stored().has_value());
  EXPECT_EQ(BestLap::stored()->seconds, 50);
}

}  // namespace
}  // namespace bl::test
