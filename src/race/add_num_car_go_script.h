#pragma once
/// AddNumCarGoScript: the car-side lap counter, one on every car's body object.
///
/// Entering a checkpoint cube (tagged "pointLap") counts it under the two-name
/// rule; entering the finish cube ("LastCube") after 10 or more counted
/// checkpoints completes a lap (never past 3) and clears the count. An enemy car
/// that has completed its last lap is stopped: it loses its driving, AI, waypoint
/// tracking and stuck detection and rolls out with drag 1.5. My car is never
/// stopped here. The rankings read `numLap`.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "race/lap_rules.h"

namespace bl {

class AddNumCarGoScript : public Behaviour {
 public:
  int num_of_points_i_go = 0;                   ///< checkpoints counted since the last lap
  std::optional<std::string> lastPointName;     ///< last cube entered
  std::optional<std::string> twoLastPointName;  ///< the one before
  int numLap = 0;                               ///< laps completed, 0..3
  int numberOfLaps = kRaceLaps;                 ///< laps of a race

  void onTriggerEnter(const TriggerContact& contact) override;
  /// Stops an enemy car for good (cars tagged "Player" only).
  void finishRaceForThisEnemyCar();

  /// Game time of each completed lap.
  const std::vector<double>& lapCompletionTimes() const { return lapTimes_; }

 protected:
  void start() override;

 private:
  void lapCompleted();
  std::vector<double> lapTimes_;
  std::optional<double> lapStart_;  // game time the running lap began, when known
};

}  // namespace bl
