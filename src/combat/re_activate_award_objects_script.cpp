/*
 * Shows a group of four award boxes again a fixed delay after a car passes, with a flag that
 * ignores further touches while the wait is pending.
 */
#include "combat/re_activate_award_objects_script.h"

#include "combat/combat_common.h"

namespace bl {

void ReActivateAwardObjectsScript::onTriggerEnter(const TriggerContact& contact) {
  if (FirstTriggerHappened || !contact.other) return;
  GameObject* root = ancestor(*contact.other, 2);
  if (!isCar(root)) return;
  FirstTriggerHappened = true;
  startSequence(reactivate());
}

Sequence ReActivateAwardObjectsScript::reactivate() {
  co_await waitSeconds(kDelay);
  Ref<GameObject> boxes[4] = {award1, award2, award3, award4};
  // Hiding every box first makes one that is still shown switch on afresh too.
  for (auto& b : boxes)
    if (GameObject* o = b.get()) o->setActive(false);
  for (auto& b : boxes)
    if (GameObject* o = b.get()) o->setActive(true);
  FirstTriggerHappened = false;
}

}  // namespace bl
