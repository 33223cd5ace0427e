/*
 * Fires a gun from a pose sampled in the physics steps. fixedUpdate() stores that pose, update()
 * decides each frame whether the carrying car may shoot, and fireShot() creates the bullets there
 * and gives them their shooter and velocity. My car's gun follows "Fire1" and also drives the
 * camera shake, while an enemy's needs only its interval to have passed.
 */
#include "combat/bullet_create_script.h"

#include "combat/bullet_explode_script.h"
#include "combat/camera_shake_animation.h"
#include "combat/combat_common.h"
#include "combat/combat_fx.h"
#include "combat/combat_record.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "shared/race_switches.h"

namespace bl {

GameObject* BulletCreateScript::car() const { return ancestor(gameObject(), 3); }

void BulletCreateScript::start() {
  cameraCube = findWithTag("CameraCubes");
  if (muzzleFlashR) soundSource = gameObject().getComponentInParent<AudioSource>();
  if (auto* f = muzzleFlashR.get()) f->stop();
  if (auto* f = muzzleFlashL.get()) f->stop();
}

void BulletCreateScript::fixedUpdate() {
  shooterCarIsMy = isMyCar(car());
  rot = transform().rotation();
  pos = transform().position();
}

void BulletCreateScript::update() {
  GameObject* owner = car();
  const float now = static_cast<float>(Time::time());
  // A shot at 10.0 s with the default rate sets nextFire to 10.2, and the next goes on the first
  // frame after that. Time lost to a long frame is not made up with extra shots.
  if (Input::getButton("Fire1") && isMyCar(owner) && now > nextFire) {
    nextFire = now + fireRate;
    logDiag("my gun fires");
    startSequence(CameraShake(true));
    flashMuzzle(muzzleFlashR.get());
    flashMuzzle(muzzleFlashL.get());
    fireShot();
  }
  if (Input::getButtonUp("Fire1") && isMyCar(owner)) startSequence(CameraShake(false));
  if (isEnemyCar(owner) && now > nextFire) {
    nextFire = now + fireRate;
    flashMuzzle(muzzleFlashR.get());
    flashMuzzle(muzzleFlashL.get());
    playIfQuiet(soundSource.get());
    fireShot();
  }
}

void BulletCreateScript::fireShot() {
  GameObject* owner = car();
  if (!owner || !bulletRigidBody) return;
  const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
  // Both bullets start at the same point and draw apart: after half a second the default pair is
  // 60 m and 30 m out.
  for (float speed : {bulletPower, bulletPower * 0.5f}) {
    GameObject* b = instantiate(bulletRigidBody, pos, rot);
    if (auto* script = b->getComponent<BulletExplodeScript>()) {
      script->carShooterName = owner->name();
      script->shooterIsMyCar = isMyCar(owner);
      script->velocity = forward * speed;
    }
  }
  // The pair counts as a single shot in the record, though each bullet can score its own hit.
  CombatRecord::recordShot(*owner, Weapon::Gun);
}

Sequence BulletCreateScript::CameraShake(bool enabled) {
  logDiag("gun camera shake ", enabled ? "on" : "off");
  GameObject* cube = cameraCube.get();
  auto* shake = cube ? cube->getComponent<CameraShakeAnimation>() : nullptr;
  AudioSource* sound = soundSource.get();
  if (enabled) {
    // This runs for every shot of a burst, so the shake is enabled only if it is not already
    // running.
    if (shake && !(cube->activeInHierarchy() && shake->enabled())) shake->setEnabled(true);
    playIfQuiet(sound);
  } else {
    if (shake) shake->setEnabled(false);
    if (sound && sound->isPlaying() && RaceSwitches::isSoundOn) sound->stop();
  }
  co_await waitSeconds(0.2f);
}

}  // namespace bl
