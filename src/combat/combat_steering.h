#pragma once
/// CombatSteering: on every car's root; moves the line of the car's driver
/// (an enemy's AI driver, or my car's autopilot) over for a fight or a box.
///
/// - An enemy whose ramming sphere is shown, with another car running
///   alongside, moves over onto that car so the sphere touches it.
/// - Otherwise a driven car closing on a group of award boxes that wants an
///   award (it holds none, or its timed one is nearly over) lines up with the
///   nearest box still standing, so the car behind the one that took a box
///   does not pass through the gap it left; one that is still armed lines up
///   with a gap, when there is one, and leaves the boxes to the others.
///
/// A car driven by a player has neither driver: it is left alone.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"

namespace bl {

class CombatSteering : public Behaviour {
 public:
  /// Alongside: no more than this far ahead or behind (m) ...
  static constexpr float kAlongsideAhead = 6.0f;
  /// ... and this far to the side (m).
  static constexpr float kAlongsideSide = 8.0f;
  /// A box is lined up from this far ahead (m) until it is this close.
  static constexpr float kBoxLookAhead = 70.0f;
  static constexpr float kBoxLookNear = 3.0f;
  /// ... when it stands no further than this to the side (m).
  static constexpr float kBoxSide = 9.0f;
  /// A timed award with less than this left (s) is as good as none.
  static constexpr float kAwardNearlyOver = 5.0f;
  /// The most the line is moved over (m).
  static constexpr float kMaxSwerve = 4.0f;

  /// The sideways move asked for now (m, + right).
  float swerve() const { return swerve_; }

 protected:
  void fixedUpdate() override;

 private:
  /// The side offset of the car alongside to ram, or 0.
  float ramOffset() const;
  /// The side offset of the box to drive through, or 0.
  float boxOffset() const;
  /// Whether the car would rather have a new award than keep its own.
  bool wantsAward() const;
  void ask(float metres);
  static constexpr double kLookInterval = 0.1;  // s between looks
  float swerve_ = 0.0f;
  double nextLook_ = -1.0;
  mutable std::vector<glm::vec3> boxesSeen_;  // the race's boxes in the car's own frame, this step
};

}  // namespace bl
