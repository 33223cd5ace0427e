/*
 * Flies one bullet in a straight line and settles what it touches. Each physics step sweeps the
 * stretch covered against bulletTargetBodies() and passes newly reached colliders to the ramming
 * sphere's script or to touch(). touch() spends the bullet's single car hit on a push, a record
 * and a stun, and handles trains. Both outcomes lead to bulletExplode(), unless update() finds the
 * lifetime over first.
 */
#include "combat/bullet_explode_script.h"

#include <algorithm>
#include <utility>

#include "combat/bullet_targets.h"
#include "combat/car_stun.h"
#include "combat/hit_sphere_script.h"
#include "combat/combat_common.h"
#include "combat/combat_fx.h"
#include "combat/combat_record.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bl {

void BulletExplodeScript::start() {
  soundSource = gameObject().getComponentInParent<AudioSource>();
  createTime = static_cast<float>(Time::time());
}

void BulletExplodeScript::update() {
  if (static_cast<float>(Time::time()) - createTime > timeToDestroy) {
    destroy(gameObject());
    return;
  }
  // The tracer: two sparks a frame along the bullet's path, into the shared pool.
  const glm::vec3 p = transform().position();
  CombatFx::emit(Fx::Tracer, p, 1, velocity);
  // The second spark trails by half a frame's travel to close the gap: at 120 m/s and 60 frames a
  // second the bullet moves 2 m, so it sits 1 m back.
  CombatFx::emit(Fx::Tracer, p - velocity * (0.5f * Time::deltaTime()), 1, velocity);
}

void BulletExplodeScript::fixedUpdate() {
  const glm::vec3 a = transform().position();
  // The whole stretch is tested, not just its end: at 120 m/s a step of 0.02 s covers 2.4 m,
  // enough to jump over a thin part.
  const glm::vec3 b = a + velocity * Time::fixedDeltaTime();
  transform().setPosition(b);
  // Parts reached this step, each with its body; a shown sphere wraps its car,
  // so touchedParts lists it first.
  std::vector<const void*> now;
  // Contacts are collected first and handled after the loop, so their effects do not run while the
  // shared target list is being walked. Handles are kept because one contact's effects may remove
  // another's object.
  std::vector<std::pair<BulletTargetPart, Ref<GameObject>>> entered;
  std::vector<BulletTargetPart> parts;
  for (const BulletTargetBody& t : bulletTargetBodies()) {
    parts.clear();
    touchedParts(t, a, b, radius, parts);
    for (const BulletTargetPart& p : parts) {
      now.push_back(p.collider);
      if (std::find(touching_.begin(), touching_.end(), p.collider) == touching_.end())
        entered.emplace_back(p, t.body);
    }
  }
  // The set is replaced, not merged, so a collider that is left and reached again counts as
  // entered anew.
  touching_.swap(now);
  for (auto& [part, bodyRef] : entered) {
    if (gameObject().destroyPending()) return;
    GameObject* o = part.object.get();
    GameObject* body = bodyRef.get();
    if (!o) continue;
    if (part.sphere) {
      if (auto* sphere = body ? body->getComponent<HitSphereScript>() : nullptr)
        sphere->sphereTouched(&gameObject(), &gameObject());
    } else {
      touch(o, body);
    }
  }
}

void BulletExplodeScript::touch(GameObject* other, GameObject* body) {
  if (!other) return;
  logDiag("bullet touches '", other->name(), "'");
  GameObject* car = touchedCar(other, body);
  // The shooter is recognised by name alone, so car names have to differ for a bullet to tell its
  // own car from another.
  const std::string& touchedName = car ? car->name() : other->name();
  if (touchedName != carShooterName && car && !hasCollide) {
    const glm::vec3 back = -transform().forward();
    // My bullet spends its hit only on an enemy car, while an enemy's spends it on any car but its
    // own, other enemies included.
    if (shooterIsMyCar && isEnemyCar(car)) {
      hasCollide = true;
      playIfQuiet(soundSource.get());
      pushCar(*car, back, kMyBulletPush);
      addFightScore(1);
      // The hit is recorded before the stun because the stun needs the returned id to stamp its
      // start and end.
      auto hit = CombatRecord::recordHit(carShooterName, true, Weapon::Gun, *car, kMyBulletPush, 1);
      CarStun::stun(*car, true, kAiStun, hit);
      startSequence(disableCarControl(car, true, kAiStun));
    } else if (!shooterIsMyCar) {
      hasCollide = true;
      playIfQuiet(soundSource.get());
      pushCar(*car, back, kEnemyBulletPush);
      logDiag("enemy bullet hits '", car->name(), "'");
      const bool ai = !isMyCar(car);
      auto hit = CombatRecord::recordHit(carShooterName, false, Weapon::Gun, *car, kEnemyBulletPush, 0);
      CarStun::stun(*car, ai, ai ? kAiStun : kMyCarStun, hit);
      startSequence(disableCarControl(car, ai, ai ? kAiStun : kMyCarStun));
    }
  }
  // This does not depend on hasCollide: a bullet that has already hit a car still bursts on a
  // train, which can end it sooner.
  if (other->compareTag(kTrainTag) || (body && body->compareTag(kTrainTag))) {
    burst();
    startSequence(bulletExplode());
  }
}

void BulletExplodeScript::burst() {
  if (auto* p = bulletParticle.get()) p->play();
  CombatFx::emit(Fx::Spark, transform().position(), 8, -transform().forward());
}

// The stun itself runs on the hit car (CarStun); here only the bullet's own
// end follows: it goes 0.1 s after the stun's time.
Sequence BulletExplodeScript::disableCarControl(Ref<GameObject> car, bool carAi, float seconds) {
  burst();
  logDiag("bullet stuns '", car ? car->name() : std::string("?"), "'", carAi ? "" : " (my car)");
  co_await waitSeconds(seconds);
  startSequence(bulletExplode());
}

Sequence BulletExplodeScript::bulletExplode() {
  // A car hit and a train touch can both lead here; the flag lets only the first one schedule the
  // destruction.
  if (exploding_) co_return;
  exploding_ = true;
  co_await waitSeconds(0.1f);
  destroy(gameObject());
}

}  // namespace bl
