#pragma once
/// CarTimePassedScript: the race time, in game seconds since its object became
/// active. It halts while time is stopped and keeps counting after the finish.
#include "platform/core/behaviour.h"

namespace bl {

class CarTimePassedScript : public Behaviour {
 public:
  /// Game seconds counted so far.
  float timePassed = 0.0f;

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  // Whole physics steps, so a long race does not drift the way a float sum would.
  long steps_ = 0;
};

}  // namespace bl
