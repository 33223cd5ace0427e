/*
 * Polls the class-wide lap count and activates the banner once, after seeing it rise to `laps`.
 */
#include "race/finish_banner.h"

#include "race/lap_complete.h"

namespace bl {

void FinishBanner::update() {
  if (shown_) return;
  if (LapComplete::LapNumber < laps) {
    armed_ = true;
    return;
  }
  if (!armed_) return;
  shown_ = true;
  if (GameObject* b = banner.get()) b->setActive(true);
}

}  // namespace bl
