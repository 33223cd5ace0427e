#pragma once
/// RightRocketScript: one side rocket. It always steers towards its own target
/// car (70 m/s). Touching a car of its target's kind (an enemy if aimed at an
/// enemy, my car if aimed at my car) counts once: the car touched is marked,
/// pushed up with 400,000 N and stunned; my car's rockets score +50. A rocket
/// that never arrives is removed after 25 s.
///
/// Judged by its own shooter (`shooterIsMyCar`, set by the launcher), and the
/// push goes to the car it touched, not to the one it was aimed at.
#include <string>

#include "combat/combat_record.h"
#include "combat/object_template.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class RightRocketScript : public Behaviour {
 public:
  static constexpr float kPush = 400000.0f;  ///< N
  static constexpr int kScore = 50;
  static constexpr float kAiStun = 1.0f, kMyCarStun = 0.2f, kMyCarAfterStun = 1.0f;  ///< seconds

  float timeToDestroy = 25.0f;
  float createTime = 0.0f;
  float turnInTime = 10.0f;
  float rocketForce = 70.0f;  ///< m/s
  Ref<GameObject> targetEnemy;
  bool hasCollide = false;  ///< has scored
  Ref<AudioSource> soundSource;
  ObjectTemplate HitMuzzle, HitParticle;
  Ref<GameObject> HitMuzzleInstance, HitParticleInstance;
  bool mayCountHit = true;
  std::string carShooterName;
  bool shooterIsMyCar = false;

  void rocketFollowTarget();
  void onCollisionEnter(const CollisionContact& contact) override;
  void onTriggerEnter(const TriggerContact& contact) override;
  /// What touching `car` does.
  void touch(GameObject* other);

 protected:
  void start() override;
  void update() override;

 private:
  Sequence disableCarControl(Ref<GameObject> car, bool carAi, CombatRecord::HitId hit);
  Sequence rightRocketExplode();
  bool removing_ = false;
  bool hidden_ = false;
};

}  // namespace bl
