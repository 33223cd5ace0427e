/*
 * Tests the car's own tag first, then reads the number from the enclosing start place's name.
 */
#include "cars/racer_index.h"

#include "cars/enemy_cars_bodies_script.h"

namespace bl {

int racerIndex(const GameObject& car) {
  if (car.compareTag("MyCarTag")) return 0;
  const auto* place = car.getComponentInParent<EnemyCarsBodiesScript>();
  return place ? EnemyCarsBodiesScript::placeNumber(place->gameObject().name()) : 0;
}

}  // namespace bl
