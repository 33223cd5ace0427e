#pragma once
/// AutoNitroScript (autopilot runs): spends my car's nitro on the straights, as
/// a player would, instead of carrying "Nitro x3" until the award runs out. It
/// presses the nitro button when boosts are left, the autopilot is not braking
/// and the circuit runs straight for `straightAhead` metres, at most once every
/// `secondsBetweenBoosts`. It sits on my car beside the Autopilot.
#include "cars/nitro_my_car_script.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class AutoNitroScript : public Behaviour {
 public:
  Ref<NitroMyCarScript> nitro;  ///< my car's nitro panel
  /// Metres of road ahead that must be straight (curvature under 1/90 per metre).
  float straightAhead = 60.0f;
  /// Seconds between two boosts, so each one is felt before the next.
  float secondsBetweenBoosts = 1.5f;
  /// Under this speed (m/s) the car is still getting away or recovering.
  float minimumSpeed = 8.0f;

  /// Whether the circuit runs straight from `distance` for `straightAhead` metres.
  bool straightFrom(float distance) const;

 protected:
  void fixedUpdate() override;

 private:
  double lastBoost_ = -1e9;
};

}  // namespace bl
