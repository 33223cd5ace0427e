/*
 * Shows my car's lap count and acts once when it reaches the race's length. start() collects the
 * four bodies from their builders, update() watches LapNumber, and RaceFinishRun() uses the
 * collected handles.
 */
#include "race/lap_complete.h"

#include "cars/cars_bodies_change_script.h"
#include "cars/enemy_cars_bodies_script.h"
#include "race/car_parts.h"
#include "race/label_text.h"
#include "race/lap_rules.h"

namespace bl {

namespace {
Ref<GameObject> enemyBodyAt(const Ref<GameObject>& place) {
  GameObject* p = place.get();
  auto* builder = p ? p->getComponent<EnemyCarsBodiesScript>() : nullptr;
  return builder ? builder->enemyCar : Ref<GameObject>();
}
}  // namespace

void LapComplete::resetForNewRace() {
  LapNumber = 0;
  num_of_points_i_go = 0;
  lastPointName.reset();
  twoLastPointName.reset();
}

void LapComplete::start() {
  // LapNumber is class-wide and may still hold the last race's 3; without this reset the first
  // update() would stop the cars at once.
  resetForNewRace();
  isPlaying = true;
  GameObject* mine = CarsBodiesChangeObject.get();
  auto* builder = mine ? mine->getComponent<CarsBodiesChangeScript>() : nullptr;
  myCar = builder ? builder->myCar : Ref<GameObject>();
  car_enemy1 = enemyBodyAt(CarsBodiesEnemyPlaceObject_1);
  car_enemy2 = enemyBodyAt(CarsBodiesEnemyPlaceObject_2);
  car_enemy3 = enemyBodyAt(CarsBodiesEnemyPlaceObject_3);
}

void LapComplete::update() {
  showText(LapNumberBox, std::to_string(LapNumber));
  // LapNumber stays at 3 after the finish, so isPlaying is what keeps the stop from repeating
  // every frame.
  if (LapNumber == kRaceLaps && isPlaying) {
    isPlaying = false;
    RaceFinishRun();
  }
}

void LapComplete::RaceFinishRun() {
  for (const Ref<GameObject>* car : {&myCar, &car_enemy1, &car_enemy2, &car_enemy3})
    if (GameObject* body = car->get()) disableVehicleController(*body);
}

}  // namespace bl
