#pragma once
/// Every race time the player reads (the race clock, the finish table, the
/// best lap and the records) goes through splitRaceTime(), so one time reads
/// the same everywhere: rounded to the nearest tenth of a second, halves up.
#include <optional>
#include <string>

namespace bl {

/// A race time in whole minutes, seconds (0..59) and tenths (0..9).
struct RaceTimeParts {
  int minutes = 0;
  int seconds = 0;
  int tenths = 0;
  /// All of it in tenths of a second.
  long totalTenths() const { return (minutes * 60L + seconds) * 10L + tenths; }
};

/// Tenths of a second in `seconds`, to the nearest (46.15 gives 462); a
/// negative or not-a-number time counts as 0.
long raceTimeTenths(double seconds);
/// The parts of a time given in seconds (rounded as raceTimeTenths).
RaceTimeParts splitRaceTime(double seconds);
/// The parts of a time given in whole tenths of a second.
RaceTimeParts splitRaceTenths(long tenths);

/// "1:35.6", "0:07.0"; "-" for none.
std::string formatRaceTime(std::optional<double> seconds);
/// The same from whole tenths.
std::string formatRaceTenths(long tenths);
/// The pieces of formatRaceTime for three labels side by side: "1:", "05.", "6".
std::string minutesPieceText(const RaceTimeParts& time);
std::string secondsPieceText(const RaceTimeParts& time);
std::string tenthsPieceText(const RaceTimeParts& time);

/// The race clock's labels (two-digit minutes and seconds): "07:", "05.".
std::string clockMinutesText(int minutes);
std::string clockSecondsText(int seconds);

}  // namespace bl
