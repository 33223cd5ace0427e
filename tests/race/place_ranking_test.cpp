// The place shown to the player: from lap counts and distances to the rank
// marker, through the pure rule and through the marker behaviour.
#include <glm/glm.hpp>
#include <vector>

#include "race/place_ranking.h"
#include "race_fixture.h"

namespace bl::test {
namespace {

// Checks the player's place twice: as a pure function over four optional standings, and as shown
// by the marker script in a scene with cars at fixed distances. In both, slot 0 is my car and the
// others are enemies, and the place is the number of cars ahead, counted from zero. The scene
// cases set laps and positions by hand and then let simulated time run, because the label appears
// only after a delay. The last case calls the marker's trigger handler directly to follow its
// index along the points. The text functions turn a zero-based place into an ordinal.
struct PlaceCase {
  const char* name;
  RaceStandings standings;
  int place;
};

// Returns an optional so that a row can mix present cars with std::nullopt for missing ones.
std::optional<CarStanding> S(int laps, float distance) { return CarStanding{laps, distance}; }

TEST(PlaceRule, Table) {
  // A car is ahead with more laps, or with equal laps and a strictly smaller distance. In the
  // first row my 20 is beaten by 10 alone, which gives 1; in the second, 10 against 10 is not
  // ahead, which gives 0. With no car of mine there is nothing to place, and the result is -1.
  const std::vector<PlaceCase> cases = {
      {"all in one lap, my car second nearest", {S(1, 20), S(1, 10), S(1, 30), S(1, 40)}, 1},
      {"a tie counts in my favour", {S(1, 10), S(1, 10), S(1, 30), S(1, 40)}, 0},
      {"a car a lap behind is behind, however near", {S(2, 50), S(1, 1), S(1, 2), S(2, 60)}, 0},
      {"a car a lap ahead is ahead, however far", {S(1, 5), S(2, 90), S(1, 30), S(1, 40)}, 1},
      {"missing enemies take no part", {S(1, 50), std::nullopt, S(1, 10), std::nullopt}, 1},
      {"last of four", {S(0, 99), S(0, 1), S(0, 2), S(0, 3)}, 3},
      {"no car of mine", {std::nullopt, S(1, 1), S(1, 1), S(1, 1)}, -1},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(placeOfMyCar(c.standings), c.place);
  }
}

TEST(PlaceRule, RankTexts) {
  EXPECT_EQ(rankText(0), "1st");
  EXPECT_EQ(rankText(1), "2nd");
  EXPECT_EQ(rankText(2), "3rd");
  EXPECT_EQ(rankText(3), "4th");
  // rankText covers four places and gives no text outside them, while placeName below goes on past
  // the fourth.
  EXPECT_EQ(rankText(4), std::nullopt);
  EXPECT_EQ(rankText(-1), std::nullopt);
}

TEST(PlaceRule, OrdinalsPastTheFourth) {
  // The index is one less than the number shown. The rows cover the teens, where the last digit
  // does not decide the ending: 10 gives 11th and 110 gives 111th, yet 20 gives 21st and 100 gives
  // 101st.
  const struct {
    int index;
    const char* text;
  } cases[] = {{4, "5th"}, {10, "11th"}, {11, "12th"}, {12, "13th"}, {20, "21st"}, {21, "22nd"}, {22, "23rd"},
               {110, "111th"}, {100, "101st"}};
  for (const auto& c : cases) EXPECT_EQ(placeName(c.index), c.text) << c.index;
}

// The marker behaviour, with cars standing at fixed distances.
class DistanceRanking : public RaceTest {
 protected:
  struct Placed {
    const char* name;
    std::string_view tag;
    int laps;
    float distance;  // metres ahead of the marker along +Z
  };

  // Creates the cars first and the ranking last, so the ranking's two-second wait starts when the
  // test next runs time, not during the frame spent here. Point0 stays at the origin, which makes
  // a car's z its distance. Tests add further points after this returns.
  void place(const std::vector<Placed>& cars) {
    for (const Placed& p : cars) car(p.name, p.tag);
    frames(1);  // the lap counters start (at 0) before the laps are set
    for (const Placed& p : cars) {
      GameObject& c = *engine->find(p.name);
      c.getComponent<AddNumCarGoScript>()->numLap = p.laps;
      c.transform().setPosition({0, 0, p.distance});
    }
    GameObject& point = engine->createObject("Point0");
    marker = &engine->createObject("RankMarker");
    ranking = &marker->addComponent<CalculateRankingScript>();
    ranking->TheMarker = *marker;
    ranking->points.emplace_back(&point);
    rankLabel = &label("Rank");
    lapLabel = &label("Laps");
    ranking->ShowRankBox = rankLabel->gameObject();
    ranking->LapNumberBox = lapLabel->gameObject();
  }

