#pragma once
/// ShowFinishMenuScript: the finish screen's creation step. Restores the time
/// scale, advances the tournament position (in both game modes), shows the
/// next-ground button (tournament) or the play-again button (single race) and
/// fills the five score labels from the store.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ShowFinishMenuScript : public Behaviour {
 public:
  Ref<GameObject> nextLevelBtn;  ///< hidden at start; its child Text reads the action
  Ref<GameObject> playAgainBtn;  ///< hidden at start
  Ref<GameObject> fightScoreTxt;
  Ref<GameObject> rankScoreTxt;
  Ref<GameObject> timeScoreTxt;
  Ref<GameObject> totallevelScoreTxt;
  Ref<GameObject> totalScoreTxt;
  /// Set by the creation step when this race was a tournament's fourth: the
  /// screen's buttons then lead to the tournament result first.
  bool tournamentEnded = false;

 protected:
  void start() override;
};

}  // namespace bl
