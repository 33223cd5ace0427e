// The tournament's reckoning (points, standings, prize) and what a race of it
// keeps in the store: its places, and after the fourth the prize, in the same
// transaction as its result.
#include <array>
#include <vector>

#include "cars/enemy_cars_bodies_script.h"
#include "platform/store/prefs.h"
#include "race/car_time_passed_script.h"
#include "race/save_finish_numbers_script.h"
#include "race/tournament_record.h"
#include "race/tournament_rules.h"
#include "race_fixture.h"
#include "shared/store_keys.h"

namespace bl::test {
namespace {

TEST(TournamentRules, PointsAndPrizesByPlace) {
  const int points[] = {10, 6, 3, 1, 0, 0};
  const int prizes[] = {5000, 2500, 1000, 0, 0, 0};
  const int places[] = {0, 1, 2, 3, 4, -1};
  for (size_t i = 0; i < std::size(places); ++i) {
    EXPECT_EQ(tournamentPoints(places[i]), points[i]) << places[i];
    EXPECT_EQ(tournamentPrize(places[i]), prizes[i]) << places[i];
  }
}

TEST(TournamentRules, StoredPlacesReadBackOrNotAtAll) {
  EXPECT_EQ(packPlaces({1, 0, 3, 2}), 2143);
  EXPECT_EQ(unpackPlaces(2143), (RacePlaces{1, 0, 3, 2}));
  EXPECT_EQ(unpackPlaces(1234), (RacePlaces{0, 1, 2, 3}));
  // Not raced, a place twice, a fifth place, a digit too many or too few, negative.
  for (int bad : {0, 1123, 5123, 1204, 12345, 123, -1234, 4444})
    EXPECT_FALSE(unpackPlaces(bad).has_value()) << bad;
}

struct StandingsCase {
  const char* name;
  TournamentRaces races;
  std::vector<int> order;   ///< drivers, best first
  std::vector<int> points;  ///< in that order
};

TEST(TournamentRules, StandingsByPointsThenWinsThenTheLastRace) {
  const std::vector<StandingsCase> cases = {
      {"I win every race",
       {RacePlaces{0, 1, 2, 3}, RacePlaces{0, 2, 1, 3}, RacePlaces{0, 3, 2, 1}, RacePlaces{0, 1, 3, 2}},
       {0, 1, 2, 3},
       {40, 16, 13, 11}},
      // Every driver 20 points and one win: the last race decides.
      {"all level",
       {RacePlaces{0, 1, 2, 3}, RacePlaces{3, 0, 1, 2}, RacePlaces{2, 3, 0, 1}, RacePlaces{1, 2, 3, 0}},
       {3, 0, 1, 2},
       {20, 20, 20, 20}},
      // Rival 1 and I both 12: I won a race, rival 1 none.
      {"level on points, a win ahead",
       {RacePlaces{3, 1, 2, 0}, RacePlaces{3, 2, 0, 1}, RacePlaces{0, 2, 1, 3}, std::nullopt},
       {2, 3, 0, 1},
       {19, 17, 12, 12}},
      {"a race not run counts nothing",
       {std::nullopt, std::nullopt, std::nullopt, RacePlaces{2, 0, 1, 3}},
       {1, 2, 0, 3},
       {10, 6, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto table = tournamentStandings(c.races);
    ASSERT_EQ(table.size(), 4u);
    std::vector<int> order, points;
    for (const auto& s : table) {
      order.push_back(s.driver);
      points.push_back(s.points);
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(points, c.points);
  }
}

// A race scene in miniature: my car, three rivals in their start places, the
// record of their laps and the clock, then the scoring at the finish.
class TournamentRace : public RaceTest {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    Prefs::setInt(keys::TotalScore, 1000);
    me = &car("MyCar_Buggy", kMyCarTag);
    const char* rivals[] = {"EnemyCar_Pickup", "EnemyCar_LCoupe", "EnemyCar_Minibus"};
    for (int i = 0; i < 3; ++i) {
      GameObject& place = engine->createObject("Enemy" + std::to_string(i + 1) + "CarsPlaceObject");
      place.addComponent<EnemyCarsBodiesScript>().setEnabled(false);
      GameObject& rival = engine->createObject(rivals[i], &place);
      rival.setTag(std::string(kEnemyCarTag));
      this->rivals[i] = &rival;
    }
    clock = &engine->createObject("Clock");
    clock->addComponent<CarTimePassedScript>();
    frames(1);
    clock->getComponent<CarTimePassedScript>()->timePassed = 120.0f;
    RaceRecord::recordStart(0.0);
  }
  /// The cars complete their laps in this order (each three, the last one's
  /// third lap left undone), and my place index is `myPlace`.
  void finishInOrder(const std::vector<GameObject*>& order, int myPlace) {
    for (int lap = 1; lap <= 3; ++lap)
      for (size_t i = 0; i < order.size(); ++i)
        if (lap < 3 || i + 1 < order.size()) RaceRecord::recordLap(*order[i], lap * 40.0 + i, lap == 3);
    RankingNewScript::myCarRank = myPlace;
    MyCarScoreScript::levelScore = 0;
  }
  void score() {
    auto& save = engine->createObject("Finish").addComponent<SaveFinishNumbersScript>();
    save.mycarPlace = *clock;
    frames(1);
  }
  GameObject* me = nullptr;
  std::array<GameObject*, 3> rivals{};
  GameObject* clock = nullptr;
};

TEST_F(TournamentRace, TheLastRaceStoresItsPlacesAndPaysThePrizeWithItsResult) {
  Prefs::setInt(keys::GameMode, 0);
  Prefs::setInt(keys::GroundNameIndex, 4);
  Prefs::setInt(keys::TournamentPlacesWinter, packPlaces({0, 1, 2, 3}));
  Prefs::setInt(keys::TournamentPlacesAutumn, packPlaces({0, 2, 1, 3}));
  Prefs::setInt(keys::TournamentPlacesSpring, packPlaces({1, 0, 3, 2}));
  // Rival 2 first, me second, rival 3 third; rival 1 still on its last lap.
  finishInOrder({rivals[1], me, rivals[2], rivals[0]}, 1);
  score();
  EXPECT_EQ(Prefs::getInt(keys::TournamentPlacesSummer), packPlaces({1, 3, 0, 2}));
  // Me 10 + 10 + 6 + 6 = 32: first overall.
  EXPECT_EQ(Prefs::getInt(keys::TournamentPrize), 5000);
  const int level = Prefs::getInt(keys::TotalLevelScore);
  EXPECT_EQ(level, 1200 + timeScore(120.0));
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 1000 + level + 5000);
}

TEST_F(TournamentRace, TheFirstRaceForgetsAnEarlierTournament) {
  Prefs::setInt(keys::GameMode, 0);
  Prefs::setInt(keys::GroundNameIndex, 1);
  Prefs::setInt(keys::TournamentPlacesAutumn, 1234);
  Prefs::setInt(keys::TournamentPlacesSummer, 4321);
  finishInOrder({me, rivals[2], rivals[0], rivals[1]}, 0);
  score();
  EXPECT_EQ(Prefs::getInt(keys::TournamentPlacesWinter), packPlaces({0, 2, 3, 1}));
  for (const char* later :
       {keys::TournamentPlacesAutumn, keys::TournamentPlacesSpring, keys::TournamentPlacesSummer})
    EXPECT_EQ(Prefs::getInt(later), 0) << later;
  EXPECT_EQ(Prefs::getInt(keys::TotalScore), 1000 + Prefs::getInt(keys::TotalLevelScore));
}

TEST_F(TournamentRace, ASingleRaceKeepsNoPlaces) {
  Prefs::setInt(keys::GameMode, 1);
  Prefs::setInt(keys::GroundNameIndex, 4);
  finishInOrder({me, rivals[0], rivals[1], rivals[2]}, 0);
  score();
  for (const char* k : keys::TournamentPlacesByGround) EXPECT_EQ(Prefs::getInt(k), 0) << k;
  EXPECT_EQ(Prefs::getInt(keys::TournamentPrize), 0);
}

}  // namespace
}  // namespace bl::test
