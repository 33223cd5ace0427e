#pragma once
/// LoadingRotate: turns the loading indicator by -30 degrees about the world z
/// axis every 0.1 s of game time (plus a frame) while its object is shown.
#include "platform/core/behaviour.h"

namespace bl {

class LoadingRotate : public Behaviour {
 public:
  bool isTrueFlagged = true;  ///< true while no rotation step is pending

 protected:
  void update() override;
  // A step cut short by hiding the indicator must not keep it from turning again.
  void onEnable() override { isTrueFlagged = true; }

 private:
  Sequence rotateStep();
};

}  // namespace bl
