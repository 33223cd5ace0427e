#pragma once
/// SaveFinishNumbersScript: scores the finished race once, at its creation.
///
/// It must be created exactly once per race, after my car has finished and
/// before the finish screen: it sits on the race's finish object, which the end
/// of the race activates. It stores "fightScore", "rankScore", "timeScore" and
/// "totallevelScore", and adds the level total to the money ("totalScore").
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

 protected:
  void start() override;

 private:
  /// Time score from the race time; the place index is not used.
  int calculateTimeScore(int myCarRank) const;
  RaceScores scores_;
};

}  // namespace bl
