#pragma once
/// WaypointCircuit: a closed smooth route through waypoints (a closed Bezier path
/// through them). Enemy cars follow it through their WaypointProgressTracker; the
/// autopilot and lap meters measure progress on it. Distances in metres; any
/// distance is valid and wraps round the lap.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/pathkit/bezier_path.h"
#include "platform/pathkit/lap_wrap.h"

namespace bl {

class WaypointCircuit : public Behaviour {
 public:
  /// Spacing of the route's samples and of its curvature tables, metres (half a
  /// metre: fine enough for steering targets).
  static constexpr float kRouteSpacing = 0.5f;
  /// A point of the route: where it is and which way the route runs there (unit).
  struct RoutePoint {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
  };

  WaypointCircuit() = default;
  explicit WaypointCircuit(std::vector<glm::vec3> waypoints) { setWaypoints(std::move(waypoints)); }

  /// Replaces the waypoints (world positions, in driving order; the route closes
  /// from the last back to the first).
  void setWaypoints(std::vector<glm::vec3> waypoints);
  const std::vector<glm::vec3>& waypoints() const { return waypoints_; }

  /// Length of one lap in metres (0 with fewer than two waypoints).
  float length() const { return path_.length(); }
  /// Position and direction at `distance` metres from the first waypoint.
  RoutePoint routePoint(float distance) const;
  glm::vec3 routePosition(float distance) const { return path_.pointAtDistance(distance); }
  class CurvatureProfile;
  /// Unsigned curvature at `distance` (1 / turn radius, per metre), averaged over
  /// `window` metres so single sample wiggles do not count. Read from a table per
  /// window, built on first use and dropped when the waypoints change.
  float curvature(float distance, float window = 8.0f) const;
  /// The table behind curvature() for one window, for callers that read many
  /// distances in a row (planners): valid until the waypoints change.
  CurvatureProfile curvatureProfile(float window) const;
  /// The same computed from the path directly (what the table holds), per metre.
  float curvatureExact(float distance, float window = 8.0f) const;
  /// Distance (0..length) of the route point nearest to `position`.
  float closestDistance(glm::vec3 position) const { return path_.closestDistanceAlongPath(position); }
  /// Same, searching only [from, to] metres.
  float closestDistanceInRange(glm::vec3 position, float from, float to) const {
    return path_.closestDistanceInRange(position, from, to);
  }
  /// Same, found faster when the answer lies near `hint` metres (see BezierPath).
  float closestDistanceInRange(glm::vec3 position, float from, float to, float hint) const {
    return path_.closestDistanceInRange(position, from, to, hint);
  }
  /// The smooth route itself.
  const BezierPath& path() const { return path_; }

 private:
  struct CurvatureTable {
    float window = 0.0f;
    std::vector<float> values;  // one per route sample, kRouteSpacing apart
  };
  const CurvatureTable& curvatureTable(float window) const;

  std::vector<glm::vec3> waypoints_;
  BezierPath path_;
  // Planners ask for curvature dozens of times a car a step, with one or two windows.
  mutable std::vector<CurvatureTable> curvatureTables_;
};

/// Curvature along a circuit for one averaging window (see WaypointCircuit::curvature):
/// at() answers the same, bit for bit, without finding the table first.
class WaypointCircuit::CurvatureProfile {
 public:
  /// Curvature at `distance` metres (any distance; wraps round the lap), per metre.
  float at(float distance) const {
    if (count_ == 0) return 0.0f;
    if (!std::isfinite(distance)) return circuit_->curvatureExact(distance, window_);
    // Linear between samples; the last interval closes back onto the first sample.
    float d = wrapIntoLength(distance, length_);
    float f = d / kRouteSpacing;
    size_t i = std::min(size_t(f), count_ - 1);
    float into = d - float(i) * kRouteSpacing;
    if (i + 1 < count_) {
      // Times two is division by the half-metre spacing, bit for bit.
      static_assert(kRouteSpacing == 0.5f);
      float t = std::clamp(into * 2.0f, 0.0f, 1.0f);
      return values_[i] + (values_[i + 1] - values_[i]) * t;
    }
    float span = length_ - float(i) * kRouteSpacing;
    float t = span > 1e-6f ? std::clamp(into / span, 0.0f, 1.0f) : 0.0f;
    return values_[i] + (values_[0] - values_[i]) * t;
  }

 private:
  friend class WaypointCircuit;
  const WaypointCircuit* circuit_ = nullptr;
  float window_ = 0.0f;
  float length_ = 0.0f;
  const float* values_ = nullptr;
  size_t count_ = 0;
};

/// Progress of one position along a circuit, kept lap over lap: it only moves
/// forward, searches near where it was (so a route that passes close to itself
/// does not make it jump) and re-seats itself when the position is far off that
/// stretch and on another part of the route (off every part, it waits to return).
class CircuitProgress {
 public:
  /// Forgets the progress; the next update seats it at the nearest route point.
  void reset() {
    seated_ = false;
    distance_ = 0.0f;
  }
  /// Takes a new position; returns the total distance driven in metres.
  float update(const WaypointCircuit& circuit, glm::vec3 position);
  /// Seats the progress at the route point nearest `position` (a car set back
  /// on the road, maybe behind where it got to), keeping the laps driven: the
  /// total moves by the jump along the route, back as well as forward.
  void reseat(const WaypointCircuit& circuit, glm::vec3 position);
  /// Total metres along the route since seating, laps included.
  float distance() const { return distance_; }
  /// Metres into the current lap (0..length).
  float lapDistance(const WaypointCircuit& circuit) const;
  bool seated() const { return seated_; }

 private:
  bool seated_ = false;
  float distance_ = 0.0f;
};

}  // namespace bl
