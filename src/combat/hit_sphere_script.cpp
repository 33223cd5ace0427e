/*
 * Handles what a car's ramming sphere touches: other cars are pushed, and projectiles may be
 * destroyed. RamSphereContact sits on a child of the car and forwards its trigger contacts to
 * sphereTouched() on the parent, which deals with cars itself and passes the rest to
 * takesProjectile(). projectileGone() reaches that same check from the projectile's side, so
 * either order of contact ends alike. A hidden sphere does nothing.
 */
#include "combat/hit_sphere_script.h"

#include <algorithm>

#include "combat/car_stun.h"
#include "combat/combat_common.h"
#include "combat/combat_fx.h"
#include "combat/combat_record.h"
#include "combat/bullet_explode_script.h"
#include "combat/right_rocket_script.h"
#include "combat/rocket_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bl {

namespace {
// The car that fired a projectile, as the projectile names it.
const std::string* shooterOf(const GameObject& projectile) {
  // An object with none of these three scripts has no known shooter, and nullptr says so.
  if (auto* b = projectile.getComponent<BulletExplodeScript>()) return &b->carShooterName;
  if (auto* r = projectile.getComponent<RocketScript>()) return &r->carShooterName;
  if (auto* s = projectile.getComponent<RightRocketScript>()) return &s->carShooterName;
  return nullptr;
}
}  // namespace

void HitSphereScript::start() {
  // The crash sound is the second audio source; with fewer than two, noise2 is left as it was.
  if (gameObject().getComponents<AudioSource>().size() >= 2) noise2 = gameObject().getComponent<AudioSource>(1);
}

void HitSphereScript::onCollisionEnter(const CollisionContact& contact) {
  if (!isCar(contact.other)) return;
  // The behaviour is off until the first sphere award, so its creation step may
  // not have run yet; every car's crash should still sound.
  if (!started()) start();
  playGated(noise2.get());
}

void HitSphereScript::sphereTouched(GameObject* other, GameObject* otherBody) {
  GameObject* ball = sphere();
  if (!ball || !ball->activeInHierarchy() || !other) return;
  GameObject& self = gameObject();
  // Another car's sphere touching ours is that car's business, not a ram.
  if (otherBody && otherBody != &self && other == otherBody->child(kSphereChild)) return;
  GameObject* car = touchedCar(other, otherBody);
  // Touching the car's own parts is no ram; they fall through to takesProjectile(), which turns
  // down anything without the projectile tag.
  if (car && car != &self) {
    const double now = Time::time();
    // Expired entries and cars that are gone leave the list before the search, so a car can be
    // rammed again once kRamRepeatSeconds have passed.
    recent_.erase(std::remove_if(recent_.begin(), recent_.end(),
                                 [&](const Rammed& r) { return !r.car || now - r.at >= kRamRepeatSeconds; }),
                  recent_.end());
    // A car entering again within that time, perhaps through another of its colliders, is ignored.
    // Its time is not renewed, so the wait runs from the ram that counted.
    for (const Rammed& r : recent_)
      if (r.car.get() == car) return;
    recent_.push_back({car, now});
    // My sphere pushes, stuns and can score, but only against enemies. An enemy's sphere pushes
    // any other car, without stun or score.
    if (isMyCar(&self) && isEnemyCar(car)) {
      pushCar(*car, self.transform().up(), kPush);
      int score = 0;
      // Only a ram made while hasCollide is clear scores; later ones still push and stun, and are
      // recorded with 0 points.
      if (!hasCollide) {
        hasCollide = true;
        score = kScore;
        addFightScore(kScore);
      }
      auto hit = CombatRecord::recordHit(self.name(), true, Weapon::Sphere, *car, kPush, score);
      // The hit id lets the stun write its start and end into the hit just recorded.
      CarStun::stun(*car, true, kStun, hit);
      CombatFx::emit(Fx::Spark, car->transform().position() + glm::vec3(0, 1, 0), 14);
      logDiag("my sphere rams '", car->name(), "'");
    } else if (isEnemyCar(&self)) {
      pushCar(*car, self.transform().up(), kPush);
      CombatRecord::recordHit(self.name(), false, Weapon::Sphere, *car, kPush, 0);
      CombatFx::emit(Fx::Spark, car->transform().position() + glm::vec3(0, 1, 0), 14);
      logDiag("'", self.name(), "' sphere rams '", car->name(), "'");
    }
    return;
  }
  // A projectile of another car running into my sphere is destroyed.
  takesProjectile(otherBody ? *otherBody : *other);
}

// True means the sphere has taken the projectile, so its own hit must not count.
bool HitSphereScript::takesProjectile(GameObject& projectile) {
  GameObject* ball = sphere();
  GameObject& self = gameObject();
  if (!ball || !ball->activeInHierarchy() || !isMyCar(&self) || !projectile.compareTag(kWeaponBulletTag))
    return false;
  const std::string* shooter = shooterOf(projectile);
  // My own shots pass through my sphere; a projectile with an unknown shooter does not.
  if (shooter && *shooter == self.name()) return false;
  // Several contacts can report one projectile in a step; the sparks and the destroy happen once,
  // but the answer stays true.
  if (!projectile.destroyPending()) {
    CombatFx::emit(Fx::Spark, projectile.transform().position(), 6);
    destroy(projectile);
  }
  return true;
}

bool projectileGone(GameObject& projectile, GameObject& car) {
  // Asked first, so a projectile already on its way out counts as gone whatever car it touches.
  if (projectile.destroyPending()) return true;
  auto* sphere = car.getComponent<HitSphereScript>();
  return sphere && sphere->takesProjectile(projectile);
}

void RamSphereContact::onTriggerEnter(const TriggerContact& contact) {
  GameObject* car = gameObject().parent();
  if (auto* sphere = car ? car->getComponent<HitSphereScript>() : nullptr)
    sphere->sphereTouched(contact.other, contact.otherBody);
}

void ActiveHealScript::start() {
  logDiag("heal object on '", gameObject().parent() ? gameObject().parent()->name() : std::string("?"), "'");
  carParent = gameObject().parent();
}

}  // namespace bl