  // These point into objects held by the engine and are null until place() has run.
  GameObject* marker = nullptr;
  CalculateRankingScript* ranking = nullptr;
  Text* rankLabel = nullptr;
  Text* lapLabel = nullptr;
};

TEST_F(DistanceRanking, FirstPlaceShowsTwoSecondsAfterTheStart) {
  place({{"Mine", kMyCarTag, 1, 20},
         {"E1", kEnemyCarTag, 1, 10},
         {"E2", kEnemyCarTag, 1, 30},
         {"E3", kEnemyCarTag, 1, 40}});
  // 1.9 s is just short of the two-second wait, and the 0.2 s that follow take it to 2.1 s. Of the
  // enemies only E1, at 10, is nearer than my 20, hence 2nd.
  runFor(1.9);
  EXPECT_EQ(rankLabel->text(), "");
  runFor(0.2);
  EXPECT_EQ(rankLabel->text(), "2nd");
  EXPECT_EQ(lapLabel->text(), "1");
  EXPECT_EQ(CalculateRankingScript::myCarRank, 1);
}

// A car that fell a lap behind keeps no stale distance that could put it ahead.
TEST_F(DistanceRanking, CarFallingALapBehindStopsCountingAhead) {
  place({{"Mine", kMyCarTag, 1, 20},
         {"E1", kEnemyCarTag, 1, 5},
         {"E2", kEnemyCarTag, 1, 30},
         {"E3", kEnemyCarTag, 1, 40}});
  runFor(2.5);
  ASSERT_EQ(rankLabel->text(), "2nd");
  // Now the leaders are a lap on; E1 is still in lap 1, right at the marker.
  for (const char* n : {"Mine", "E2", "E3"}) engine->find(n)->getComponent<AddNumCarGoScript>()->numLap = 2;
  engine->find("E1")->transform().setPosition({0, 0, 1});
  runFor(2.5);
  EXPECT_EQ(rankLabel->text(), "1st");
}

TEST_F(DistanceRanking, MissingEnemiesAreNeverMeasured) {
  place({{"Mine", kMyCarTag, 0, 20}, {"E1", kEnemyCarTag, 0, 25}});
  runFor(2.5);
  EXPECT_EQ(rankLabel->text(), "1st");
  // Slots 0 and 1 hold my car and E1; the two enemies that do not exist stay empty instead of
  // taking part with a distance of zero.
  EXPECT_FALSE(ranking->standings()[2].has_value());
  EXPECT_FALSE(ranking->standings()[3].has_value());
}

TEST_F(DistanceRanking, MarkerAdvancesForLeadersOnlyAndRestsHalfASecond) {
  place({{"Mine", kMyCarTag, 1, 20}, {"E1", kEnemyCarTag, 2, 10}});
  std::vector<GameObject*> points;
  // Adds points at 50 and 100 m to the one at the origin, so valid indices run from 0 to 2.
  for (int i = 1; i < 3; ++i) {
    GameObject& p = engine->createObject("Point" + std::to_string(i));
    p.transform().setPosition({0, 0, 50.0f * i});
    ranking->points.emplace_back(&p);
  }
  frames(1);
  GameObject* me = engine->find("Mine");
  GameObject* leader = engine->find("E1");
  GameObject& stranger = engine->createObject("Stranger");
  ranking->onTriggerEnter({&stranger, nullptr, nullptr});
  EXPECT_EQ(CalculateRankingScript::MarkTracker, 0) << "untagged objects are ignored";
  ranking->onTriggerEnter({me, nullptr, me});
  EXPECT_EQ(CalculateRankingScript::MarkTracker, 0) << "a car behind in laps does not move it";
  ranking->onTriggerEnter({leader, nullptr, leader});
  EXPECT_EQ(CalculateRankingScript::MarkTracker, 1);
  ranking->onTriggerEnter({leader, nullptr, leader});
  EXPECT_EQ(CalculateRankingScript::MarkTracker, 1) << "resting for 0.5 s";
  runFor(0.6);
  EXPECT_NEAR(marker->transform().position().z, 50.0f, 1e-3);
  ranking->onTriggerEnter({leader, nullptr, leader});
  // Falls within the rest begun by the call above and is ignored, so the pair moves the index from
  // 1 to 2 and not straight round to 0.
  ranking->onTriggerEnter({leader, nullptr, leader});
  runFor(0.6);
  ranking->onTriggerEnter({leader, nullptr, leader});
  EXPECT_EQ(CalculateRankingScript::MarkTracker, 0) << "after the last point comes the first";
}

}  // namespace
}  // namespace bl::test
