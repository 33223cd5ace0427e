#include "combat/rocket_create_script.h"

#include <algorithm>

#include "cars/racer_index.h"
#include "combat/aim.h"
#include "combat/camera_shake_animation.h"
#include "combat/combat_common.h"
#include "combat/combat_fx.h"
#include "combat/combat_record.h"
#include "combat/rocket_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "shared/difficulty.h"

namespace bl {

namespace {
// An enemy launcher's pause between rockets, one stream per car.
constexpr std::string_view kFireRatePurpose = "enemy-rocket-rate";
// Where on its target an enemy's rocket steers, one stream per car.
constexpr std::string_view kAimPurpose = "enemy-rocket-aim";
}  // namespace

GameObject* RocketCreateScript::car() const { return ancestor(gameObject(), 2); }

void RocketCreateScript::start() {
  GameObject* shooter = car();
  rnd = Random(kFireRatePurpose, static_cast<uint32_t>(shooter ? racerIndex(*shooter) : 0));
  aimRandom_ = Random(kAimPurpose, static_cast<uint32_t>(shooter ? racerIndex(*shooter) : 0));
  aimErrorMetres_ = difficulty::currentRow().aimErrorMetres;
  if (auto* f = muzzleFlash.get()) f->stop();
  soundSource = gameObject().getComponentInParent<AudioSource>();
  if (GameObject* owner = car()) {
    if (bl::isMyCar(owner)) {
      cameraCube = findWithTag("CameraCubes");
      isMyCar = true;
    }
    logDiag("rocket launcher on '", owner->name(), "'");
  }
  shooterCarIsMy = false;
}

void RocketCreateScript::fixedUpdate() {
  GameObject* owner = car();
  if (bl::isMyCar(owner)) {
    shooterCarIsMy = true;
    isMyCar = true;
  }
  const float now = static_cast<float>(Time::time());
  if (isMyCar) {
    if (Input::getButton("Fire1") && now > nextFire) {
      logDiag("my car fires a rocket");
      nextFire = now + fireRate;
      flashMuzzle(muzzleFlash.get(), 10);
      startSequence(CameraShake());
      fireRocket();
      playIfQuiet(soundSource.get());
    }
  } else if (now > nextFire && enemyHasAim()) {
    fireRate = static_cast<float>(rnd.range(2, 4));
    nextFire = now + fireRate;
    flashMuzzle(muzzleFlash.get(), 10);
    fireRocket();
    playIfQuiet(soundSource.get());
  }
}

bool RocketCreateScript::enemyHasAim() const {
  // An enemy with a lock of its own holds its fire until it has a car in it;
  // one without (scene data that gives it none) fires on its own as ever.
  const LockTargetScript* lock = ownLock.get();
  return !lock || lock->locked;
}

void RocketCreateScript::fireRocket() {
  GameObject* owner = car();
  GameObject* rocket = instantiate(bulletRigidBody, transform().position(), transform().rotation());
  if (!rocket) return;
  if (auto* script = rocket->getComponent<RocketScript>()) {
    script->carShooterName = owner ? owner->name() : std::string();
    script->shooterCarIsMy = isMyCar;
    if (LockTargetScript* lock = isMyCar ? nullptr : ownLock.get()) {
      script->readsOwnLock = true;
      script->targetOnHit = lock->locked;
      script->aimOffset = aimErrorOffset(aimErrorMetres_, aimRandom_);
    }
  }
  if (owner) CombatRecord::recordShot(*owner, Weapon::Rocket);
}

Sequence RocketCreateScript::CameraShake() {
  Ref<GameObject> cube = cameraCube;
  auto* shake = cube ? cube->getComponent<CameraShakeAnimation>() : nullptr;
  if (!shake) co_return;
  if (!(cube->activeInHierarchy() && shake->enabled())) shake->setEnabled(true);
  co_await waitSeconds(0.2f);
  if (GameObject* c = cube.get())
    if (auto* s = c->getComponent<CameraShakeAnimation>()) s->setEnabled(false);
}

void LockTargetScript::start() {
  NotShootableMask = -257;
  if (ownLockOnly) return;
  if (GameObject* launcher = rocketCreateScript.get())
    if (auto* script = launcher->getComponent<RocketCreateScript>()) script->setEnabled(false);
}

void LockTargetScript::update() {
  // The target matters only to the rockets of the launcher it names, so the
  // probe looks only while that launcher is shown, and 20 times a second: a
  // sweep of a 5 m sphere against walls and trees costs about 0.1 ms.
  GameObject* launcher = rocketCreateScript.get();
  if (launcher && !launcher->activeInHierarchy()) return;
  const double now = Time::time();
  if (now < nextLook_) return;
  nextLook_ = now + kLookInterval;
  lockOn();
}

void LockTargetScript::lockOn() {
  if (ownLockOnly) {
    lockNearestCar();
    return;
  }
  // The sweep goes out in growing legs: nearly always something is touched in
  // the first 160 m, and one sweep of 5 km would test every tree and wall
  // triangle near its line. Each leg starts where the last ended, so the first
  // collider touched is the same as one long sweep's.
  RaycastHit hit;
  const glm::vec3 dir = transform().forward();
  glm::vec3 from = transform().position();
  bool touched = false;
  float done = 0.0f;
  for (float leg : {40.0f, 160.0f, 640.0f, 1e9f}) {
    const float len = std::min(leg, static_cast<float>(range)) - done;
    if (len <= 0.0f) break;
    if (Physics::sphereCast(from, 5.0f, dir, len, hit, NotShootableMask)) {
      touched = true;
      break;
    }
    from += dir * len;
    done += len;
  }
  if (!touched) return;
  // A car is touched through one of its parts; the lock names the car.
  GameObject* body = hit.rigidbody ? &hit.rigidbody->gameObject() : nullptr;
  target = touchedCar(hit.object, body) ? touchedCar(hit.object, body) : hit.object;
  if (GameObject* launcher = rocketCreateScript.get())
    if (auto* script = launcher->getComponent<RocketCreateScript>()) script->setEnabled(true);
}

void LockTargetScript::lockNearestCar() {
  locked = Ref<GameObject>();
  GameObject* self = car();
  if (!self) return;
  const Transform& probe = transform();
  const SightCone cone{.range = static_cast<float>(range), .radius = kRadius, .halfAngleDegrees = kConeDegrees};
  GameObject* chosen = nearestCarInSight(*self, probe.position(), probe.forward(), cone);
  if (!chosen) return;
  // Seen only if no wall, tree or train stands between: the first thing a
  // ray towards it meets is a car (that one, or one in between, which is nearer).
  const glm::vec3 to = chosen->transform().position() - probe.position();
  const float distance = glm::length(to);
  RaycastHit hit;
  if (Physics::raycast(probe.position(), to / distance, distance + 2.0f, hit, NotShootableMask)) {
    GameObject* body = hit.rigidbody ? &hit.rigidbody->gameObject() : nullptr;
    GameObject* seen = touchedCar(hit.object, body);
    if (!seen || seen == self) return;
    chosen = seen;
  }
  locked = chosen;
}

}  // namespace bl
