#pragma once
/// SaveFinishNumbersScript: scores the finished race once, at its creation.
///
/// It must be created exactly once per race, after my car has finished and
/// before the finish screen: it sits on the race's finish object, which the end
/// of the race activates. It stores "fightScore", "rankScore", "timeScore" and
/// "totallevelScore", and adds the level total to the money ("totalScore"); in
/// a tournament, the race's places too, and after its fourth race the prize
/// (race/tournament_record.h), all in one store transaction.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "race/score_rules.h"

namespace bl {

class SaveFinishNumbersScript : public Behaviour {
 public:
  Ref<GameObject> mycarPlace;  ///< carries the race's CarTimePassedScript

  /// The scores stored by the creation step (for the report and tests).
  const RaceScores& scores() const { return scores_; }
  /// The tournament prize this race paid (its last race only; else 0).
  int tournamentPrize() const { return tournamentPrize_; }

 protected:
  void start() override;

 private:
  /// Time score from the race time; the place index is not used.
  int calculateTimeScore(int myCarRank) const;
  RaceScores scores_;
  int tournamentPrize_ = 0;
};

}  // namespace bl
