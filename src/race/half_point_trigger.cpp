/*
 * Turns my car's pass into a swap of gates; a contact from another car changes nothing.
 */
#include "race/half_point_trigger.h"

#include "race/my_car_gate.h"

namespace bl {

void HalfPointTrigger::onTriggerEnter(const TriggerContact& contact) {
  if (!myCarPassesGate(contact)) return;
  if (auto* o = LapCompleteTriggerObject.get()) o->setActive(true);
  if (auto* o = halfPoinTriggerObject.get()) o->setActive(false);
}

}  // namespace bl
