#pragma once
/// CarStun: the stun of a hit car. It runs on the hit car itself, not on the
/// projectile that caused it, so a bullet bursting on a train or a rocket
/// reaching its lifetime cannot leave a car stunned: every stun lasts exactly
/// its time. Stuns on one car overlap independently; the first to end gives the
/// control back even if another is still counting. The stuck recovery setting
/// the controls back ends a stun early, as before.
///
/// An AI car (`carAi`) loses its AI driver's driving flag; my car has its vehicle
/// controller switched off (its user-input driver keeps driving it, so that stun
/// changes nothing in its driving). A car without the part is not stunned.
#include "combat/combat_record.h"
#include "platform/core/behaviour.h"

namespace bl {

class CarStun : public Behaviour {
 public:
  /// Stuns `car` for `seconds`; the hit record gets the stun's start and end.
  /// Adds a CarStun to the car when it has none. False when there is nothing to stun.
  static bool stun(GameObject& car, bool carAi, float seconds, CombatRecord::HitId hit = {});
  /// Stuns running on this car now.
  int running() const { return runningSequenceCount(); }

 protected:
  /// Puts the car in the race's combat record, so every car is reported.
  void start() override;

 private:
  Sequence stunFor(bool carAi, float seconds, CombatRecord::HitId hit);
};

}  // namespace bl
