/*
 * Fires a car's machine gun, by button for my car and by itself for an enemy car. fixedUpdate
 * stores the gun's pose, and update fires from that stored pose. My shots go through fireShot,
 * straight ahead; an enemy's go through enemyFiring, which handles target, reaction and bursts,
 * and then fireAimedShot. Both end in fireBullet, and both share nextFire as the limit between
 * shots.
 */
#include "combat/bullet_create_script.h"

#include "cars/racer_index.h"
#include "combat/aim.h"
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
#include "shared/difficulty.h"
#include "shared/race_switches.h"

namespace bl {

namespace {
// An enemy gun's aim error, one stream per car.
constexpr std::string_view kAimPurpose = "enemy-gun-aim";
// Where on a car an enemy aims: its body, not the ground under its root.
constexpr float kAimHeight = 0.7f;
}  // namespace

GameObject* BulletCreateScript::car() const { return ancestor(gameObject(), 3); }

void BulletCreateScript::start() {
  // Seeding by racer index gives each car its own sequence of misses, independent of the other
  // guns.
  if (GameObject* owner = car()) aimRandom_ = Random(kAimPurpose, static_cast<uint32_t>(racerIndex(*owner)));
  const DifficultyRow& rivals = difficulty::currentRow();
  reactionSeconds_ = rivals.reactionSeconds;
  aimErrorMetres_ = rivals.aimErrorMetres;
  cameraCube = findWithTag("CameraCubes");
  // Without a right muzzle flash the lookup is skipped and soundSource keeps whatever it was set
  // to.
  if (muzzleFlashR) soundSource = gameObject().getComponentInParent<AudioSource>();
  if (auto* f = muzzleFlashR.get()) f->stop();
  if (auto* f = muzzleFlashL.get()) f->stop();
}

void BulletCreateScript::fixedUpdate() {
  // Static, so every gun overwrites it at its own physics step.
  shooterCarIsMy = isMyCar(car());
  rot = transform().rotation();
  pos = transform().position();
}

void BulletCreateScript::update() {
  GameObject* owner = car();
  const float now = static_cast<float>(Time::time());
  if (Input::getButton("Fire1") && isMyCar(owner) && now > nextFire) {
    // Counted from the present frame, so a slow frame delays later shots and never causes a
    // catch-up volley.
    nextFire = now + fireRate;
    logDiag("my gun fires");
    startSequence(CameraShake(true));
    flashMuzzle(muzzleFlashR.get());
    flashMuzzle(muzzleFlashL.get());
    fireShot();
  }
  // Tested apart from the firing above, so the release is handled even when no shot was due in
  // that frame.
  if (Input::getButtonUp("Fire1") && isMyCar(owner)) startSequence(CameraShake(false));
  if (isEnemyCar(owner)) enemyFiring(*owner, now);
}

void BulletCreateScript::enemyFiring(GameObject& owner, float now) {
  const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
  const SightCone cone{.range = kEnemyRange, .radius = kEnemyConeRadius, .halfAngleDegrees = kEnemyConeDegrees};
  GameObject* target = nearestCarInSight(owner, pos, forward, cone);
  // A new target, or none, restarts the reaction clock. A car that leaves the cone and returns
  // must be held for the full reaction time again.
  if (target != sightTarget_.get()) {
    sightTarget_ = target;
    inSightSince_ = now;
  }
  if (!target || now - inSightSince_ < reactionSeconds_) return;
  // A burst opened at 10.0 s ends at 11.0 and the next may open at 11.6; in between, the check
  // below returns. These times run on even when the target is lost.
  if (now >= nextBurst_ && now >= burstEnds_) {
    burstEnds_ = now + kBurstSeconds;
    nextBurst_ = burstEnds_ + kBurstPause;
  }
  if (now >= burstEnds_ || now <= nextFire) return;
  nextFire = now + fireRate;
  flashMuzzle(muzzleFlashR.get());
  flashMuzzle(muzzleFlashL.get());
  playIfQuiet(soundSource.get());
  fireAimedShot(owner, *target);
}

void BulletCreateScript::fireAimedShot(GameObject& owner, GameObject& target) {
  if (!bulletRigidBody) return;
  const glm::vec3 aimPoint = target.transform().position() + target.transform().up() * kAimHeight;
  // Drawn once per shot, so both bullets share the same miss.
  const glm::vec3 miss = aimErrorOffset(aimErrorMetres_, aimRandom_);
  const auto* body = target.getComponent<Rigidbody>();
  const glm::vec3 targetVelocity = body ? body->velocity() : glm::vec3(0.0f);
  // Each speed needs its own lead: a car 100 m ahead fleeing at 20 m/s is met after 1 s at 120
  // m/s, but after 2.5 s at 60 m/s.
  for (float speed : {bulletPower, bulletPower * 0.5f}) {
    // When no meeting exists, the bullet goes straight at the target's present place, miss
    // included.
    const glm::vec3 direction = leadDirection(pos, aimPoint + miss, targetVelocity, speed)
                                    .value_or(glm::normalize(aimPoint + miss - pos));
    fireBullet(owner, lookRotation(direction), direction * speed);
  }
  CombatRecord::recordShot(owner, Weapon::Gun);
}

void BulletCreateScript::fireBullet(GameObject& owner, glm::quat rotation, glm::vec3 velocity) {
  GameObject* b = instantiate(bulletRigidBody, pos, rotation);
  // The shooter is stamped on each bullet so that a hit can be credited without asking the gun,
  // which may have changed state by then.
  if (auto* script = b->getComponent<BulletExplodeScript>()) {
    script->carShooterName = owner.name();
    script->shooterIsMyCar = isMyCar(&owner);
    script->velocity = velocity;
  }
}

void BulletCreateScript::fireShot() {
  GameObject* owner = car();
  if (!owner || !bulletRigidBody) return;
  const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
  // Both bullets start at the same point and draw apart: after 0.5 s they are 60 m and 30 m out.
  for (float speed : {bulletPower, bulletPower * 0.5f}) fireBullet(*owner, rot, forward * speed);
  // Recorded once per pair, so the count is of shots, not bullets.
  CombatRecord::recordShot(*owner, Weapon::Gun);
}

Sequence BulletCreateScript::CameraShake(bool enabled) {
  logDiag("gun camera shake ", enabled ? "on" : "off");
  GameObject* cube = cameraCube.get();
  auto* shake = cube ? cube->getComponent<CameraShakeAnimation>() : nullptr;
  AudioSource* sound = soundSource.get();
  if (enabled) {
    // Left alone when it is already running, since this is reached again at every shot while the
    // button is held.
    if (shake && !(cube->activeInHierarchy() && shake->enabled())) shake->setEnabled(true);
    playIfQuiet(sound);
  } else {
    if (shake) shake->setEnabled(false);
    // The loop is stopped only while the race's sound switch is on.
    if (sound && sound->isPlaying() && RaceSwitches::isSoundOn) sound->stop();
  }
  co_await waitSeconds(0.2f);
}

}  // namespace bl
