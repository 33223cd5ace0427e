#pragma once
/// CarWatch: how a car is getting on in its race, every physics step from its
/// release to its finish: how long it has now been slower than kSlowSpeed and
/// off the road (RoadEdges), and the longest such spell of the race. The
/// out-of-world recovery reads the spells to put back a car that has lost the
/// race; the run report shows the longest ones.
///
/// A car races while its vehicle controller is on (from the release to its
/// finish); while the controller is off (a stun, the finish) the clocks stand.
/// A car is stuck while it stands, unless its driver holds it on the brake (the
/// brake button's light press, no throttle): a car stunned again and again
/// where it stands is stuck too.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class RoadEdges;
class VehicleController;
class Rigidbody;

class CarWatch : public Behaviour {
 public:
  /// Slower than this (m/s) counts as standing.
  static constexpr float kSlowSpeed = 1.0f;

  /// One unbroken spell of standing or of being off the road.
  struct Spell {
    float seconds = 0.0f;   ///< how long it lasted (so far)
    double from = 0.0;      ///< game time it began
    glm::vec3 where{0.0f};  ///< where the car was when it began
  };

  /// The road to keep to; found in the scene at the creation step when unset.
  Ref<RoadEdges> road;

  /// Whether the car is racing now (released, not finished, not stunned).
  bool racing() const { return racing_; }
  /// The spells running now (seconds 0 when none).
  const Spell& slowNow() const { return slow_; }
  const Spell& offRoadNow() const { return offRoad_; }
  const Spell& stuckNow() const { return stuck_; }
  /// The longest spells of the race so far.
  const Spell& longestSlow() const { return longestSlow_; }
  const Spell& longestOffRoad() const { return longestOffRoad_; }
  const Spell& longestStuck() const { return longestStuck_; }
  /// Metres beyond the road's edge at the last step (0 or less on it).
  float outside() const { return outside_; }
  /// Ends the spells running now: the car was set back on the road at rest.
  void restartSpells();

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  void advance(Spell& now, Spell& longest, bool on, double time, float dt);
  Ref<VehicleController> controller_;
  Ref<Rigidbody> body_;
  Spell slow_, offRoad_, stuck_, longestSlow_, longestOffRoad_, longestStuck_;
  float along_ = 0.0f;
  bool seated_ = false;
  float outside_ = 0.0f;
  bool racing_ = false;
};

}  // namespace bl
