#pragma once
/// Texts of the race clock and of a stored lap time.
#include <string>

namespace bl {

/// Minutes label: "07:" below 10, "12:" from 10 on.
std::string clockMinutesText(int minutes);
/// Seconds label: "05." below 10, "42." from 10 on (60 shows as "60." for a frame).
std::string clockSecondsText(int seconds);
/// Tenths label: rounded to a whole number, half away from zero (9.6 gives "10").
std::string clockTenthsText(float tenths);
/// A float in its plain short form: "0", "3", "4.5" (at most 7 significant digits).
std::string plainFloatText(float value);

}  // namespace bl
