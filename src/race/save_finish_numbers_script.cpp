#include "race/save_finish_numbers_script.h"

#include <algorithm>

#include "shared/store_keys.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "race/car_time_passed_script.h"
#include "race/my_car_score_script.h"
#include "race/ranking_new_script.h"
#include "race/tournament_record.h"

namespace bl {

void SaveFinishNumbersScript::start() {
  // The finish-order place may still be open if my car has not reached that
  // trigger yet; settle it now rather than score a stale place.
  RankingNewScript::settlePendingPlace(gameObject().engine());

  scores_.fight = MyCarScoreScript::levelScore;
  int rank = RankingNewScript::myCarRank;
  scores_.rank = rankScore(rank);
  scores_.time = calculateTimeScore(rank);
  // One batch: a kill between the writes must not leave the scores stored and
  // the money not added (or the reverse). Money saturates rather than wraps.
  Prefs::Transaction result;
  Prefs::setInt(keys::FightScore, scores_.fight);
  Prefs::setInt(keys::RankScore, scores_.rank);
  Prefs::setInt(keys::TimeScore, scores_.time);
  Prefs::setInt(keys::TotalLevelScore, scores_.total());
  Prefs::addInt(keys::TotalScore, scores_.total());
  // A tournament race keeps its places; the last one adds the tournament's
  // prize in this same batch, so a kill leaves both or neither.
  if (Prefs::getInt(keys::GameMode) == 0) {
    const int position = std::min(Prefs::getInt(keys::GroundNameIndex), kTournamentRaces);
    tournamentPrize_ = storeTournamentRace(position, placesOfThisRace(gameObject().engine(), rank));
  }
  if (!result.commit()) logWarning("the race result is not on disk yet: it is kept and saved once the file takes it");
  logInfo("race scored: fight ", scores_.fight, ", rank ", scores_.rank, " (place ", rank, "), time ",
          scores_.time, ", level ", scores_.total(), ", tournament prize ", tournamentPrize_);
}

int SaveFinishNumbersScript::calculateTimeScore(int /*myCarRank*/) const {
  GameObject* place = mycarPlace.get();
  auto* clock = place ? place->getComponent<CarTimePassedScript>() : nullptr;
  if (!clock) {
    logWarning("race time unknown: no CarTimePassedScript on mycarPlace; time score 0");
    return 0;
  }
  return timeScore(clock->timePassed);
}

}  // namespace bl
