#pragma once
/// Overtaking: how far a driver moves over from its line to pass a car ahead.
/// A few times a second it sweeps a sphere ahead of the car; a car in the way
/// that this one is catching (or sits right behind at the same pace, a queue)
/// makes it move kPassOffset metres to the side with more room for a while.
/// Passing is for the straights: in a bend the offset eases back to zero,
/// unless the car in the way has (nearly) stopped, which is driven round anywhere.
/// The AI driver and the autopilot both use it, so neither queues.
#include "platform/core/transform.h"

namespace bl {

class Rigidbody;

class Overtaking {
 public:
  /// Metres to move over while passing.
  static constexpr float kPassOffset = 2.6f;

  /// The offset (metres right of the own line) for this physics step, eased at
  /// a few m/s. `own` is the car's body (never taken for the car ahead); `speed`
  /// and `desired` in m/s; `straight` whether the road ahead is a straight.
  float update(const Transform& car, const Rigidbody* own, float speed, float desired, bool straight,
               double now, float dt);
  float offset() const { return offset_; }

 private:
  void look(const Transform& car, const Rigidbody* own, float speed, float desired, bool straight, double now);
  float target_ = 0.0f, offset_ = 0.0f;
  bool aroundStopped_ = false;  // the pass is round a stopped car: it goes on in bends
  double until_ = 0.0, nextLook_ = 0.0;
};

}  // namespace bl
