#pragma once
/// The run report behind --report FILE: one JSON object written at exit.
///
/// Schema (every member always present):
///   scenes        [{buildIndex, name, time}]   scenes entered, game time
///   scenesDropped count of scenes left out of `scenes`
///   labels        [{time, object, text}]       changes of a label's text
///   labelsDropped count of changes left out of `labels`
///   finalLabels   {object: text}               each label's last text
/// `scenes` and `labels` keep the first kHistoryHead entries and the last
/// kHistoryTail (in order), so a run of any length writes a small report.
///   log           {error, warning, info, diagnostic}  line counts
///   frames, physicsSteps, gameSeconds, wallSeconds, realTimeFactor, peakRssBytes
///   prefs         {key: value}                 the store at exit
///   ...           sections added by subsystems (addSection), e.g. cars (and
///                 carsDropped), race, combat
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace bl {

struct RunReport {
  static constexpr size_t kHistoryHead = 1000;
  static constexpr size_t kHistoryTail = 1000;
  /// Sections that tell about each race (cars, race, combat) keep the last
  /// kRacesKept races and count the ones before them.
  static constexpr size_t kRacesKept = 32;
  /// Recording is off unless a report was asked for (keeps long runs lean).
  static void setRecording(bool on);
  static bool recording();
  static void recordScene(int buildIndex, const std::string& name, double time);
  static void recordLabel(double time, const std::string& object, const std::string& text);
  /// A section filled in when the report is written. Same name replaces.
  static void addSection(const std::string& name, std::function<nlohmann::json()> make);
  static void removeSection(const std::string& name);
  /// Extra values the app fills in at exit (frames, prefs, ...).
  static nlohmann::json& root();
  /// Builds the whole report (sections included).
  static nlohmann::json build();
  /// The same, moving what was recorded into it instead of copying: for the
  /// end of a run; recording starts again from nothing afterwards.
  static nlohmann::json take();
  static void reset();
  /// The report as the file's text: indented JSON, a byte that is not UTF-8 (a
  /// Latin-1 page from a server, say) written as U+FFFD instead of failing.
  static std::string text(const nlohmann::json& report);
};

}  // namespace bl
