/*
 * Swaps this gate for cubePointObject; when that is unset, the gate still goes off.
 */
#include "race/active_cube_point_object_script.h"

#include "race/my_car_gate.h"

namespace bl {

void ActiveCubePointObjectScript::onTriggerEnter(const TriggerContact& contact) {
  if (!myCarPassesGate(contact)) return;
  gameObject().setActive(false);
  if (auto* o = cubePointObject.get()) o->setActive(true);
}

}  // namespace bl
