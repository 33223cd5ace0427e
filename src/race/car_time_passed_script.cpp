/*
 * Multiplies a step count by the fixed step length in double precision: 500 steps of 0.02 s give
 * 10 s.
 */
#include "race/car_time_passed_script.h"

#include "platform/core/time.h"

namespace bl {

void CarTimePassedScript::start() {
  steps_ = 0;
  timePassed = 0.0f;
}

void CarTimePassedScript::fixedUpdate() {
  ++steps_;
  timePassed = static_cast<float>(steps_ * static_cast<double>(Time::fixedDeltaTime()));
}

}  // namespace bl
