#pragma once
/// RocketCreateScript: the homing-rocket launcher (car -> award -> launcher: the
/// car is its grandparent). My car fires a rocket every 2 s while "Fire1" is
/// held; an enemy car fires on its own every 2 to 4 s. A LockTargetScript that
/// names the launcher keeps it switched off until the lock first touches
/// something.
#include "combat/object_template.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "platform/render/particle_system.h"

namespace bl {

class RocketCreateScript : public Behaviour {
 public:
  /// The homing shooter flag: false at a launcher's first showing, true while my
  /// car's launcher steps. Kept for what reads it; a rocket homes and scores by
  /// the car that fired it.
  static inline bool shooterCarIsMy = false;

  ObjectTemplate bulletRigidBody;  ///< the rocket (RocketScript)
  float fireRate = 2.0f;           ///< seconds between shots (an enemy draws 2..4 each shot)
  float nextFire = 2.0f;           ///< game time after which the next shot may go
  Ref<GameObject> cameraCube;      ///< "CameraCubes" (my car)
  Ref<ParticleSystem> muzzleFlash;
  bool isMyCar = false;
  Ref<AudioSource> soundSource;

  /// The car carrying the launcher (its grandparent), or nullptr.
  GameObject* car() const;

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  void fireRocket();
  Sequence CameraShake();
  Random rnd{0};  // drawn afresh at creation
};

/// LockTargetScript: the lock-on probe looking forward from my car. A sphere of
/// radius 5 is swept forward up to `range`; the first collider it touches (a
/// car, a wall, the train) becomes the class-wide `target` and switches the
/// named launcher on. It looks 20 times a second while that launcher is shown
/// (only its rockets read the target); lockOn() looks at once.
class LockTargetScript : public Behaviour {
 public:
  static inline Ref<GameObject> target;  ///< the lock target of the race
  int range = 5000;
  Ref<GameObject> rocketCreateScript;  ///< the launcher's object
  int NotShootableMask = -257;         ///< every layer but 8

  void lockOn();

 protected:
  void start() override;
  void update() override;

 private:
  static constexpr double kLookInterval = 0.05;
  double nextLook_ = -1.0;
};

}  // namespace bl
