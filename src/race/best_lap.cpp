/*
 * Keeps the fastest lap per ground and the fastest over all grounds in the preference store,
 * compared in whole tenths. startRace() picks the ground that offer() writes to, so it has to run
 * before a race's laps are offered. offer() checks a lap against both records separately and
 * writes those it beats in one transaction.
 */
#include "race/best_lap.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "race/race_time_text.h"
#include "shared/store_keys.h"

namespace bl {

namespace {

const char* groundKey(int groundNumber) {
  if (groundNumber < 1 || groundNumber > 4) return nullptr;
  return keys::BestLapTenthsByGround[groundNumber - 1];
}

}  // namespace

void BestLap::startRace(int groundNumber) {
  // An unknown ground becomes 0, which has no key, so its laps can still beat the overall record.
  groundThisRace = groundKey(groundNumber) ? groundNumber : 0;
  setThisRace = false;
}

std::optional<long> BestLap::groundRecordTenths(int groundNumber) {
  const char* key = groundKey(groundNumber);
  const long tenths = key ? Prefs::getInt(key) : 0;
  if (tenths <= 0) return std::nullopt;
  return tenths;
}

std::optional<long> BestLap::overallTenths() {
  RaceTimeParts t;
  t.minutes = Prefs::getInt(keys::MinSave);
  t.seconds = Prefs::getInt(keys::SecSave);
  t.tenths = static_cast<int>(std::lround(Prefs::getFloat(keys::TenthsSave)));
  if (t.totalTenths() <= 0) return std::nullopt;
  return t.totalTenths();
}

bool BestLap::offer(double lapSeconds) {
  const long lap = raceTimeTenths(lapSeconds);
  // Zero means no record in the store, so a lap rounding to zero tenths cannot be kept.
  if (lap <= 0) return false;
  const char* key = groundKey(groundThisRace);
  const auto record = groundRecordTenths(groundThisRace);
  // An equal lap does not count: with 612 stored, 612 is refused and 611 wins.
  const bool groundRecord = key && (!record || lap < *record);
  const auto overall = overallTenths();
  const bool overallRecord = !overall || lap < *overall;
  if (!groundRecord && !overallRecord) return false;
  // Both records or neither: the finish screen reads them side by side.
  Prefs::Transaction write;
  if (groundRecord) Prefs::setInt(key, static_cast<int32_t>(lap));
  if (overallRecord) {
    const RaceTimeParts t = splitRaceTenths(lap);
    Prefs::setInt(keys::MinSave, t.minutes);
    Prefs::setInt(keys::SecSave, t.seconds);
    Prefs::setFloat(keys::TenthsSave, static_cast<float>(t.tenths));
  }
  // A failed commit is only logged; the flag and the result still report the record.
  if (!write.commit()) logWarning("the lap record is not saved to disk yet");
  if (groundRecord) {
    setThisRace = true;
    logInfo("new lap record on ground ", groundThisRace, ": ", formatRaceTenths(lap));
  }
  return groundRecord;
}

}  // namespace bl
