#pragma once
/// RightRocketCreateScript: the side-rocket launcher, award 2 (car -> award ->
/// launcher). It fires one volley: a homing rocket at each other car in turn,
/// 1.6 s apart; 1 s after the last the award object hides and the car is ready
/// for a new award. My car fires the volley on "Fire1"; an enemy car at once.
#include <vector>

#include "combat/object_template.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/render/particle_system.h"

namespace bl {

class RightRocketCreateScript : public Behaviour {
 public:
  static constexpr float kVolleyGap = 1.6f;  ///< seconds between two rockets
  /// The side shooter flag: true while the last launcher to step was my car's.
  /// Kept for what reads it; a side rocket is judged by its own shooter.
  static inline bool shooterCarIsMy = false;
  /// The target of the rocket being launched; each new rocket reads it.
  static inline Ref<GameObject> target;

  ObjectTemplate rightRocketRigidBody;  ///< the side rocket (RightRocketScript)
  float fireRate = 6.0f;                ///< seconds between the starts of two volleys
  float nextFire = 0.0f;
  Ref<ParticleSystem> muzzleFlash;
  std::vector<Ref<GameObject>> targetsList;  ///< the other cars, built at creation
  Ref<AudioSource> soundSource;

  GameObject* car() const;

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  Sequence ShootRocket(std::vector<Ref<GameObject>> enemyObjects);
};

}  // namespace bl
