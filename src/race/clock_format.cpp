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

std::string clockTenthsText(float tenths) { return std::to_string(std::lround(tenths)); }

std::string plainFloatText(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

}  // namespace bl
