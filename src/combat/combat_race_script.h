#pragma once
/// CombatRaceScript: one per race scene. Its creation step sets the combat's
/// class-wide statics to their start values (the lock target, the side
/// rockets' target, the three shooter flags), so a second race in one run
/// starts with nothing left over from the first.
#include "platform/core/behaviour.h"

namespace bl {

class CombatRaceScript : public Behaviour {
 public:
  /// The reset itself (the creation step calls it; tests may too).
  static void resetRaceStatics();

 protected:
  void start() override { resetRaceStatics(); }
};

}  // namespace bl
