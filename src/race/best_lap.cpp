#include "race/best_lap.h"

#include <cmath>

#include "shared/store_keys.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace bl {

LapTime BestLap::split(double lapSeconds) {
  long tenthsTotal = lapSeconds > 0 ? static_cast<long>(std::floor(lapSeconds * 10.0 + 1e-6)) : 0;
  LapTime t;
  t.tenths = static_cast<int>(tenthsTotal % 10);
  long wholeSeconds = tenthsTotal / 10;
  t.seconds = static_cast<int>(wholeSeconds % 60);
  t.minutes = static_cast<int>(wholeSeconds / 60);
  return t;
}

std::optional<LapTime> BestLap::stored() {
  LapTime t;
  t.minutes = Prefs::getInt(keys::MinSave);
  t.seconds = Prefs::getInt(keys::SecSave);
  t.tenths = static_cast<int>(std::lround(Prefs::getFloat(keys::TenthsSave)));
  if (t.totalSeconds() <= 0.0) return std::nullopt;
  return t;
}

bool BestLap::offer(double lapSeconds) {
  LapTime lap = split(lapSeconds);
  if (lap.totalSeconds() <= 0.0) return false;
  auto best = stored();
  if (best && !(lap.totalSeconds() < best->totalSeconds() - 1e-9)) return false;
  Prefs::setInt(keys::MinSave, lap.minutes);
  Prefs::setInt(keys::SecSave, lap.seconds);
  Prefs::setFloat(keys::TenthsSave, static_cast<float>(lap.tenths));
  setThisRace = true;
  logInfo("new best lap ", lap.minutes, ":", lap.seconds, ".", lap.tenths);
  return true;
}

}  // namespace bl
