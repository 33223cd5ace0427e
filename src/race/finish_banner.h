#pragma once
/// FinishBanner: shows the race HUD's "FINISH" banner the moment my car
/// completes its last lap, and keeps it up until the finish screen comes.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "race/lap_rules.h"

namespace bl {

class FinishBanner : public Behaviour {
 public:
  Ref<GameObject> banner;  ///< inactive until my car's finish
  int laps = kRaceLaps;

 protected:
  void update() override;

 private:
  // The lap count is class-wide and still holds the last race's until this
  // race's lap counter starts: show only after it has read below the finish.
  bool armed_ = false;
  bool shown_ = false;
};

}  // namespace bl
