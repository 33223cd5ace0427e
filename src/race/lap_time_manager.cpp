/*
 * Sums frame times in RawTime and splits the whole sum again each frame. The rounded parts are
 * only for display and never flow back into the sum, so rounding errors do not build up.
 */
#include "race/lap_time_manager.h"

#include "platform/core/time.h"
#include "race/race_time_text.h"
#include "race/label_text.h"

namespace bl {

void LapTimeManager::resetForNewRace() {
  min = 0;
  second = 0;
  tenths = 0.0f;
  RawTime = 0.0;
}

void LapTimeManager::start() { resetForNewRace(); }

void LapTimeManager::update() {
  RawTime += Time::deltaTime();
  const RaceTimeParts shown = splitRaceTime(RawTime);
  min = shown.minutes;
  second = shown.seconds;
  tenths = static_cast<float>(shown.tenths);
  tenthsDisplay = tenthsPieceText(shown);
  showText(tenthsBox, tenthsDisplay);
  showText(secondBox, clockSecondsText(second));
  showText(minBox, clockMinutesText(min));
}

}  // namespace bl
