/*
 * Switches off its own object and an optional linked one once the gate check accepts the contact.
 */
#include "race/active_lap_complete_script.h"

#include "race/my_car_gate.h"

namespace bl {

void ActiveLapCompleteScript::onTriggerEnter(const TriggerContact& contact) {
  if (!myCarPassesGate(contact)) return;
  gameObject().setActive(false);
  if (auto* o = cubePointObject.get()) o->setActive(false);
}

}  // namespace bl
