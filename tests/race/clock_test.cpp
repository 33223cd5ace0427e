// The race clock's labels and the best lap kept in the store.
#include "platform/store/prefs.h"
#include "shared/store_keys.h"
#include <cmath>

#include "race/race_time_text.h"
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

// The clock reads as every race time does: to the nearest tenth, so a minute
// carries at once and the tenths never show 10.
TEST_F(RaceClock, AMinuteCarriesAtOnce) {
  build();
  frames(1, 0.1f);
  LapTimeManager::RawTime = 59.9;
  frames(1, 0.04f);  // 59.94 s
  EXPECT_EQ(minutes->text(), "00:");
  EXPECT_EQ(seconds->text(), "59.");
  EXPECT_EQ(tenths->text(), "9");
  frames(1, 0.02f);  // 59.96 s reads 1:00.0
  EXPECT_EQ(minutes->text(), "01:");
  EXPECT_EQ(seconds->text(), "00.");
  EXPECT_EQ(tenths->text(), "0");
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

// One rounding for every race time: to the nearest tenth, halves up.
TEST(RaceTimeText, EveryTimeRoundsToTheNearestTenth) {
  const struct {
    std::optional<double> seconds;
    const char* text;
  } cases[] = {{46.15, "0:46.2"},  {46.149, "0:46.1"}, {46.1, "0:46.1"},     {59.96, "1:00.0"},
               {90.8, "1:30.8"},   {65.34, "1:05.3"},  {0.04, "0:00.0"},     {0.0, "0:00.0"},
               {3599.95, "60:00.0"}, {-1.0, "-"},      {std::nullopt, "-"}, {std::nan(""), "-"}};
  for (const auto& c : cases) EXPECT_EQ(formatRaceTime(c.seconds), c.text) << c.seconds.value_or(-99);
  // The three labels of the best-lap line are the same text in pieces.
  const RaceTimeParts t = splitRaceTime(65.34);
  EXPECT_EQ(minutesPieceText(t) + secondsPieceText(t) + tenthsPieceText(t), formatRaceTime(65.34));
  EXPECT_EQ(formatRaceTenths(462), "0:46.2");
  EXPECT_EQ(clockMinutesText(0), "00:");
  EXPECT_EQ(clockMinutesText(12), "12:");
  EXPECT_EQ(clockSecondsText(9), "09.");
}

class BestLapKeeping : public RaceTest {
 protected:
  void TearDown() override {
    sceneTable().setBuilder(scene::Summer, {});
    RaceTest::TearDown();
  }
  /// The race runs in the Summer scene, so my lap counter knows its ground.
  void raceOnSummer() {
    sceneTable().setBuilder(scene::Summer, [](Engine&) {});
    engine->loadSceneNow(scene::Summer);
  }
  void showStored() {
    auto& load = engine->createObject("Load").addComponent<LoadLapTime>();
    caption = &label("BestLapCaption");
    min = &label("MinTv");
    sec = &label("SecTv");
    tenths = &label("TenthsTv");
    badge = &engine->createObject("Badge");
    load.caption = caption->gameObject();
    load.MinTv = min->gameObject();
    load.SecTv = sec->gameObject();
    load.TenthsTv = tenths->gameObject();
    load.newBestBadge = *badge;
    frames(1);
  }
  std::string shown() const { return min->text() + sec->text() + tenths->text(); }
  Text *caption = nullptr, *min = nullptr, *sec = nullptr, *tenths = nullptr;
  GameObject* badge = nullptr;
};

TEST_F(BestLapKeeping, NothingStoredShowsADash) {
  showStored();
  EXPECT_EQ(caption->text(), "Best lap");
  EXPECT_EQ(shown(), "-");
  EXPECT_FALSE(badge->activeSelf());
}

// Laps timed from the start crossing; only a faster lap replaces this ground's
// record, and the line shows that ground's record, not another's.
TEST_F(BestLapKeeping, MyFastestLapIsThisGroundsRecordAndFlagged) {
  Prefs::setInt(keys::BestLapTenthsSummer, 700);  // Summer's record 1:10.0
  Prefs::setInt(keys::BestLapTenthsSpring, 422);  // a faster one on Spring
  Prefs::setInt(keys::MinSave, 0);
  Prefs::setInt(keys::SecSave, 42);
  Prefs::setFloat(keys::TenthsSave, 2.0f);
  raceOnSummer();
  GameObject& finish = cube("LastCube");
  GameObject& me = car("Mine", kMyCarTag);
  GameObject& enemy = car("Enemy", kEnemyCarTag);
  frames(1);
  EXPECT_EQ(BestLap::groundThisRace, 4);
  enter(me, finish);  // start crossing, lap 1 begins
  enter(enemy, finish);
  runFor(75.0);
  driveLap(me, finish);  // 75 s: slower than the record
  driveLap(enemy, finish);
  EXPECT_FALSE(BestLap::setThisRace);
  runFor(65.36);
  driveLap(me, finish);  // 65.36 s: Summer's new record, 1:05.4 as every time reads
  EXPECT_TRUE(BestLap::setThisRace);
  runFor(66.0);
  driveLap(me, finish);
  showStored();
  EXPECT_EQ(caption->text(), "Summer record");
  EXPECT_EQ(shown(), "1:05.4");
  EXPECT_EQ(Prefs::getInt(keys::BestLapTenthsSummer), 654);
  EXPECT_TRUE(badge->activeSelf());
  // The best of all grounds stays Spring's.
  EXPECT_EQ(BestLap::overallTenths(), 422);
  EXPECT_EQ(Prefs::getInt(keys::BestLapTenthsSpring), 422);
}

// The records count what the player reads: a lap that shows the same tenth
// does not beat it; the best of all grounds follows the fastest ground.
TEST_F(BestLapKeeping, ARecordFallsOnlyToALapThatReadsFaster) {
  const struct {
    int ground;
    double lap;
    bool groundRecord;
    long groundTenths, overall;
  } laps[] = {
      {1, 46.15, true, 462, 462},   // first lap on Winter: both records
      {1, 46.16, false, 462, 462},  // reads 0:46.2 too
      {1, 46.14, true, 461, 461},
      {3, 50.0, true, 500, 461},  // Spring's first, slower than Winter's
      {3, 44.0, true, 440, 440},
      {0, 30.0, false, 440, 300},  // no ground known: only the best of all grounds
  };
  for (const auto& l : laps) {
    SCOPED_TRACE(l.lap);
    BestLap::startRace(l.ground);
    EXPECT_EQ(BestLap::offer(l.lap), l.groundRecord);
    if (l.ground != 0) {
      EXPECT_EQ(BestLap::groundRecordTenths(l.ground), l.groundTenths);
      EXPECT_EQ(BestLap::setThisRace, l.groundRecord);
    }
    EXPECT_EQ(BestLap::overallTenths(), l.overall);
  }
  EXPECT_EQ(Prefs::getInt(keys::MinSave), 0);
  EXPECT_EQ(Prefs::getInt(keys::SecSave), 30);
  EXPECT_EQ(Prefs::getFloat(keys::TenthsSave), 0.0f);
  EXPECT_FALSE(BestLap::groundRecordTenths(2).has_value());
}

TEST_F(BestLapKeeping, FirstLapWithoutAStartCrossingIsNotTimed) {
  raceOnSummer();
  GameObject& finish = cube("LastCube");
  GameObject& me = car("Mine", kMyCarTag);
  frames(1);
  runFor(1.0);
  driveLap(me, finish);  // no crossing seen before: no honest lap time
  EXPECT_FALSE(BestLap::groundRecordTenths(4).has_value());
  runFor(50.0);
  driveLap(me, finish);
  EXPECT_EQ(BestLap::groundRecordTenths(4), 500);
}

}  // namespace
}  // namespace bl::test
