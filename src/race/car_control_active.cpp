/*
 * Takes the car bodies from their builders and switches on what lets them race. start() first
 * copies the bodies into this object's handles, and the later steps reach the cars through myCar
 * and enemies(), so the builders must have made their cars before this object starts. Sound
 * follows Countdown::isSoundOn, which Countdown::start() sets before its sequence activates the
 * car-activation object. The stuck detection is left to a sequence that start() launches last.
 */
#include "race/car_control_active.h"

#include "cars/car_layout.h"
#include "cars/cars_bodies_change_script.h"
#include "cars/check_if_car_is_moving_script.h"
#include "cars/enemy_cars_bodies_script.h"
#include "cars/user_input_driver.h"
#include "cars/vehicle_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/engine_sound.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"
#include "platform/core/time.h"
#include "race/countdown.h"
#include "race/race_record.h"

namespace bl {

namespace {

template <class T>
void enableOn(GameObject* car) {
  if (!car) return;
  if (auto* c = car->getComponent<T>()) c->setEnabled(true);
}

Ref<GameObject> enemyBodyOf(const Ref<GameObject>& place) {
  if (!place) return {};
  auto* builder = place->getComponent<EnemyCarsBodiesScript>();
  return builder ? builder->enemyCar : Ref<GameObject>{};
}

}  // namespace

// Built afresh on each call from the current handles. Null entries stay in the list, so whoever
// loops over it must accept null, as enableOn() and disableWheelHubSounds() do.
std::vector<GameObject*> CarControlActive::enemies() const {
  std::vector<GameObject*> all = {car_enemy1.get(), car_enemy2.get(), car_enemy3.get()};
  for (const Ref<GameObject>& car : extraEnemies_) all.push_back(car.get());
  return all;
}

void CarControlActive::start() {
  // This game time is the zero from which standingsOf() counts race times and the first lap.
  RaceRecord::recordStart(Time::time());
  if (CarsBodiesChangeObject) {
    if (auto* builder = CarsBodiesChangeObject->getComponent<CarsBodiesChangeScript>()) myCar = builder->myCar;
  }
  car_enemy1 = enemyBodyOf(CarsBodiesEnemyPlaceObject_1);
  car_enemy2 = enemyBodyOf(CarsBodiesEnemyPlaceObject_2);
  car_enemy3 = enemyBodyOf(CarsBodiesEnemyPlaceObject_3);
  extraEnemies_.clear();
  for (const Ref<GameObject>& place : extraEnemyPlaces) extraEnemies_.push_back(enemyBodyOf(place));
  if (!myCar) logWarning("release: my car has no body");

  enableOn<VehicleController>(myCar.get());
  enableOn<UserInputDriver>(myCar.get());
  for (GameObject* e : enemies()) enableOn<VehicleController>(e);
  for (GameObject* e : enemies()) enableOn<AiDriver>(e);
  for (GameObject* e : enemies()) enableOn<WaypointProgressTracker>(e);

  if (TheMarkerToCalculateRank) TheMarkerToCalculateRank->setActive(true);

  if (Countdown::isSoundOn) {
    enableOn<EngineSound>(myCar.get());
    for (GameObject* e : enemies()) enableOn<EngineSound>(e);
  } else {
    disableWheelHubSounds(myCar.get());
    for (GameObject* e : enemies()) disableWheelHubSounds(e);
  }
  startSequence(enableCheckIfCarIsMovingScript());
}

Sequence CarControlActive::enableCheckIfCarIsMovingScript() {
  // The cars are looked up after the wait, so no raw pointer is held across the 5 s.
  co_await waitSeconds(5.0f);
  enableOn<checkIfCarIsMovingScript>(myCar.get());
  for (GameObject* e : enemies()) enableOn<checkIfCarIsMovingScript>(e);
}

void CarControlActive::disableWheelHubSounds(GameObject* theCar) {
  if (!theCar) return;
  // The engine sound goes off before the hub lookup, so a car without hubs still loses it.
  if (auto* sound = theCar->getComponent<EngineSound>()) sound->setEnabled(false);
  GameObject* hubs = theCar->child(carlayout::kWheelHubs);
  if (!hubs) {
    logDiag("silencing '", theCar->name(), "': no wheel hubs (child ", carlayout::kWheelHubs, ")");
    return;
  }
  for (GameObject* hub : hubs->children()) {
    auto* audio = hub->getComponent<AudioSource>();
    if (!audio) {
      logDiag("silencing '", theCar->name(), "': hub '", hub->name(), "' has no audio source");
      return;
    }
    audio->setEnabled(false);
  }
}

}  // namespace bl
