/*
 * Turns clock numbers into label text. Minutes and seconds share one padding helper and differ
 * only in the suffix, tenths become a single digit, and a stored float prints in its short form.
 */
#include "race/clock_format.h"

#include <cmath>
#include <cstdio>

namespace bl {

namespace {
std::string twoDigits(int value, char suffix) {
  std::string s = value > 9 ? std::string() : std::string("0");
  s += std::to_string(value);
  s += suffix;
  return s;
}
}  // namespace

std::string clockMinutesText(int minutes) { return twoDigits(minutes, ':'); }
std::string clockSecondsText(int seconds) { return twoDigits(seconds, '.'); }

std::string clockTenthsText(float tenths) {
  // Whole tenths elapsed; the hair above guards 2.99999 (float sums of 0.1) from reading "2".
  int digit = static_cast<int>(std::floor(tenths + 1e-4f));
  // The clamp holds the label to one digit: 9.99995 floors to 10 once the hair is added and still
  // shows "9".
  return std::to_string(digit < 0 ? 0 : digit > 9 ? 9 : digit);
}

std::string plainFloatText(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

}  // namespace bl
