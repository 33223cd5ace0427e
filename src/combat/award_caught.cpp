/*
 * Serves award boxes to cars, spins the boxes and switches off what enters a TakeAward trigger. A
 * valid entry closes the box through catchAward, wakes the car's award script and starts the
 * sequence that hides the box.
 */
#include "combat/award_caught.h"

#include "combat/combat_common.h"
#include "combat/hit_sphere_script.h"
#include "combat/picked_random_award_script.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace bl {

void AwardCaught::onTriggerEnter(const TriggerContact& contact) {
  logDiag("award box '", gameObject().name(), "' entered by '", contact.other ? contact.other->name() : "?",
          "'");
  if (!contact.other || catchAward) return;
  // Searched up through the parents, because the collider that enters may sit below the car's
  // root.
  auto* award = contact.other->getComponentInParent<PickedRandomAwardScript>();
  if (!award) return;
  // The car's body takes a box, not its ramming sphere: the sphere reaches
  // metres round the car and would take the neighbouring box too.
  if (const GameObject* car = &award->gameObject(); contact.other == car->child(HitSphereScript::kSphereChild))
    return;
  catchAward = true;
  playGated(gameObject().getComponent<AudioSource>());
  award->caughtBoxWaiting = true;
  award->setEnabled(true);
  startSequence(disappearCoinObject());
}

Sequence AwardCaught::disappearCoinObject() {
  co_await waitSeconds(0.1f);
  catchAward = false;
  gameObject().setActive(false);
}

void CoinRotate::start() {
  if (Application::headless()) setEnabled(false);
}

void CoinRotate::update() {
  Transform& t = transform();
  // Multiplying on the left turns about the world's axis even for a tilted box; 60 frames give 18
  // degrees.
  t.setRotation(glm::angleAxis(glm::radians(0.3f), glm::vec3(0, 1, 0)) * t.rotation());
}

void TakeAward::onTriggerEnter(const TriggerContact& contact) {
  // Only the object that entered goes off, not its parents.
  if (contact.other && !contact.other->compareTag("Award")) contact.other->setActive(false);
}

}  // namespace bl
