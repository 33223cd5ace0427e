/*
 * Flies one side rocket at its target, judges what it touches and carries a hit through to the
 * rocket's removal. The frame update steers until a touch counts; touch then closes mayCountHit,
 * pushes the car and records the hit, and a sequence hides the rocket, stuns the car, waits and
 * explodes. The hidden rocket has to outlive that wait because the sequences are its own.
 */
#include "combat/right_rocket_script.h"

#include "combat/car_stun.h"
#include "combat/combat_common.h"
#include "combat/combat_fx.h"
#include "combat/hit_effects.h"
#include "combat/hit_sphere_script.h"
#include "combat/right_rocket_create_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace bl {

void RightRocketScript::start() {
  createTime = static_cast<float>(Time::time());
  // Copied once, because the launcher's shared target changes with each rocket and this one must
  // keep its own.
  targetEnemy = RightRocketCreateScript::target;
  logDiag("side rocket from '", carShooterName, "' at '", targetEnemy ? targetEnemy->name() : std::string("?"),
          "'");
  soundSource = gameObject().getComponentInParent<AudioSource>();
}

void RightRocketScript::update() {
  if (static_cast<float>(Time::time()) - createTime > timeToDestroy) {
    if (!removeHitEffects(HitMuzzleInstance, HitParticleInstance)) logDiag("side rocket: no hit effects");
    // The timeout also runs while a hit is being played out. A hit on an enemy at 24.5 s would
    // lead to removal at 25.9 s, so the timeout comes first; removing_ keeps the two paths from
    // both destroying the rocket.
    if (!removing_) {
      removing_ = true;
      destroy(gameObject());
    }
    return;
  }
  rocketFollowTarget();
  if (!hidden_)
    CombatFx::emit(Fx::Trail, transform().position() - transform().forward() * 0.6f, 1, -transform().forward());
}

void RightRocketScript::rocketFollowTarget() {
  GameObject* target = targetEnemy.get();
  if (!target) return;
  Transform& t = transform();
  const float dt = Time::deltaTime();
  const glm::vec3 to = target->transform().position() + glm::vec3(0, 0.8f, 0) - t.position();
  // Turns by a share of the remaining angle: at 0.02 s a frame, 10 * 0.02 is 0.2 of it, and frames
  // of 0.1 s or longer turn fully. The length check avoids normalizing a zero vector when the
  // rocket sits on its aim point.
  if (glm::dot(to, to) > 1e-6f)
    t.setRotation(glm::slerp(t.rotation(), lookRotation(glm::normalize(to)), std::min(1.0f, turnInTime * dt)));
  t.setPosition(t.position() + t.forward() * (rocketForce * dt));
}

void RightRocketScript::onCollisionEnter(const CollisionContact& contact) {
  touch(touchedCar(contact.other, nullptr));
}

void RightRocketScript::onTriggerEnter(const TriggerContact& contact) {
  touch(touchedCar(contact.other, contact.otherBody));
}

void RightRocketScript::touch(GameObject* other) {
  logDiag("side rocket touches '", other ? other->name() : std::string("?"), "'");
  GameObject* target = targetEnemy.get();
  if (!other || !target || !mayCountHit) return;
  if (other->name() == carShooterName)
    return;  // leaving its own car, which is of its targets' kind for an enemy
  const bool sameKind = (isEnemyCar(other) && isEnemyCar(target)) || (isMyCar(other) && isMyCar(target));
  if (!sameKind) return;
  // Asked only once the touch would otherwise count, because the question itself can make the
  // car's sphere remove the rocket, and before anything is pushed or scored.
  if (projectileGone(gameObject(), *other)) return;
  mayCountHit = false;
  spawnHitEffects(HitMuzzle, HitParticle, *other, HitMuzzleInstance, HitParticleInstance);
  playIfQuiet(soundSource.get());
  if (shooterIsMyCar) {
    int score = 0;
    if (!hasCollide) {
      hasCollide = true;
      score = kScore;
      addFightScore(kScore);
    }
    pushCar(*other, transform().up(), kPush);
    auto hit = CombatRecord::recordHit(carShooterName, true, Weapon::SideRocket, *other, kPush, score);
    startSequence(disableCarControl(other, true, hit));
  } else {
    pushCar(*other, other->transform().up(), kPush);
    auto hit = CombatRecord::recordHit(carShooterName, false, Weapon::SideRocket, *other, kPush, 0);
    startSequence(disableCarControl(other, !isMyCar(other), hit));
  }
}

// The stun runs on the car (CarStun); the rocket hides, waits the same time
// (and my car's extra second) and explodes.
Sequence RightRocketScript::disableCarControl(Ref<GameObject> car, bool carAi, CombatRecord::HitId hit) {
  hidden_ = true;
  if (auto* c = gameObject().getComponent<CapsuleCollider>()) c->setEnabled(false);
  if (GameObject* c0 = gameObject().child(0)) c0->setActive(false);
  if (GameObject* c1 = gameObject().child(1))
    c1->setActive(false);
  else
    logDiag("side rocket has no child 1");
  explosionBurst(transform().position());
  if (GameObject* c = car.get()) {
    if (!CarStun::stun(*c, carAi, carAi ? kAiStun : kMyCarStun, hit))
      logDiag("side rocket: cannot stun '", c->name(), "'");
  }
  targetEnemy = Ref<GameObject>();  // hidden, it stays where it burst
  // Counting the 0.4 s in rightRocketExplode, the rocket goes 1.4 s after hitting an enemy (1.0 +
  // 0.4) and 1.6 s after hitting my car (0.2 + 1.0 + 0.4).
  co_await waitSeconds(carAi ? kAiStun : kMyCarStun);
  if (!carAi) co_await waitSeconds(kMyCarAfterStun);
  startSequence(rightRocketExplode());
}

Sequence RightRocketScript::rightRocketExplode() {
  // Reopening this counts no second hit, since touch returns early while targetEnemy is empty.
  mayCountHit = true;
  logDiag("side rocket explodes");
  removeHitEffects(HitMuzzleInstance, HitParticleInstance);
  co_await waitSeconds(0.4f);
  if (!removing_) {
    removing_ = true;
    destroy(gameObject());
  }
}

}  // namespace bl
