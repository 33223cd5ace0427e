/*
 * Tells cars from other objects by their tags, and applies the side effects of a hit: force, sound
 * and score. The tag tests accept null, so touchedCar() can take a contact's object and body
 * unchecked.
 */
#include "combat/combat_common.h"

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "shared/race_switches.h"
#include "race/lap_rules.h"
#include "race/my_car_score_script.h"

namespace bl {

bool isMyCar(const GameObject* o) { return o && o->compareTag(kMyCarTag); }
bool isEnemyCar(const GameObject* o) { return o && o->compareTag(kEnemyCarTag); }
bool isCar(const GameObject* o) { return isMyCar(o) || isEnemyCar(o); }

std::vector<GameObject*> raceCars() {
  std::vector<GameObject*> cars = findAllWithTag(kEnemyCarTag);
  for (GameObject* c : findAllWithTag(kMyCarTag)) cars.push_back(c);
  return cars;
}

// The collider's own object wins over its body when both are cars.
GameObject* touchedCar(GameObject* object, GameObject* body) {
  if (isCar(object)) return object;
  if (isCar(body)) return body;
  return nullptr;
}

GameObject* ancestor(const GameObject& o, int levels) {
  GameObject* a = const_cast<GameObject*>(&o);
  // Running out of parents ends the climb early and yields nullptr; zero levels gives the object
  // itself.
  for (int i = 0; i < levels && a; ++i) a = a->parent();
  return a;
}

void pushCar(GameObject& car, glm::vec3 direction, float force) {
  // The force is not scaled by mass, so a heavier car gains less speed from the same push.
  if (auto* body = car.getComponent<Rigidbody>()) body->addForce(direction * force, ForceMode::Force);
}

void playIfQuiet(AudioSource* source) {
  if (source && !source->isPlaying() && RaceSwitches::isSoundOn) source->play();
}

void playGated(AudioSource* source) {
  if (source && RaceSwitches::isSoundOn) source->play();
}

void addFightScore(int points) { MyCarScoreScript::levelScore += points; }

}  // namespace bl
