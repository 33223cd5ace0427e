/*
 * Decides my car's place from the order in which last laps were counted. carCompletedLastLap()
 * feeds two parallel lists on the ranking held in current_, and my car entering the trigger with
 * its laps done makes decideMyPlace() read them. If that has not happened by scoring time,
 * settlePendingPlace() decides from the same lists. finishGame guards both paths, so the place is
 * decided once.
 */
#include "race/ranking_new_script.h"

#include <algorithm>

#include "platform/core/log.h"
#include "race/label_text.h"
#include "race/lap_rules.h"
#include "race/race_record.h"

namespace bl {

void RankingNewScript::resetForNewRace() { myCarRank = 0; }

void RankingNewScript::start() {
  resetForNewRace();
  findCarsAndAd();
  carEndGame_.clear();
  finishedCars_.clear();
  current_ = Ref<RankingNewScript>(this);
}

bool RankingNewScript::recorded(const GameObject& car) const {
  // Compares objects, not tags, since several enemy cars can share one tag.
  return std::any_of(finishedCars_.begin(), finishedCars_.end(),
                     [&](const Ref<GameObject>& r) { return r.get() == &car; });
}

void RankingNewScript::onTriggerEnter(const TriggerContact& contact) {
  GameObject* car = contact.other;
  if (!car || !(car->compareTag(kMyCarTag) || car->compareTag(kEnemyCarTag))) return;
  int n = lapsOf(car);
  logDiag("finish order: ", car->name(), " (", car->tag(), ") passes");
  logDiag("finish order: laps ", n);
  if (!car->compareTag(kMyCarTag) || finishGame) return;
  showText(LapNumberBox, std::to_string(n));
  if (n != kRaceLaps) return;
  // Comes before the end of the race is run, so myCarRank is set by the time the scoring reads it.
  decideMyPlace();
  RaceFinishRun();
}

void RankingNewScript::carCompletedLastLap(GameObject& car) {
  RankingNewScript* r = current_.get();
  if (!r || &r->gameObject().engine() != &car.engine()) return;
  if (!(car.compareTag(kMyCarTag) || car.compareTag(kEnemyCarTag)) || r->recorded(car)) return;
  r->carEndGame_.push_back(car.tag());
  r->finishedCars_.emplace_back(&car);
}

void RankingNewScript::decideMyPlace() {
  isPlaying = false;
  finishGame = true;
  // The enemies recorded before me; when my last lap was never counted, every
  // car recorded so far crossed the line before me.
  auto mine = std::find(carEndGame_.begin(), carEndGame_.end(), std::string(kMyCarTag));
  // Enemy, enemy, mine gives 2; with mine missing, find() returns end() and two recorded enemies
  // also give 2.
  myCarRank = static_cast<int>(mine - carEndGame_.begin());
  showRankOfMyCar(myCarRank);
  RaceRecord::recordMyPlace(myCarRank);
  logInfo("finish order: my car's place index ", myCarRank);
}

bool RankingNewScript::placeDecidedThisRace() {
  RankingNewScript* r = current_.get();
  return r && r->finishGame;
}

void RankingNewScript::settlePendingPlace(Engine& engine) {
  RankingNewScript* r = current_.get();
  if (!r || r->finishGame || &r->gameObject().engine() != &engine) return;
  logWarning("finish order: my car did not reach the finish-order trigger; placing it now");
  r->decideMyPlace();
}

}  // namespace bl
