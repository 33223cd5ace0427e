#pragma once
/// HitSphereScript: on every car's root. Every car plays its crash sound (its
/// second audio source) when it collides with another car. While the car's
/// ramming sphere (its child 6, award 3) is shown, a car the sphere touches is
/// thrown up with 500,000 N along the rammer's up direction; my car's sphere
/// also stuns a rammed enemy car for 0.2 s, scores +70 once a race, and
/// destroys enemy projectiles ("WeaponBullet") that run into it.
///
/// The sphere is a trigger around the car (the player sees it touch); its
/// object carries a RamSphereContact that hands what it touches to this
/// behaviour. One touch of a car is one ram even when the sphere meets several
/// of that car's colliders: a car rammed is not rammed again within
/// kRamRepeatSeconds.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class HitSphereScript : public Behaviour {
 public:
  static constexpr int kSphereChild = 6;
  static constexpr float kPush = 500000.0f;  ///< N
  static constexpr float kStun = 0.2f;       ///< s, an enemy rammed by my car
  static constexpr int kScore = 70;
  static constexpr float kRamRepeatSeconds = 0.5f;

  /// My car's sphere has scored in this race (never cleared within it).
  bool hasCollide = false;
  Ref<AudioSource> noise2;  ///< the crash sound

  void onCollisionEnter(const CollisionContact& contact) override;
  /// The sphere touched `other` (the touched collider's object) of body `otherBody`.
  void sphereTouched(GameObject* other, GameObject* otherBody);
  /// The sphere object (child 6), or nullptr.
  GameObject* sphere() const { return gameObject().child(kSphereChild); }
  /// Whether this car's shown sphere takes `projectile` (another car's
  /// "WeaponBullet", only my car's sphere does): then it is removed now. A
  /// projectile asks before it pushes or stuns the car, so one that the sphere
  /// takes in a step does neither in that step, whichever hook runs first.
  bool takesProjectile(GameObject& projectile);

 protected:
  void start() override;

 private:
  struct Rammed {
    Ref<GameObject> car;
    double at;
  };
  std::vector<Rammed> recent_;
};

/// Whether `projectile`, touching `car`, is gone before it can act: removed
/// already this step, or taken now by the car's shown sphere. A projectile that
/// is gone pushes, stuns and scores nothing.
bool projectileGone(GameObject& projectile, GameObject& car);

/// RamSphereContact: on the sphere object; passes its trigger touches to the
/// car's HitSphereScript.
class RamSphereContact : public Behaviour {
 public:
  void onTriggerEnter(const TriggerContact& contact) override;
};

/// LastHitSphereScript: kept for scene data; no logic.
class LastHitSphereScript : public Behaviour {
 public:
  float s = 0.0f;
};

/// HealScript: a heal object's behaviour; its hooks do nothing (there is no
/// healing in the game).
class HealScript : public Behaviour {
 public:
  void onTriggerEnter(const TriggerContact&) override {}
  void onCollisionEnter(const CollisionContact&) override {}
};

/// ActiveHealScript: on a heal object under a car: records that car at creation.
class ActiveHealScript : public Behaviour {
 public:
  Ref<GameObject> carParent;

 protected:
  void start() override;
};

}  // namespace bl
