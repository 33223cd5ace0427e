/*
 * Turns a fire request into a volley: fixedUpdate decides when one starts, and the ShootRocket
 * sequence then spawns one rocket for each listed car. A rocket gets its aim through the static
 * `target` and its shooter through fields set right after it is spawned. The list of cars is built
 * once in start, and each volley works on its own copy.
 */
#include "combat/right_rocket_create_script.h"

#include "combat/combat_common.h"
#include "combat/combat_fx.h"
#include "combat/combat_record.h"
#include "combat/picked_random_award_script.h"
#include "combat/right_rocket_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "race/lap_rules.h"

namespace bl {

GameObject* RightRocketCreateScript::car() const { return ancestor(gameObject(), 2); }

void RightRocketCreateScript::start() {
  soundSource = gameObject().getComponentInParent<AudioSource>();
  if (auto* f = muzzleFlash.get()) f->stop();
  std::vector<GameObject*> cars = findAllWithTag(kEnemyCarTag);
  for (GameObject* c : findAllWithTag(kMyCarTag)) cars.push_back(c);
  GameObject* owner = car();
  if (!owner) return;
  // The owner is told apart by name, the same key the rocket later uses to ignore its own shooter.
  for (GameObject* c : cars)
    if (c->name() != owner->name()) targetsList.emplace_back(c);
}

void RightRocketCreateScript::fixedUpdate() {
  GameObject* owner = car();
  shooterCarIsMy = isMyCar(owner);
  if (!owner) return;
  const float now = static_cast<float>(Time::time());
  if (isMyCar(owner) && Input::getButton("Fire1") && nextFire < now) {
    // The time is moved on before the sequence starts, so the next physics steps do not start a
    // second volley while the button is still held.
    nextFire = now + fireRate;
    startSequence(ShootRocket(targetsList));
  }
  if (isEnemyCar(owner) && now > nextFire) {
    nextFire = now + fireRate;
    startSequence(ShootRocket(targetsList));
  }
}

Sequence RightRocketCreateScript::ShootRocket(std::vector<Ref<GameObject>> enemyObjects) {
  for (size_t i = 0; i < enemyObjects.size(); ++i) {
    // The rocket copies this static in its own start(), so it has to be set before the rocket is
    // spawned.
    target = enemyObjects[i];
    playIfQuiet(soundSource.get());
    flashMuzzle(muzzleFlash.get(), 10);
    GameObject* rocket = instantiate(rightRocketRigidBody, transform().position(), transform().rotation());
    GameObject* owner = car();
    if (rocket) {
      if (auto* script = rocket->getComponent<RightRocketScript>()) {
        script->carShooterName = owner ? owner->name() : std::string();
        script->shooterIsMyCar = isMyCar(owner);
      }
      if (owner) CombatRecord::recordShot(*owner, Weapon::SideRocket);
    }
    co_await waitSeconds(kVolleyGap);
    // The gap has passed after the last rocket too, so the award ends 1.6 + 1 = 2.6 s after the
    // last launch. With three targets the whole sequence takes 3 * 1.6 + 1 = 5.8 s, just inside
    // the default fireRate of 6 s.
    if (i + 1 == enemyObjects.size()) {
      co_await waitSeconds(1.0f);
      if (GameObject* c = car())
        if (auto* award = c->getComponent<PickedRandomAwardScript>()) award->readyToGetNewAward = true;
      if (GameObject* awardObject = gameObject().parent()) awardObject->setActive(false);
    }
  }
}

}  // namespace bl
