#pragma once
/// BulletCreateScript: the machine gun (car -> award -> mount -> gun: the car is
/// its great-grandparent). A shot every 0.2 s sends two bullets straight ahead,
/// at 120 and 60 m/s: for my car while "Fire1" is held (with camera shake and
/// the firing loop), for an enemy car all the time while the award is shown.
#include "combat/object_template.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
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

  /// The car carrying the gun (its great-grandparent), or nullptr.
  GameObject* car() const;

 protected:
  void start() override;
  void fixedUpdate() override;
  void update() override;

 private:
  void fireShot();
  Sequence CameraShake(bool enabled);
};

}  // namespace bl
