#pragma once
/// RocketCreateScript: the homing-rocket launcher (car -> award -> launcher: the
/// car is its grandparent). My car fires a rocket every 2 s while "Fire1" is
/// held; an enemy car fires on its own every 2 to 4 s, once its own lock holds
/// a car. A LockTargetScript that
/// names the launcher keeps it switched off until the lock first touches
/// something.
#include "combat/object_template.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "platform/render/particle_system.h"

namespace bl {

class LockTargetScript;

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
  /// An enemy launcher's own lock (its car's probe): its rockets home on what
  /// that lock holds when they leave. Unset, a rocket reads the class-wide lock.
  Ref<LockTargetScript> ownLock;

  /// The car carrying the launcher (its grandparent), or nullptr.
  GameObject* car() const;

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  void fireRocket();
  bool enemyHasAim() const;
  Sequence CameraShake();
  Random rnd{0};  // drawn afresh at creation
  Random aimRandom_{0};        // an enemy's aim error, made at creation
  float aimErrorMetres_ = 0.0f;  // the race's difficulty
};

/// LockTargetScript: the lock-on probe looking forward from a car.
///
/// My car's probe sweeps a sphere of radius 5 forward up to `range`; the first
/// collider it touches (a car, a wall, the train) becomes the class-wide
/// `target` and switches the named launcher on.
///
/// An enemy's probe (`ownLockOnly`) keeps a lock of its own, `locked`: the
/// nearest other car ahead in its cone (the same radius, range and mask) that
/// nothing shootable hides, or none. It leaves the class-wide target and the
/// launcher's switch alone.
///
/// Either looks 20 times a second while its launcher is shown (only that
/// launcher's rockets read the lock); lockOn() looks at once.
class LockTargetScript : public Behaviour {
 public:
  static inline Ref<GameObject> target;  ///< my car's lock target, class-wide
  int range = 5000;
  Ref<GameObject> rocketCreateScript;  ///< the launcher's object
  int NotShootableMask = -257;         ///< every layer but 8
  static constexpr float kRadius = 5.0f;
  /// Half-angle of an enemy lock's cone beyond its apex radius, degrees.
  static constexpr float kConeDegrees = 10.0f;

  /// An enemy's probe: the lock is its own (`locked`), a car or nothing.
  bool ownLockOnly = false;
  /// What an own lock holds now.
  Ref<GameObject> locked;
  /// The car the probe looks from (its parent).
  GameObject* car() const { return gameObject().parent(); }

  void lockOn();

 protected:
  void start() override;
  void update() override;

 private:
  void lockNearestCar();
  static constexpr double kLookInterval = 0.05;
  double nextLook_ = -1.0;
};

}  // namespace bl
