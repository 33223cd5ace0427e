/*
 * Builds the finish order from trigger entries and takes my car's place from it. A car with its
 * laps done is added to three lists kept in step; my car's own entry then fixes the place and
 * starts the end of the race. If the end begins before my car gets here, settlePendingPlace()
 * fixes the place from the finish times instead.
 */
#include "race/ranking_new_script.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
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
  finishTimes_.clear();
  current_ = Ref<RankingNewScript>(this);
}

bool RankingNewScript::recorded(const GameObject& car) const {
  return std::any_of(finishedCars_.begin(), finishedCars_.end(),
                     [&](const Ref<GameObject>& r) { return r.get() == &car; });
}

void RankingNewScript::onTriggerEnter(const TriggerContact& contact) {
  GameObject* car = contact.other;
  if (!car || !(car->compareTag(kMyCarTag) || car->compareTag(kEnemyCarTag))) return;
  int n = lapsOf(car);
  logDiag("finish order: ", car->name(), " (", car->tag(), ") passes");
  logDiag("finish order: laps ", n);
  // A car that rolls through again after its last lap is not a second finisher.
  if (n == numberOfLaps && !recorded(*car)) {
    carEndGame_.push_back(car->tag());
    finishedCars_.emplace_back(car);
    finishTimes_.push_back(Time::time());
  }
  // settlePendingPlace() sets finishGame too, so a late entry by my car cannot change a settled
  // place or start the end again.
  if (!car->compareTag(kMyCarTag) || finishGame) return;
  showText(LapNumberBox, std::to_string(n));
  if (n != kRaceLaps) return;
  decideMyPlace();
  RaceFinishRun();
}

void RankingNewScript::decideMyPlace() {
  isPlaying = false;
  finishGame = true;
  auto mine = std::find(carEndGame_.begin(), carEndGame_.end(), std::string(kMyCarTag));
  if (mine != carEndGame_.end()) {
    // With the tags Player, Player, MyCarTag the index is 2, which is third place.
    myCarRank = static_cast<int>(mine - carEndGame_.begin());  // enemies recorded before me
  } else {
    // My car never reached this trigger: only the enemies through before my
    // last lap was counted are ahead of it, not those finishing after it.
    double myFinish = myLastLapTime().value_or(Time::time());
    // Enemy finishes at 100, 104 and 110 s against mine at 105 s give 2; an equal time counts as
    // ahead of me.
    myCarRank = static_cast<int>(
        std::count_if(finishTimes_.begin(), finishTimes_.end(), [&](double t) { return t <= myFinish; }));
  }
  showRankOfMyCar(myCarRank);
  RaceRecord::recordMyPlace(myCarRank);
  logInfo("finish order: my car's place index ", myCarRank);
}

std::optional<double> RankingNewScript::myLastLapTime() {
  const auto& races = RaceRecord::races();
  // An empty result, here or when my car has too few laps recorded, makes the caller use the
  // current time, which puts every recorded car ahead.
  if (races.empty()) return std::nullopt;
  for (const auto& car : races.back().cars)
    if (car.tag == kMyCarTag && int(car.lapTimes.size()) >= kRaceLaps) return car.lapTimes.back();
  return std::nullopt;
}

bool RankingNewScript::placeDecidedThisRace() {
  RankingNewScript* r = current_.get();
  return r && r->finishGame;
}

void RankingNewScript::settlePendingPlace(Engine& engine) {
  RankingNewScript* r = current_.get();
  // The handle is class-wide and may belong to another engine's scene, hence the engine
  // comparison; a place already decided is left alone.
  if (!r || r->finishGame || &r->gameObject().engine() != &engine) return;
  logWarning("finish order: my car did not reach the finish-order trigger; placing it now");
  r->decideMyPlace();
}

}  // namespace bl
