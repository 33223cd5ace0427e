#pragma once
/// LapTimeManager: the race clock on the race screen (minutes, seconds, tenths).
///
/// Each frame adds the frame's game time to the clock's seconds and shows them
/// as every race time is shown (race/race_time_text.h: to the nearest tenth),
/// so the clock and the finish screen agree on a time, the tenths are always
/// one digit and the seconds carry to a minute at once.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class LapTimeManager : public Behaviour {
 public:
  Ref<GameObject> minBox;     ///< minutes label ("01:")
  Ref<GameObject> secondBox;  ///< seconds label ("05.")
  Ref<GameObject> tenthsBox;  ///< tenths label ("3")

  /// Puts this class's class-wide fields back for a new race (its creation step
  /// calls it; resetRaceState() in race/race_state.h calls every owner's).
  static void resetForNewRace();
  static inline int min = 0;          ///< minutes shown
  static inline int second = 0;       ///< seconds shown, 0..59
  static inline float tenths = 0.0f;  ///< tenths shown, 0..9
  static inline double RawTime =
      0.0;                    ///< game seconds since the clock started (a double: no drift over a race)
  std::string tenthsDisplay;  ///< tenths text last shown

 protected:
  void start() override;
  void update() override;
};

}  // namespace bl
