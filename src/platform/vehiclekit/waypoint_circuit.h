#pragma once
/// WaypointCircuit: a closed smooth route through waypoints (a closed Bezier path
/// through them). Enemy cars follow it through their WaypointProgressTracker; the
/// autopilot and lap meters measure progress on it. Distances in metres; any
/// distance is valid and wraps round the lap.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/pathkit/bezier_path.h"

namespace bl {

class WaypointCircuit : public Behaviour {
 public:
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
  /// Unsigned curvature at `distance` (1 / turn radius, per metre), averaged over
  /// `window` metres so single sample wiggles do not count. Read from a table per
  /// window, built on first use and dropped when the waypoints change.
  float curvature(float distance, float window = 8.0f) const;
  /// The same computed from the path directly (what the table holds), per metre.
  float curvatureExact(float distance, float window = 8.0f) const;
  /// Distance (0..length) of the route point nearest to `position`.
  float closestDistance(glm::vec3 position) const { return path_.closestDistanceAlongPath(position); }
  /// Same, searching only [from, to] metres.
  float closestDistanceInRange(glm::vec3 position, float from, float to) const {
    return path_.closestDistanceInRange(position, from, to);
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

/// Progress of one position along a circuit, kept lap over lap: it only moves
/// forward, searches near where it was (so a route that passes close to itself
/// does not make it jump) and re-seats itself when the position is far off that
/// stretch and on another part of the route (off every part, it waits to return).
class CircuitProgress {
 public:
  /// Forgets the progress; the next update seats it at the nearest route point.
  void reset() { seated_ = false; distance_ = 0.0f; }
  /// Takes a new position; returns the total distance driven in metres.
  float update(const WaypointCircuit& circuit, glm::vec3 position);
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
