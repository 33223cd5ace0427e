#pragma once
/// BulletExplodeScript: one machine-gun bullet. It flies through everything; the
/// first car it touches other than its shooter is pushed back a little,
/// stunned and, for my car's bullets, scores +1. It bursts on "Train" objects
/// and otherwise disappears 4 s after it was fired.
///
/// A bullet is judged by the car that fired it (`shooterIsMyCar`, set with
/// `carShooterName` when it is made), not by whichever gun stepped last.
///
/// It flies at `velocity` without a physics body: each physics step it sweeps
/// the segment it covers against the cars, their shown spheres and the train
/// (bullet_targets.h); a collider its segment reaches that it did not reach the
/// step before is "entered", as a trigger would be.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/render/particle_system.h"

namespace bl {

class BulletExplodeScript : public Behaviour {
 public:
  static constexpr float kMyBulletPush = 400.0f, kEnemyBulletPush = 300.0f;  ///< N, against its flight
  static constexpr float kAiStun = 0.8f, kMyCarStun = 0.3f;                  ///< seconds

  float timeToDestroy = 4.0f;
  float createTime = 0.0f;
  std::string carShooterName;   ///< the car that fired it
  bool shooterIsMyCar = false;  ///< that car is my car
  bool hasCollide = false;      ///< its one hit is used up
  Ref<AudioSource> soundSource;
  Ref<ParticleSystem> bulletParticle;  ///< the burst (optional)
  glm::vec3 velocity{0.0f};            ///< m/s, set by the gun
  float radius = 0.17f;                ///< m, half the bullet's thickness

  /// `other` (a collider's object, of body `body`) was entered.
  void touch(GameObject* other, GameObject* body);

 protected:
  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  Sequence disableCarControl(Ref<GameObject> car, bool carAi, float seconds);
  Sequence bulletExplode();
  void burst();
  bool exploding_ = false;
  std::vector<const void*> touching_;  // colliders reached in the last step
};

}  // namespace bl
