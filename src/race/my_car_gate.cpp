/*
 * Walks two parents up from the entering collider, testing each pointer first, and compares the
 * tag there.
 */
#include "race/my_car_gate.h"

#include "platform/core/object.h"
#include "race/lap_rules.h"

namespace bl {

bool myCarPassesGate(const TriggerContact& contact) {
  GameObject* o = contact.other;
  if (!o || !o->parent() || !o->parent()->parent()) return false;
  return o->parent()->parent()->compareTag(kMyCarTag);
}

}  // namespace bl
