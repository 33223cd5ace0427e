#pragma once
/// BulletCreateScript: the machine gun (car -> award -> mount -> gun: the car is
/// its great-grandparent). A shot every 0.2 s sends two bullets straight ahead,
/// at 120 and 60 m/s: for my car while "Fire1" is held (with camera shake and
/// the firing loop). An enemy car's gun swivels: while a car is in range in
/// front of it, held there for the difficulty's reaction time, it fires bursts
/// at where that car will be when the bullet arrives (the lead for each
/// bullet's speed), off by the difficulty's aim error.
#include "combat/object_template.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "platform/render/particle_system.h"

namespace bl {

class BulletCreateScript : public Behaviour {
 public:
  /// The gun shooter flag: true while the last gun to step was my car's. Kept for
  /// what reads it; a bullet's hit is decided by its own shooter.
  static inline bool shooterCarIsMy = false;

  ObjectTemplate bulletRigidBody;  ///< the bullet (BulletExplodeScript, trigger collider)
  float bulletPower = 120.0f;      ///< m/s of the first bullet; the second flies at half
  float fireRate = 0.2f;           ///< seconds between shots
  float nextFire = 0.0f;           ///< game time after which the next shot may go
  Ref<GameObject> cameraCube;      ///< "CameraCubes"
  Ref<ParticleSystem> muzzleFlashR, muzzleFlashL;
  glm::quat rot{1, 0, 0, 0};  ///< the gun's pose at the last physics step
  glm::vec3 pos{0.0f};
  Ref<AudioSource> soundSource;  ///< the firing loop

  /// An enemy gun's reach (m) and the cone it swivels in.
  static constexpr float kEnemyRange = 110.0f;
  static constexpr float kEnemyConeRadius = 2.0f;
  static constexpr float kEnemyConeDegrees = 12.0f;
  /// An enemy fires bursts of this long with these pauses between (s).
  static constexpr float kBurstSeconds = 1.0f;
  static constexpr float kBurstPause = 0.6f;

  /// The car carrying the gun (its great-grandparent), or nullptr.
  GameObject* car() const;

 protected:
  void start() override;
  void fixedUpdate() override;
  void update() override;

 private:
  void fireShot();
  /// An enemy's frame: choose the car in its sights, fire its bursts at it.
  void enemyFiring(GameObject& owner, float now);
  /// Two bullets aimed at `target`, each on its own lead.
  void fireAimedShot(GameObject& owner, GameObject& target);
  void fireBullet(GameObject& owner, glm::quat rotation, glm::vec3 velocity);
  Sequence CameraShake(bool enabled);

  Random aimRandom_{0};  // an enemy's aim error, made at creation
  float reactionSeconds_ = 0.0f, aimErrorMetres_ = 0.0f;  // the race's difficulty
  Ref<GameObject> sightTarget_;
  float inSightSince_ = 0.0f;
  float burstEnds_ = -1.0f;
  float nextBurst_ = 0.0f;
};

}  // namespace bl
