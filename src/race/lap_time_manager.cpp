#include "race/lap_time_manager.h"

#include "platform/core/time.h"
#include "race/clock_format.h"
#include "race/label_text.h"

namespace bl {

void LapTimeManager::resetForNewRace() {
  min = 0;
  second = 0;
  tenths = 0.0f;
  RawTime = 0.0f;
}

void LapTimeManager::start() { resetForNewRace(); }

void LapTimeManager::update() {
  float dt = Time::deltaTime();
  tenths += 10.0f * dt;
  RawTime += dt;
  // The overshoot past a whole second is kept, so the clock never falls behind
  // game time (dropping it lost a tenth a second at 30 fps), and the tenths
  // shown are those of the carried count: always one digit.
  while (tenths >= 10.0f) {
    tenths -= 10.0f;
    ++second;
  }
  tenthsDisplay = clockTenthsText(tenths);
  showText(tenthsBox, tenthsDisplay);
  showText(secondBox, clockSecondsText(second));
  if (second >= 60) {
    second = 0;
    ++min;
  }
  showText(minBox, clockMinutesText(min));
}

}  // namespace bl
