#pragma once
/// LoadLapTime: the finish screen's best-lap line. It shows the lap record of
/// the ground just raced, in three labels side by side ("0:", "46.", "2": the
/// pieces of formatRaceTime), names the ground in its caption ("Summer record")
/// and shows the badge when a lap of this race set that record. Reached
/// without a race it shows the best of all grounds ("MinSave", "SecSave",
/// keys::TenthsSave) under "Best lap"; with nothing stored, "-".
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class LoadLapTime : public Behaviour {
 public:
  Ref<GameObject> MinTv;     ///< minutes label ("0:")
  Ref<GameObject> SecTv;     ///< seconds label ("46.")
  Ref<GameObject> TenthsTv;  ///< tenths label ("2")
  Ref<GameObject> caption;   ///< "Summer record", or "Best lap" with no ground known
  /// Shown only when a lap of the race just run set its ground's record ("New record!").
  Ref<GameObject> newBestBadge;
  int min = 0;  ///< minutes shown
  int sec = 0;  ///< seconds shown

 protected:
  void start() override;
};

}  // namespace bl
