/*
 * Picks one stored record, the raced ground's or the overall best, and spreads it over three
 * labels. Ground 0 stands for no race, which also keeps the badge hidden.
 */
#include "race/load_lap_time.h"

#include <string>

#include "frontend/scene_index.h"
#include "race/best_lap.h"
#include "race/label_text.h"
#include "race/race_time_text.h"

namespace bl {

void LoadLapTime::start() {
  const int ground = BestLap::groundThisRace;
  const auto record = ground != 0 ? BestLap::groundRecordTenths(ground) : BestLap::overallTenths();
  showText(caption, ground != 0 ? std::string(scene::groundName(ground)) + " record" : std::string("Best lap"));
  if (record) {
    const RaceTimeParts t = splitRaceTenths(*record);
    min = t.minutes;
    sec = t.seconds;
    showText(MinTv, minutesPieceText(t));
    showText(SecTv, secondsPieceText(t));
    showText(TenthsTv, tenthsPieceText(t));
  } else {
    // The minutes and seconds labels are blanked so that the dash stands alone.
    min = sec = 0;
    showText(MinTv, "");
    showText(SecTv, "");
    showText(TenthsTv, "-");
  }
  if (auto* badge = newBestBadge.get()) badge->setActive(ground != 0 && BestLap::setThisRace);
}

}  // namespace bl
