#include "race/load_lap_time.h"

#include <string>

#include "shared/store_keys.h"
#include "platform/store/prefs.h"
#include "race/best_lap.h"
#include "race/clock_format.h"
#include "race/label_text.h"

namespace bl {

void LoadLapTime::start() {
  min = Prefs::getInt(keys::MinSave);
  sec = Prefs::getInt(keys::SecSave);
  showText(MinTv, std::to_string(min) + ":");
  showText(SecTv, std::to_string(sec) + ".");
  showText(TenthsTv, plainFloatText(Prefs::getFloat(keys::TenthsSave)));
  if (auto* badge = newBestBadge.get()) badge->setActive(BestLap::setThisRace);
}

}  // namespace bl
