#pragma once
/// LapTimeManager: the race clock on the race screen (minutes, seconds, tenths).
///
/// Each frame adds the frame's game time; a tenths count reaching 10 carries one
/// second and keeps the excess, then the tenths digit (0..9) is shown; 60
/// seconds carry a minute after they are shown, so the seconds label shows "60."
/// for one frame.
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
  static inline int min = 0;           ///< minutes
  static inline int second = 0;        ///< seconds 0..59 (60 for one frame)
  static inline float tenths = 0.0f;   ///< tenths of a second, 0 to under 10
  static inline float RawTime = 0.0f;  ///< raw game seconds since the clock started
  std::string tenthsDisplay;           ///< tenths text last shown

 protected:
  void start() override;
  void update() override;
};

}  // namespace bl
