#pragma once
/// PickedRandomAwardScript: the award logic every car carries on its root. A
/// caught box (AwardCaught) sets `caughtBoxWaiting` and enables it; at its next physics
/// step it picks one of the car's award objects at random and shows it a tenth
/// of a second later. A box caught while an award runs replaces it.
///
/// Award indices (the order of `awards`):
///   0, 1  the forward weapons (machine gun, homing launcher), 30 s; my car also
///         shows the aim mark while it holds index 1
///   2     side rockets: until the volley ends (the launcher hides it)
///   3     ramming sphere (the car's child 6), 30 s, with HitSphereScript enabled
///   4     nitro: my car three boosts on its panel, an enemy two automatic boosts
///   5+    shown only, until the next box
/// The timers are sequences of this behaviour, so they run on while it is
/// switched off (ending an award switches it off).
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"

namespace bl {

class PickedRandomAwardScript : public Behaviour {
 public:
  static constexpr int kForwardWeaponA = 0, kForwardWeaponB = 1, kSideRockets = 2, kSphere = 3, kNitro = 4;

  /// A caught box waits to be handled.
  bool caughtBoxWaiting = true;
  /// The car's award objects (children of the car), by index as above.
  std::vector<Ref<GameObject>> awards;
  /// Index of the award last shown (-1: none yet).
  int itemNumber = -1;
  /// Seconds a timed award stays.
  float timeToDestroy = 30.0f;
  /// The car's first audio source (sounds with an enemy's nitro boost).
  Ref<AudioSource> noise1;
  /// "ShootPoint": its image is my car's aim mark.
  Ref<GameObject> shootPoint;
  bool isMyCar = false;
  /// "CameraCubes" (my car): its animation shakes the race camera.
  Ref<GameObject> cameraCube;
  /// "NitroObject" (my car): the nitro panel.
  Ref<GameObject> nitroObject;
  /// No award is running: the next box selects directly.
  bool readyToGetNewAward = true;

  void selectAnAward();
  void deactivateCurrentAwarded();
  void deactivateAwarded(int i);
  void activeGun(int i);
  void enableNitroForTheCar(GameObject& theCar);

  /// The award object shown now with its index (-1 when none is).
  int shownAward() const;
  /// Seconds left of the timed award shown now; negative when it is not timed.
  float secondsLeft() const;

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  Sequence showAnAward();
  Sequence CounterToDisappearGun(int i);
  Sequence randomlyTurnNitroForEnemy();
  void setAimMark(bool on);
  void stopCameraShake();
  Random rnd{0};              // drawn afresh at creation
  double timedUntil_ = -1.0;  // game time the running timed award ends
  int timedIndex_ = -1;
};

}  // namespace bl
