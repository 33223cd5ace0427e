/*
 * Carries a rocket from launch to removal. The lock read at launch fixes how it flies: a homing
 * rocket is moved through its transform each frame, a straight one gets its velocity once and is
 * swept ahead in the physics step. Contacts and sweep hits meet in hitObject, which explodes the
 * rocket on a countable car hit and otherwise waits to see whether it rests. Lifetime, hit and
 * rest can each start the explosion, so exploded_ and removing_ keep the blast and the removal to
 * one time.
 */
#include "combat/rocket_script.h"

#include "combat/combat_common.h"
#include "combat/combat_fx.h"
#include "combat/combat_record.h"
#include "combat/hit_effects.h"
#include "combat/hit_sphere_script.h"
#include "combat/rocket_create_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bl {

void RocketScript::start() {
  logDiag("rocket from '", carShooterName, "'");
  soundSource = gameObject().getComponentInParent<AudioSource>();
  createTime = static_cast<float>(Time::time());
  // The lock is copied once here, so a later change of the class-wide target does not redirect a
  // rocket in flight.
  if (!readsOwnLock) targetOnHit = LockTargetScript::target;
  GameObject* t = targetOnHit.get();
  const bool homes = readsOwnLock ? isCar(t) && t->name() != carShooterName : shooterCarIsMy && isEnemyCar(t);
  if (homes) {
    isStraight = false;
    targetEnemy = targetOnHit;
  } else {
    ShootToStraight();
  }
}

void RocketScript::ShootToStraight() {
  if (auto* body = gameObject().getComponent<Rigidbody>())
    body->setVelocity(transform().forward() * kStraightSpeed);
}

void RocketScript::update() {
  if (static_cast<float>(Time::time()) - createTime > timeToDestroy && !timeEnded) {
    timeEnded = true;
    logDiag("rocket lifetime over");
    startSequence(rocketExplode());
  }
  if (!isStraight) rocketFollowTarget();
  if (!exploded_)
    CombatFx::emit(Fx::Trail, transform().position() - transform().forward() * 0.8f, 1, -transform().forward());
}

void RocketScript::rocketFollowTarget() {
  GameObject* target = targetEnemy.get();
  if (!target) return;
  Transform& t = transform();
  const float dt = Time::deltaTime();
  const Transform& aim = target->transform();
  // The offset is turned by the target's rotation, so the aim point stays fixed on the car as it
  // steers.
  const glm::vec3 to = aim.position() + aim.rotation() * aimOffset - t.position();
  // Within 1 mm of the aim point there is no usable direction to normalize, so the heading is
  // kept.
  if (glm::dot(to, to) > 1e-6f) {
    const glm::quat want = lookRotation(glm::normalize(to));
    // Turns by a share of the remaining angle: 20 * 1/60 s is a third of it per frame, and from
    // 0.05 s a frame the cap makes it the whole angle.
    t.setRotation(glm::slerp(t.rotation(), want, std::min(1.0f, turnInTime * dt)));
  }
  t.setPosition(t.position() + t.forward() * (rocketForce * dt));
}

void RocketScript::fixedUpdate() {
  if (!isStraight || exploded_) return;
  auto* body = gameObject().getComponent<Rigidbody>();
  if (!body) return;
  const glm::vec3 v = body->velocity();
  const float travel = glm::length(v) * Time::fixedDeltaTime();
  if (travel < 1.0f) return;  // slow enough for the physics step to see its contacts
  RaycastHit hit;
  if (!Physics::raycast(transform().position(), v, travel, hit)) return;
  GameObject* body_ = hit.rigidbody ? &hit.rigidbody->gameObject() : nullptr;
  GameObject* other = touchedCar(hit.object, body_);
  if (!other) other = body_ ? body_ : hit.object;
  // The ray starts inside the rocket and may meet its own collider.
  if (other == &gameObject()) return;
  if (!isCar(other)) {
    // It strikes scenery: it stops there, and the rest check decides.
    transform().setPosition(transform().position() + glm::normalize(v) * std::max(0.0f, hit.distance - 0.4f));
    // Without speed the next sweep falls under the 1 m limit, so the same wall is not struck again
    // every step.
    body->stop();
  }
  hitObject(other);
}

void RocketScript::onCollisionEnter(const CollisionContact& contact) { hitObject(contact.other); }

void RocketScript::hitObject(GameObject* other) {
  logDiag("rocket touches '", other ? other->name() : std::string("?"), "'");
  if (!other) return;
  if (!carShooterName.empty() && other->name() != carShooterName) {
    if (isCar(other)) {
      if (!mayCountHit || projectileGone(gameObject(), *other)) return;
      mayCountHit = false;
      playIfQuiet(soundSource.get());
      spawnHitEffects(HitMuzzle, HitParticle, *other, HitMuzzleInstance, HitParticleInstance);
      int score = 0;
      float push = 0.0f;
      // Only a homing rocket has targetEnemy set; a straight one still records its hit, with push
      // 0 and score 0.
      if (targetEnemy) {
        push = kPush;
        pushCar(*other, transform().up(), kPush);
        if (shooterCarIsMy) {
          score = kScore;
          addFightScore(kScore);
        }
      }
      CombatRecord::recordHit(carShooterName, shooterCarIsMy, Weapon::Rocket, *other, push, score);
      startSequence(rocketExplode());
      return;
    }
    logDiag("rocket strikes scenery");
  }
  startSequence(isObjectMoving());
}

Sequence RocketScript::isObjectMoving() {
  co_await waitSeconds(1.0f);
  const glm::vec3 before = transform().position();
  co_await waitSeconds(0.2f);
  const glm::vec3 d = transform().position() - before;
  // The distance is squared: 0.4 means about 0.63 m in 0.2 s, or 3.2 m/s. A faster rocket is left
  // to a later contact or its lifetime.
  if (glm::dot(d, d) < 0.4f) {
    logDiag("rocket came to rest");
    startSequence(rocketExplode());
  }
}

Sequence RocketScript::rocketExplode() {
  logDiag("rocket explodes");
  if (removing_) co_return;
  mayCountHit = true;
  if (auto* c = gameObject().getComponent<CapsuleCollider>()) c->setEnabled(false);
  if (GameObject* c0 = gameObject().child(0)) c0->setActive(false);
  if (GameObject* c1 = gameObject().child(1))
    c1->setActive(false);
  else
    logDiag("rocket has no child 1");
  if (!exploded_) {
    exploded_ = true;
    playIfQuiet(soundSource.get());  // the boom of a rocket that struck scenery or ran out, too
    // Hidden and without its collider it would fly on unseen; the blast stays where it hit.
    if (auto* body = gameObject().getComponent<Rigidbody>()) body->stop();
    explosionBurst(transform().position());
  }
  co_await waitSeconds(0.2f);
  if (!removeHitEffects(HitMuzzleInstance, HitParticleInstance)) logDiag("rocket: no hit effects to remove");
  co_await waitSeconds(0.4f);
  // Checked again because another run of this sequence may have removed the rocket during the
  // waits.
  if (!removing_) {
    removing_ = true;
    destroy(gameObject());
  }
}

}  // namespace bl
