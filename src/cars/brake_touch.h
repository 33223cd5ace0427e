#pragma once
/// BrakeTouch: the brake and back buttons of my car, both held with a finger.
///
/// While the brake is held my car stops driving itself and brakes with the
/// handbrake every physics step; while the back button is held it brakes and
/// then reverses, steered by tilt. Both may be held at once (brake first).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class CarDrive;
class UserInputDriver;

class BrakeTouch : public Behaviour {
 public:
  Ref<GameObject> CarsBodiesChangeObject;  ///< carries CarsBodiesChangeScript
  Ref<GameObject> myCar;                   ///< my car, copied from CarsBodiesChangeScript
  /// The brake button is held. Class-wide, so a brake held while a scene changes
  /// would leave my car standing in the next race: every race starts it released.
  static inline bool down = false;
  /// Releases the class-wide brake for a new race (the creation step calls it;
  /// resetRaceState() in race/race_state.h too).
  static void resetForNewRace() { down = false; }
  bool reverse = false;  ///< the back button is held

  /// Brake button pointer-down.
  void BtnBrakeTouchClicked();
  /// Brake button pointer-up: my car drives itself again.
  void brakeBtnRelease();
  /// Back button pointer-down: the driver is switched off and the car brakes.
  void BtnBackTouchClicked();
  /// Back button pointer-up: the driver is switched on again.
  void BtnBackTouchReleased();

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  bool pressedHere_ = false;  // the brake was pressed on these buttons
  void copyMyCar();
  UserInputDriver* driver() const;
  CarDrive* controller() const;
};

}  // namespace bl
