/*
 * Ranks the four cars by laps and by distance to a marker that moves from point to point. While
 * the race is on, each physics step puts the marker at points[MarkTracker] and starts a setRanks()
 * run, which measures, waits and then shows my place. A leading car's entry advances MarkTracker
 * through calculateRank(), and the marker itself moves on a later step. When my car reaches
 * numberOfLaps, the race end runs and no new ranking runs start.
 */
#include "race/calculate_ranking_script.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "race/label_text.h"
#include "race/lap_rules.h"
#include "race/ranking_new_script.h"

namespace bl {

// These fields are static and outlive the behaviour, so without this a new race would begin at the
// old marker point.
void CalculateRankingScript::resetForNewRace() {
  MarkTracker = 0;
  myCarRank = 0;
}

void CalculateRankingScript::start() {
  resetForNewRace();
  findCarsAndAd();
  standings_ = {};
  if (points.empty()) logWarning("rank marker '", gameObject().name(), "' has no points");
}

void CalculateRankingScript::fixedUpdate() {
  myCarLap = lapsOf(mycar);
  showText(LapNumberBox, std::to_string(myCarLap));
  // Setting finishGame below keeps later steps from running the race end again.
  if (myCarLap == numberOfLaps && !finishGame) {
    isPlaying = false;
    finishGame = true;
    RaceFinishRun();
  } else if (isPlaying) {
    GameObject* marker = TheMarker.get();
    // An index outside the list, or an unset point, leaves the marker where it is.
    if (marker && MarkTracker >= 0 && MarkTracker < static_cast<int>(points.size()))
      if (GameObject* point = points[MarkTracker].get())
        marker->transform().setPositionAndRotation(point->transform().position(),
                                                   point->transform().rotation());
    startSequence(setRanks());
  }
}

void CalculateRankingScript::readLaps() {
  myCarLap = lapsOf(mycar);
  Car1Lap = lapsOf(car1);
  Car2Lap = lapsOf(car2);
  Car3Lap = lapsOf(car3);
  biggestLapNum = std::max({myCarLap, Car1Lap, Car2Lap, Car3Lap});
}

void CalculateRankingScript::measureDistances() {
  const Ref<GameObject>* cars[] = {&mycar, &car1, &car2, &car3};
  const int laps[] = {myCarLap, Car1Lap, Car2Lap, Car3Lap};
  GameObject* marker = TheMarker.get();
  for (size_t i = 0; i < 4; ++i) {
    GameObject* car = cars[i]->get();
    if (!car) {
      standings_[i].reset();  // not in the race (or gone): takes no part
      continue;
    }
    // Every car's distance is refreshed, whatever its lap, so no stale value can
    // put a car that is a lap behind ahead of my car.
    if (marker) distancesArray[i] = glm::distance(marker->transform().position(), car->transform().position());
    standings_[i] = CarStanding{laps[i], distancesArray[i]};
  }
  distMyCar = distancesArray[0];
}

Sequence CalculateRankingScript::setRanks() {
  readLaps();
  measureDistances();
  co_await waitSeconds(2.0f);
  // Runs overlap, since one starts each step, and they share standings_. This therefore ranks by
  // the newest measurements, not by those this run took before its wait.
  myCarIndex = placeOfMyCar(standings_);
  // Once the finish order has settled my place, it is the one the player keeps.
  if (!RankingNewScript::placeDecidedThisRace()) {
    showRankOfMyCar(myCarIndex);
    // An index of -1 means no place was found, so the last valid place is kept.
    if (myCarIndex != -1) myCarRank = myCarIndex;
  }
  co_await waitSeconds(1.0f);
}

void CalculateRankingScript::onTriggerEnter(const TriggerContact& contact) {
  // The leader test below needs current counts, including biggestLapNum.
  readLaps();
  GameObject* other = contact.other;
  if (!other || other->destroyPending()) return;
  bool advances = false;
  if (other->compareTag(kMyCarTag)) {
    advances = myCarLap >= biggestLapNum;
  } else if (other->compareTag(kEnemyCarTag)) {
    const std::pair<const Ref<GameObject>*, int> enemies[] = {
        {&car1, Car1Lap}, {&car2, Car2Lap}, {&car3, Car3Lap}};
    // Enemies are matched by name and must share the highest lap count: with laps 1, 2, 2, 1 only
    // car1 and car2 can move the marker.
    for (auto [car, laps] : enemies)
      if (GameObject* c = car->get(); c && c->name() == other->name() && laps >= biggestLapNum) advances = true;
  }
  if (!advances || Time::time() < restUntil_) return;
  startSequence(calculateRank());
}

Sequence CalculateRankingScript::calculateRank() {
  Ref<BoxCollider> box(gameObject().getComponent<BoxCollider>());
  if (auto* b = box.get()) b->setEnabled(false);
  // Backs up the disabled box: an entry that still arrives during the rest is ignored by time.
  restUntil_ = Time::time() + 0.5;
  int count = static_cast<int>(points.size());
  // Wraps to the first point after the last, so with 12 points index 11 leads to 0; the count test
  // avoids a modulo by zero.
  if (count > 0) MarkTracker = (MarkTracker + 1) % count;
  co_await waitSeconds(0.5f);
  if (auto* b = box.get()) b->setEnabled(true);
}

}  // namespace bl
