#pragma once
/// MyCarScoreScript: the fight score of the race, shown live in the label
/// tagged "ScoreLevel". The combat behaviours add their points to `levelScore`.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class MyCarScoreScript : public Behaviour {
 public:
  /// Fight score of the current race; 0 at every race start, read at the finish.
  /// Puts this class's class-wide fields back for a new race (its creation step
  /// calls it; resetRaceState() in race/race_state.h calls every owner's).
  static void resetForNewRace();
  static inline int levelScore = 0;

 protected:
  void start() override;
  void update() override;

 private:
  Ref<GameObject> levelScoreTextView;
};

}  // namespace bl
