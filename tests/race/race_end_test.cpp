// The end of the race: run once whichever ranking gets there, the finish screen
// 3 s later, the interstitial through the ads SDK, and the finish order.
#include <algorithm>
#include <memory>
#include <vector>

#include "cars/check_if_car_is_moving_script.h"
#include "shared/store_keys.h"
#include "platform/adsdk/interstitial_ad.h"
#include "race/car_time_passed_script.h"
#include "race/finish_standings.h"
#include "race/save_finish_numbers_script.h"
#include "race_fixture.h"

namespace bl::test {
namespace {

// Drives complete races through a live engine and checks what the end of a race leaves behind: car
// state, scene objects, stored scores and the number of finish scene builds. build() makes the
// cars and finish objects, addRanking() attaches the ranking under test, and a frame then runs
// before any lap is driven. Laps and trigger entries call the hooks directly, so no physics
// contact is needed, and runFor() carries the game past the three-second wait. The ad cases
// install their fake SDK before that first frame, because the lookup is expected there.
class FakeAd : public InterstitialAd {
 public:
  const std::string& placement() const override { return name; }
  void request() override {}
  bool isLoaded() const override { return loadedAd; }
  bool isShowing() const override { return false; }
  // Counts a show only while loaded, so shown is the number of ads presented rather than the
  // number of calls.
  void show() override {
    if (loadedAd) ++shown;
  }
  std::string name = "WinterInterstitialAdEndGame";
  bool loadedAd = true;
  int shown = 0;
};

class FakeSdk : public AdsSdk {
 public:
  explicit FakeSdk(std::shared_ptr<FakeAd> ad) : ad_(std::move(ad)) {}
  void initialize(std::function<void()> done) override { done(); }
  std::shared_ptr<BannerView> createBanner(const std::string&, AdSize, AdPosition) override { return nullptr; }
  std::shared_ptr<InterstitialAd> registerInterstitial(const std::string&, const std::string&) override {
    return nullptr;
  }
  // Counts misses as well as hits. A placement other than the ad's name gets null, so a shown ad
  // also proves that the right name was asked for.
  std::shared_ptr<InterstitialAd> interstitial(std::string_view placement) override {
    ++lookups;
    return placement == ad_->name ? ad_ : nullptr;
  }
  int lookups = 0;

 private:
  std::shared_ptr<FakeAd> ad_;
};

// A race with both rankings, three enemies, the finish object and its scoring.
class RaceEnd : public RaceTest {
 protected:
  void build() {
    me = &car("Mine", kMyCarTag);
    me->addComponent<checkIfCarIsMovingScript>();
    // Seven fillers are created first, which makes HiddenAtFinish the eighth child of my car.
    for (int i = 0; i < 7; ++i) engine->createObject("Part", me);
    GameObject& holder = engine->createObject("HiddenAtFinish", me);
    // The object checked later lies two levels below the holder. The check reads its own active
    // flag, so switching off only the holder is not enough.
    hidden = &engine->createObject("Inner", &engine->createObject("Group", &holder));
    for (int i = 0; i < 3; ++i) enemies.push_back(&car("Enemy" + std::to_string(i), kEnemyCarTag));
    finish = &cube("LastCube");
    awards = &engine->createObject("Awards");
    awards->setTag("AwardsParent");
    finishCamera = &engine->createObject("FinishCamera");
    finishCamera->setActive(false);
    clock = &engine->createObject("Clock");
    clock->addComponent<CarTimePassedScript>();
    finishObject = &engine->createObject("FinishObject");
    finishObject->addComponent<SaveFinishNumbersScript>().mycarPlace = *clock;
    // Switched off before the first frame below, so nothing is scored until the end of the race
    // activates the object.
    finishObject->setActive(false);
    rankLabel = &label("Rank");
    frames(1);
  }
  // Works for either ranking class, since both have these three members. They are filled in before
  // the next frame, which the caller has to run.
  template <class Ranking>
  Ranking& addRanking(const std::string& name) {
    GameObject& o = engine->createObject(name);
    auto& r = o.addComponent<Ranking>();
    r.ShowRankBox = rankLabel->gameObject();
    r.finishCamera = *finishCamera;
    r.finishObject = *finishObject;
    return r;
  }
  // Three laps are what the rankings require of a finisher. Each is ten checkpoints and the finish
  // cube, so this makes 33 enter() calls with no game time passing.
  void finishLaps(GameObject& c) {
    for (int lap = 0; lap < 3; ++lap) driveLap(c, *finish);
  }
  // Both rankings, and the first enemy through the finish-order trigger
  // after its last lap: the start of the cases where my car never reaches it.
  RankingNewScript& buildWithFirstEnemyThroughTheTrigger() {
    build();
    auto& distance = addRanking<CalculateRankingScript>("RankMarker");
    distance.points.emplace_back(finish);
    auto& order = addRanking<RankingNewScript>("FinishOrder");
    frames(1);
    finishLaps(*enemies[0]);
    enter(*enemies[0], order.gameObject());
    return order;
  }

