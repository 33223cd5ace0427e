#pragma once
/// The run report's "cars" section: every car of every race in the run (objects
/// tagged "MyCarTag" or "Player"), with its model, attachments and one sample
/// per second of game time of its position and speed. Past kMaxSamples a car
/// keeps every other sample and samples half as often, so a race of any length
/// stays covered end to end in bounded size. The cars of the last
/// RunReport::kRacesKept races are kept; `carsDropped` counts those left out.
///
///   cars: [{race, name, tag, model, attachments{light, tire, bullbar, others},
///           samples: [{t, pos:[x,y,z], speed}]}]     t in s, speed in m/s
///   carsDropped: count of cars of earlier races left out
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/behaviour.h"

namespace bl {

/// Samples the race's cars into the report while a report is being recorded.
/// Put one in each race scene; it does nothing when no report was asked for.
class CarsReportRecorder : public Behaviour {
 public:
  /// Seconds of game time between two samples of one car.
  float period = 1.0f;
  static constexpr size_t kMaxSamples = 2048;

  /// Adds the "cars" and "carsDropped" sections to the run report (once per
  /// run; safe to repeat).
  static void registerSection();
  /// The section as it stands now.
  static nlohmann::json section();
  /// Forgets every recorded car (tests).
  static void clear();

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  void sampleAll();
  double nextSample_ = 0.0;
  int race_ = 0;
};

}  // namespace bl
