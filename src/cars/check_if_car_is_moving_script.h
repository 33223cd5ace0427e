#pragma once
/// checkIfCarIsMovingScript: puts a stuck or tipped-over car back into the race.
///
/// Once enabled (5 s after the release) it waits 14 s, then checks the car every
/// `period` seconds, the first check one period after checking began. A car that
/// moved less than about 0.316 units since the last check is turned, lifted and
/// pushed back; a car tilted more than 90 degrees is lifted and its roll cleared.
/// For an enemy car a stuck check also restarts an AI driver that stopped driving.
/// The moves are direct changes of the car's pose, not forces.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace bl {

class checkIfCarIsMovingScript : public Behaviour {
 public:
  /// Squared distance (units²) below which a car counts as stuck.
  static constexpr float kStuckDistanceSquared = 0.1f;
  /// Seconds between enabling and the first checks becoming active.
  static constexpr float kSettleSeconds = 14.0f;

  glm::vec3 prevPos{0.0f};            ///< position at the previous check
  glm::vec3 currentPos{0.0f};         ///< position at the current check
  float nextActionTime = 12.0f;       ///< engine time (s) after which the next check runs
  float period = 6.0f;                ///< seconds between checks
  bool isEnemy = false;               ///< the car is tagged "Player"
  bool ifIActiveDAndEnabled = false;  ///< checks run only while set

  /// One check now (what the schedule runs).
  void CheckPositionOfCar();

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  Sequence setScriptEnabledToStart();
  void moveMyCar();
  void rotateMyCar();
};

}  // namespace bl
