#include "race/race_finish.h"

#include "cars/cars_bodies_change_script.h"
#include "cars/user_input_driver.h"
#include "cars/vehicle_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"

namespace bl {

namespace {
// Brake on each wheel once my car is through, N·m: a gentle stop over a few
// seconds (the controller is off, so nothing else would take its last throttle away).
constexpr float kRollOutBrake = 900.0f;
}  // namespace

void RaceFinish::start() { findMyCar(); }

void RaceFinish::findMyCar() {
  if (MyCar.alive()) return;
  if (GameObject* o = CarsBodiesChangeObject.get())
    if (auto* builder = o->getComponent<CarsBodiesChangeScript>()) MyCar = builder->myCar;
}

void RaceFinish::onTriggerEnter(const TriggerContact&) {
  if (fired_) return;
  fired_ = true;
  // A trigger that wakes round a car hears it in the same step, before its creation step.
  findMyCar();
  logDiag("race finish trigger: my car's driving off, finish music on");
  if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);

  GameObject* car = MyCar.get();
  if (car) car->setActive(false);
  if (GameObject* trig = CompleteTrig.get()) trig->setActive(false);
  if (car) {
    if (auto* controller = car->getComponent<VehicleController>()) controller->setEnabled(false);
    if (auto* driver = car->getComponent<UserInputDriver>()) driver->setEnabled(false);
    car->setActive(true);
    for (WheelCollider* w : car->getComponentsInChildren<WheelCollider>()) {
      w->motorTorque = 0.0f;
      w->brakeTorque = kRollOutBrake;
    }
  }
  if (GameObject* music = LevelMusic.get()) music->setActive(false);
  if (AudioSource* finish = FinishMusic.get()) finish->play();
}

}  // namespace bl
