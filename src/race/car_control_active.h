#pragma once
/// CarControlActive: releases the four cars. It sits on the car-activation
/// object, which the countdown activates at 4.5 s; its creation step switches on
/// the cars' driving, the rank marker and the engine sounds, and 5 s later the
/// stuck detection.
///
/// A car whose body was not built is skipped by every step.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class CarControlActive : public Behaviour {
 public:
  Ref<GameObject> CarsBodiesChangeObject;       ///< carries CarsBodiesChangeScript
  Ref<GameObject> CarsBodiesEnemyPlaceObject_1;  ///< enemy start places, with
  Ref<GameObject> CarsBodiesEnemyPlaceObject_2;  ///< EnemyCarsBodiesScript
  Ref<GameObject> CarsBodiesEnemyPlaceObject_3;
  Ref<GameObject> TheMarkerToCalculateRank;  ///< the rank marker; inactive at start
  /// Enemy places past the three (benchmark fields only), released with them.
  std::vector<Ref<GameObject>> extraEnemyPlaces;

  Ref<GameObject> myCar;       ///< taken at creation from CarsBodiesChangeScript.myCar
  Ref<GameObject> car_enemy1;  ///< taken at creation from each place's
  Ref<GameObject> car_enemy2;  ///< EnemyCarsBodiesScript.enemyCar
  Ref<GameObject> car_enemy3;

 protected:
  void start() override;

 private:
  Sequence enableCheckIfCarIsMovingScript();
  /// Switches off the car's engine sound and the audio of each wheel hub (the
  /// children of its child 1). Stops at the first fault, with a log line.
  void disableWheelHubSounds(GameObject* theCar);
  /// The three enemies and the extra ones (null where a body was not built).
  std::vector<GameObject*> enemies() const;
  std::vector<Ref<GameObject>> extraEnemies_;
};

}  // namespace bl
