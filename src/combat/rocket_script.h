#pragma once
/// RocketScript: one homing rocket. A rocket fired by my car while the lock
/// target is an enemy car turns towards it at 100 m/s; every other rocket flies
/// straight at 500 m/s. Hitting a car other than its shooter marks it, pushes
/// it up (400,000 N, homing rockets only) and, for my car's homing rockets,
/// scores +90. A rocket that strikes scenery and comes to rest, or has flown
/// 4 s, explodes and is removed.
///
/// The rocket is judged by the car that fired it (`shooterCarIsMy`, set by the
/// launcher with `carShooterName`); the push goes to the car it hits. A straight
/// rocket covers 10 m a physics step, so it sweeps its path each step and
/// stops where it strikes, instead of passing through a car or a wall.
#include <string>

#include "combat/object_template.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class RocketScript : public Behaviour {
 public:
  static constexpr float kStraightSpeed = 500.0f;  ///< m/s
  static constexpr float kPush = 400000.0f;        ///< N, along the rocket's up
  static constexpr int kScore = 90;

  float timeToDestroy = 4.0f;
  float createTime = 0.0f;
  float turnInTime = 20.0f;    ///< turning rate factor
  float rocketForce = 100.0f;  ///< m/s of a homing rocket
  Ref<GameObject> targetOnHit;
  Ref<GameObject> targetEnemy;  ///< the car it homes on (homing rockets only)
  std::string carShooterName;
  bool shooterCarIsMy = false;
  /// Set by an enemy launcher with a lock of its own: `targetOnHit` is that
  /// lock's car (or none), not the class-wide lock.
  bool readsOwnLock = false;
  /// Where on its target a homing rocket steers, in the target's frame (m):
  /// zero for my car's, an enemy's aim error for theirs.
  glm::vec3 aimOffset{0.0f};
  bool isStraight = true;
  Ref<AudioSource> soundSource;
  ObjectTemplate HitMuzzle, HitParticle;
  Ref<GameObject> HitMuzzleInstance, HitParticleInstance;
  bool mayCountHit = true;  ///< may still count a hit
  bool timeEnded = false;   ///< the lifetime is over and its explosion has begun

  void ShootToStraight();
  void rocketFollowTarget();
  void onCollisionEnter(const CollisionContact& contact) override;
  /// What a collision with `other` does (also reached by the straight sweep).
  void hitObject(GameObject* other);

 protected:
  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  Sequence isObjectMoving();
  Sequence rocketExplode();
  bool removing_ = false;
  bool exploded_ = false;  // the explosion began: no trail, no more sweeps
};

}  // namespace bl
