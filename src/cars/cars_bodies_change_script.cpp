/*
 * Builds the player's car from the stored model, poses it at the start place, then hands it to
 * setAttachment for dressing, the sound check and the brake controls. The enemy draw is enabled
 * first, so that happens even when the model has no template and start() returns without a car.
 */
#include "cars/cars_bodies_change_script.h"
#include "cars/selected_car.h"

#include "shared/store_keys.h"
#include "cars/car_dressing.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "cars/create_random_num_script.h"

namespace bl {

void CarsBodiesChangeScript::start() {
  if (GameObject* scene = theSceneGameObjects.get())
    if (auto* draw = scene->getComponent<CreateRandomNumScript>()) draw->setEnabled(true);

  const int model = selectedCarModel();
  GameObject* place = placeOfMyCarObject.get();
  // Without a start place the car stands at the origin, unrotated.
  const glm::vec3 pos = place ? place->transform().position() : glm::vec3(0.0f);
  const glm::quat rot = place ? place->transform().rotation() : glm::quat(1, 0, 0, 0);

  const CarTemplate* make = templateOf(myCarTemplates, model);
  if (!make) {
    logDiag("no car for selected_car ", model);
    return;
  }
  GameObject& body = (*make)();
  body.setParent(nullptr);
  body.transform().setPositionAndRotation(pos, rot);
  setAttachment(body);
}

void CarsBodiesChangeScript::setAttachment(GameObject& body) {
  myCar = body;
  dressCarBody(body, storedDressing());
  startSequence(checkDisableAudios(Ref<GameObject>(body)));
  if (GameObject* brakes = brakeManager.get()) brakes->setActive(true);
}

}  // namespace bl
