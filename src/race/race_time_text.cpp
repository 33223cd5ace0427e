/*
 * Turns seconds into whole tenths first and does the splitting and formatting on integers. Because
 * rounding comes before the split, a carry reaches the minutes: 59.96 s becomes 600 tenths and
 * reads "1:00.0", never "0:60.0". The clock label functions take ready-made numbers and only pad
 * them.
 */
#include "race/race_time_text.h"

#include <cmath>

namespace bl {

namespace {
std::string twoDigits(int value, char suffix) {
  std::string s = value > 9 ? std::string() : std::string("0");
  s += std::to_string(value);
  s += suffix;
  return s;
}
}  // namespace

long raceTimeTenths(double seconds) {
  if (!(seconds > 0.0)) return 0;  // also NaN
  // The hair above keeps a sum of frame lengths just under a half (46.1499999)
  // on the side it was meant to be.
  return static_cast<long>(std::floor(seconds * 10.0 + 0.5 + 1e-6));
}

RaceTimeParts splitRaceTenths(long tenths) {
  // Clamped because % on a negative number would give negative parts.
  if (tenths < 0) tenths = 0;
  RaceTimeParts t;
  t.tenths = static_cast<int>(tenths % 10);
  // For 956 tenths: 6 tenths and 95 whole seconds, which make 1 minute and 35 seconds.
  const long wholeSeconds = tenths / 10;
  t.seconds = static_cast<int>(wholeSeconds % 60);
  t.minutes = static_cast<int>(wholeSeconds / 60);
  return t;
}

RaceTimeParts splitRaceTime(double seconds) { return splitRaceTenths(raceTimeTenths(seconds)); }

std::string minutesPieceText(const RaceTimeParts& time) { return std::to_string(time.minutes) + ":"; }
std::string secondsPieceText(const RaceTimeParts& time) { return twoDigits(time.seconds, '.'); }
std::string tenthsPieceText(const RaceTimeParts& time) { return std::to_string(time.tenths); }

std::string formatRaceTenths(long tenths) {
  const RaceTimeParts t = splitRaceTenths(tenths);
  return minutesPieceText(t) + secondsPieceText(t) + tenthsPieceText(t);
}

std::string formatRaceTime(std::optional<double> seconds) {
  // Checked before rounding, which would turn negative and NaN times into 0; a true zero still
  // reads "0:00.0".
  if (!seconds || *seconds < 0.0 || std::isnan(*seconds)) return "-";
  return formatRaceTenths(raceTimeTenths(*seconds));
}

std::string clockMinutesText(int minutes) { return twoDigits(minutes, ':'); }
std::string clockSecondsText(int seconds) { return twoDigits(seconds, '.'); }

}  // namespace bl
