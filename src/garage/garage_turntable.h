#pragma once
/// GarageTurntable: turns the garage's show cars slowly about the vertical axis;
/// a drag across the open floor (not on a button) turns them by hand, and the
/// slow turn picks up again a moment after the drag ends.
#include "platform/core/behaviour.h"

namespace bl {

class GarageTurntable : public Behaviour {
 public:
  float degreesPerSecond = 18.0f;  ///< the slow turn
  float degreesPerPixel = 0.35f;   ///< a drag's turn per window pixel
  float resumeAfter = 2.0f;        ///< seconds after a drag before the slow turn resumes
  float heading = 200.0f;          ///< degrees about Y, now

 protected:
  void update() override;

 private:
  float lastPointerX_ = 0.0f;
  bool dragging_ = false;
  float idleFor_ = 1e9f;
};

}  // namespace bl
