#include "cars/brake_touch.h"

#include "cars/cars_bodies_change_script.h"
#include "cars/user_input_driver.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/vehiclekit/car_drive.h"

namespace bl {

namespace {
// The brake button's move: slight left, no throttle, foot brake 0.1, handbrake
// far past 1 (clamped to full, so the rear wheels lock).
constexpr float kBrakeSteer = -0.1f;
constexpr float kBrakeAccel = -0.1f;
constexpr float kBrakeFoot = -0.1f;
constexpr float kBrakeHand = 9000000.0f;
}  // namespace

void BrakeTouch::copyMyCar() {
  if (GameObject* o = CarsBodiesChangeObject.get())
    if (auto* builder = o->getComponent<CarsBodiesChangeScript>()) myCar = builder->myCar;
}

UserInputDriver* BrakeTouch::driver() const {
  GameObject* car = myCar.get();
  return car ? car->getComponent<UserInputDriver>() : nullptr;
}

CarDrive* BrakeTouch::controller() const {
  GameObject* car = myCar.get();
  return car ? car->getComponent<CarDrive>() : nullptr;
}

void BrakeTouch::start() {
  // A brake held in the last scene (its release never came) is let go; one
  // pressed on these buttons already is kept.
  if (!pressedHere_) resetForNewRace();
  copyMyCar();
}

void BrakeTouch::BtnBrakeTouchClicked() {
  down = true;
  pressedHere_ = true;
}

void BrakeTouch::brakeBtnRelease() {
  if (UserInputDriver* d = driver()) d->isRunningCar = true;
  down = false;
}

void BrakeTouch::BtnBackTouchClicked() {
  if (UserInputDriver* d = driver()) d->setEnabled(false);
  if (CarDrive* c = controller()) c->Move(kBrakeSteer, kBrakeAccel, kBrakeFoot, kBrakeHand);
  reverse = true;
}

void BrakeTouch::BtnBackTouchReleased() {
  reverse = false;
  if (UserInputDriver* d = driver()) d->setEnabled(true);
}

void BrakeTouch::fixedUpdate() {
  if (!myCar.alive()) copyMyCar();
  if (!myCar.alive() || !(down || reverse)) return;
  CarDrive* car = controller();
  if (down) {
    if (UserInputDriver* d = driver()) d->isRunningCar = false;
    if (car) car->Move(kBrakeSteer, kBrakeAccel, kBrakeFoot, kBrakeHand);
  }
  if (reverse && car) car->Move(Input::acceleration().x, -1.0f, -1.0f, 0.0f);
  if (!car && (down || reverse)) logDiag("BrakeTouch: my car has no vehicle controller");
}

}  // namespace bl
