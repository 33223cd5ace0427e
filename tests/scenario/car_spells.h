#pragma once
// The longest spells of every car of a race (CarWatch): standing below 1 m/s
// and off the road, kept by car name as the race runs, so they outlive the
// cars when the finish screen takes them away.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cars/car_watch.h"
#include "platform/core/engine.h"

namespace bl::test {

/// No car may stand longer than this (s) from the release to its finish...
inline constexpr float kMostStandingSeconds = 3.0f;
/// ...nor be off the road longer than this (s).
inline constexpr float kMostOffRoadSeconds = 4.0f;

class CarSpells {
 public:
  /// Reads every car's watch; call once a frame.
  void sample(Engine& engine) {
    for (const char* tag : {"MyCarTag", "Player"})
      for (GameObject* car : engine.findAllWithTag(tag))
        if (const auto* watch = car->getComponent<CarWatch>()) {
          Worst& w = worst_[car->name()];
          if (watch->longestSlow().seconds > w.standing.seconds) w.standing = watch->longestSlow();
          if (watch->longestOffRoad().seconds > w.offRoad.seconds) w.offRoad = watch->longestOffRoad();
        }
  }
  /// Cars seen so far.
  size_t cars() const { return worst_.size(); }
  /// Fails the test for every car over either limit, saying where and when.
  void expectWithinLimits() const {
    for (const auto& [name, w] : worst_) {
      EXPECT_LE(w.standing.seconds, kMostStandingSeconds)
          << name << " stood from " << w.standing.from << " s at x " << w.standing.where.x << " z "
          << w.standing.where.z;
      EXPECT_LE(w.offRoad.seconds, kMostOffRoadSeconds)
          << name << " left the road at " << w.offRoad.from << " s at x " << w.offRoad.where.x << " z "
          << w.offRoad.where.z;
    }
  }

 private:
  struct Worst {
    CarWatch::Spell standing, offRoad;
  };
  std::map<std::string, Worst> worst_;
};

}  // namespace bl::test