  // These point into objects the engine owns and are stale once it is replaced; build() sets them
  // again.
  GameObject *me = nullptr, *hidden = nullptr, *finish = nullptr, *awards = nullptr;
  GameObject *finishCamera = nullptr, *clock = nullptr, *finishObject = nullptr;
  // build() appends to this list, so a rebuild must clear it first or indices 0 to 2 would still
  // name the old engine's cars.
  std::vector<GameObject*> enemies;
  Text* rankLabel = nullptr;
};

TEST_F(RaceEnd, BothRankingsEndTheRaceOnceAndTheFinishScreenComesThreeSecondsLater) {
  build();
  auto& distance = addRanking<CalculateRankingScript>("RankMarker");
  distance.points.emplace_back(finish);
  distance.TheMarker = distance.gameObject();
  GameObject& order = addRanking<RankingNewScript>("FinishOrder").gameObject();
  frames(1);
  // A starting balance other than zero, so that the sum at the end shows whether the level score
  // was added exactly once.
  Prefs::setInt(keys::TotalScore, 1000);

  finishLaps(*me);
  runFor(0.05);  // the distance ranking sees the third lap at its next physics step
  ASSERT_TRUE(RaceRankingBehaviour::raceEndRun());
  EXPECT_FALSE(driving(*me));
  EXPECT_FALSE(me->getComponent<checkIfCarIsMovingScript>()->enabled());
  EXPECT_FLOAT_EQ(me->getComponent<Rigidbody>()->drag(), 1.5f);
  EXPECT_FALSE(awards->activeSelf());
  EXPECT_TRUE(finishCamera->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());

  enter(*me, order);  // then it reaches the finish-order trigger: first
  // Ranks count from zero, so first place is 0.
  EXPECT_EQ(RankingNewScript::myCarRank, 0);
  EXPECT_EQ(rankLabel->text(), "1st");

  // This makes 2.85 s since the last lap, just short of the wait; the next 0.3 s brings it to 3.15
  // s.
  runFor(2.8);
  EXPECT_FALSE(finishObject->activeSelf());
  EXPECT_EQ(finishScreenBuilds, 0);
  runFor(0.3);
  EXPECT_EQ(finishScreenBuilds, 1);
  EXPECT_EQ(engine->activeSceneIndex(), 11);
  // Long enough for a second end, had the trigger entry started one, to build its own finish
  // screen.
  runFor(4);
  EXPECT_EQ(finishScreenBuilds, 1) << "one end of the race, one finish screen";
  EXPECT_EQ(Prefs::getInt(keys::RankScore), 1500);
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 1000 + Prefs::getInt(keys::TotalLevelScore))
      << "the race is scored once";
}

// One moment of a race's end: a car's last lap counted on the finish cube, or
// that car entering the finish-order trigger just past it.
struct Pass {
  int who;  // enemy index, or -1 for my car
  bool atTrigger;
};
constexpr Pass line(int who) { return {who, false}; }
constexpr Pass trigger(int who) { return {who, true}; }

struct OrderCase {
  const char* name;
  std::vector<Pass> passes;
  const char* text;
  int rank;
  int rankScore;
};

// The place is the order in which the cars crossed the line, whoever reaches
// the trigger first; and the finish screen's table, headline and rank score
// all say the same place.
TEST_F(RaceEnd, FinishOrderPlacesMyCarByTheOrderTheCarsCrossedTheLine) {
  const std::vector<OrderCase> cases = {
      {"two enemies first", {line(0), trigger(0), line(1), trigger(1), line(-1), trigger(-1)}, "3rd", 2, 800},
      {"my car first", {line(-1), trigger(-1), line(0), trigger(0), line(1), line(2)}, "1st", 0, 1500},
      {"an enemy rolling through twice counts once",
       {line(0), trigger(0), trigger(0), line(1), trigger(1), trigger(1), trigger(0), line(-1), trigger(-1)},
       "3rd", 2, 800},
      {"all three before me",
       {line(2), trigger(2), line(0), trigger(0), line(1), trigger(1), trigger(2), line(-1), trigger(-1)},
       "4th", 3, 300},
      {"enemies that stopped between the line and the trigger finished first",
       {line(0), line(1), line(-1), trigger(-1)}, "3rd", 2, 800},
      {"an enemy overtaken between the line and the trigger keeps its place",
       {line(0), line(-1), trigger(-1), trigger(0)}, "2nd", 1, 1200},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    engine = std::make_unique<Engine>();
    RaceRecord::reset();
    enemies.clear();
    build();
    auto& order = addRanking<RankingNewScript>("FinishOrder");
    frames(1);
    for (GameObject* car : std::vector<GameObject*>{me, enemies[0], enemies[1], enemies[2]})
      for (int lap = 0; lap < 2; ++lap) driveLap(*car, *finish);
    for (const Pass& p : c.passes) {
      GameObject& car = p.who < 0 ? *me : *enemies[static_cast<size_t>(p.who)];
      if (p.atTrigger)
        enter(car, order.gameObject());
      else
        driveLap(car, *finish);
    }
    EXPECT_EQ(rankLabel->text(), c.text);
    EXPECT_EQ(RankingNewScript::myCarRank, c.rank);
    ASSERT_FALSE(RaceRecord::races().empty());
    const RaceRecord& race = RaceRecord::races().back();
    EXPECT_EQ(race.myCarPlace, c.rank);
    std::vector<Standing> table = standingsOf(race, kRaceLaps);
    auto mine = std::find_if(table.begin(), table.end(), [](const Standing& s) { return s.mine; });
    EXPECT_EQ(mine - table.begin(), c.rank) << "the finish screen's table puts my car where its headline does";
    runFor(3.2);
    EXPECT_EQ(Prefs::getInt(keys::RankScore), c.rankScore);
  }
}

TEST_F(RaceEnd, LapsBeforeTheLastOnlyRefreshTheLapLabel) {
  build();
  auto& order = addRanking<RankingNewScript>("FinishOrder");
  Text& laps = label("Laps");
  order.LapNumberBox = laps.gameObject();
  frames(1);
  driveLap(*me, *finish);
  // No frame runs between this entry and the check, so the label has to change within the calls
  // themselves.
  enter(*me, order.gameObject());
  EXPECT_EQ(laps.text(), "1");
  driveLap(*me, *finish);
  enter(*me, order.gameObject());
  EXPECT_EQ(laps.text(), "2");
  driveLap(*enemies[0], *finish);
  driveLap(*enemies[0], *finish);
  enter(*enemies[0], order.gameObject());
  EXPECT_TRUE(order.carEndGame().empty()) << "nobody with fewer than three laps is recorded";
  EXPECT_FALSE(order.finishGame);
}

TEST_F(RaceEnd, InterstitialShownWhenLoadedAndNeverWaitedFor) {
  auto ad = std::make_shared<FakeAd>();
  auto sdk = std::make_unique<FakeSdk>(ad);
  // Kept because install() takes over the pointer, and the lookup count is read afterwards.
  FakeSdk* sdkSeen = sdk.get();
  AdsSdk::install(std::move(sdk));
  build();
  addRanking<RankingNewScript>("FinishOrder");
  frames(1);
  EXPECT_EQ(sdkSeen->lookups, 1);
  finishLaps(*me);
  enter(*me, *engine->find("FinishOrder"));
  runFor(3.1);
  EXPECT_EQ(ad->shown, 1);
  // The ad's closed event has not been raised yet, so the finish screen cannot have waited for it.
  EXPECT_EQ(finishScreenBuilds, 1);
  ad->closed.invoke();  // the old scene's listeners must not reach freed behaviours
  frames(3);
  EXPECT_EQ(finishScreenBuilds, 1);
}

TEST_F(RaceEnd, AdsSwitchedOffMeansNoLookupAndStraightOn) {
  auto ad = std::make_shared<FakeAd>();
  auto sdk = std::make_unique<FakeSdk>(ad);
  FakeSdk* sdkSeen = sdk.get();
  AdsSdk::install(std::move(sdk));
  // Set before the first frame, where the lookup would happen. SetUp() turns the flag on again for
  // the next test.
  GetAdminFlagServerScript::FlagToShowAd = false;
  build();
  addRanking<RankingNewScript>("FinishOrder");
  frames(1);
  finishLaps(*me);
  enter(*me, *engine->find("FinishOrder"));
  runFor(3.1);
  EXPECT_EQ(sdkSeen->lookups, 0);
  // The fake ad is loaded, so only the flag can account for it not being shown.
  EXPECT_EQ(ad->shown, 0);
  EXPECT_EQ(finishScreenBuilds, 1);
}

TEST_F(RaceEnd, MyCarStoppingShortOfTheFinishOrderTriggerIsStillPlaced) {
  buildWithFirstEnemyThroughTheTrigger();
  RankingNewScript::myCarRank = 3;  // left over from an earlier race
  finishLaps(*me);                  // ...and my car never reaches the trigger
  runFor(3.2);
  // One enemy went through before my last lap, so the stale 3 must give way to 1, worth 1200
  // instead of 300.
  EXPECT_EQ(RankingNewScript::myCarRank, 1);
  EXPECT_EQ(Prefs::getInt(keys::RankScore), 1200);
}

// Without the finish-order trigger's say, only the enemies through before my
// last lap count: one that finishes in the three seconds after it does not.
TEST_F(RaceEnd, MyCarShortOfTheTriggerIsNotPlacedBehindCarsThatFinishedAfterIt) {
  auto& order = buildWithFirstEnemyThroughTheTrigger();
  runFor(0.5);
  finishLaps(*me);  // my car never reaches the trigger
  runFor(1.0);
  finishLaps(*enemies[1]);
  // This enemy is a valid finisher with three laps, but comes 1 s after my last lap. Counting it
  // would give rank 2 and 800 points.
  enter(*enemies[1], order.gameObject());
  runFor(2.2);
  EXPECT_EQ(RankingNewScript::myCarRank, 1);
  EXPECT_EQ(Prefs::getInt(keys::RankScore), 1200);
}

}  // namespace
}  // namespace bl::test
