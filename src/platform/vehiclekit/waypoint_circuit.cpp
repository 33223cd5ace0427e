#include "waypoint_circuit.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
// How far behind and ahead of the last progress the nearest point is searched.
constexpr float kSearchBehind = 10.0f;
constexpr float kSearchAhead = 60.0f;
// Farther than this from the route near the last progress: seat again globally.
constexpr float kReseatDistance = 25.0f;
// ...but only onto a part of the route the position is actually on. A car spun
// off into the infield is far from every part; jumping to whichever is nearest
// would skip a stretch of the lap (and its checkpoints) instead of leading back.
constexpr float kOnRouteDistance = 10.0f;
}  // namespace

void WaypointCircuit::setWaypoints(std::vector<glm::vec3> waypoints) {
  waypoints_ = std::move(waypoints);
  path_ = BezierPath::throughPoints(waypoints_, true, 0.5f, kRouteSpacing);
  curvatureTables_.clear();
}

WaypointCircuit::RoutePoint WaypointCircuit::routePoint(float distance) const {
  return {path_.pointAtDistance(distance), path_.directionAtDistance(distance)};
}

const WaypointCircuit::CurvatureTable& WaypointCircuit::curvatureTable(float window) const {
  for (const CurvatureTable& t : curvatureTables_)
    if (t.window == window) return t;
  CurvatureTable t;
  t.window = window;
  int count = std::max(1, int(std::ceil(path_.length() / kRouteSpacing)));
  t.values.resize(size_t(count));
  for (int i = 0; i < count; ++i) t.values[size_t(i)] = curvatureExact(float(i) * kRouteSpacing, window);
  curvatureTables_.push_back(std::move(t));
  return curvatureTables_.back();
}

float WaypointCircuit::curvature(float distance, float window) const {
  return curvatureProfile(window).at(distance);
}

WaypointCircuit::CurvatureProfile WaypointCircuit::curvatureProfile(float window) const {
  CurvatureProfile profile;
  profile.circuit_ = this;
  profile.window_ = window;
  float len = path_.length();
  if (len <= 0.0f) return profile;
  const std::vector<float>& v = curvatureTable(window).values;
  profile.length_ = len;
  profile.values_ = v.data();
  profile.count_ = v.size();
  return profile;
}

float WaypointCircuit::curvatureExact(float distance, float window) const {
  if (path_.length() <= 0.0f) return 0.0f;
  float half = std::max(window * 0.5f, kRouteSpacing);
  // Heading change in the ground plane: banking and hills do not make a curve.
  auto flat = [](glm::vec3 d) {
    glm::vec2 f{d.x, d.z};
    float l = glm::length(f);
    return l > 1e-6f ? f / l : glm::vec2(0.0f, 1.0f);
  };
  glm::vec2 a = flat(path_.directionAtDistance(distance - half));
  glm::vec2 b = flat(path_.directionAtDistance(distance + half));
  float angle = std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
  return std::fabs(angle) / (2.0f * half);
}

float CircuitProgress::update(const WaypointCircuit& circuit, glm::vec3 position) {
  float len = circuit.length();
  if (len <= 0.0f) return distance_;
  if (!seated_) {
    distance_ = circuit.closestDistance(position);
    seated_ = true;
    return distance_;
  }
  float lapPos = lapDistance(circuit);
  float found = circuit.closestDistanceInRange(position, lapPos - kSearchBehind, lapPos + kSearchAhead, lapPos);
  if (glm::length(circuit.routePosition(found) - position) > kReseatDistance) {
    float global = circuit.closestDistance(position);
    float globalOff = glm::length(circuit.routePosition(global) - position);
    if (globalOff <= kOnRouteDistance &&
        globalOff + 1.0f < glm::length(circuit.routePosition(found) - position))
      found = global;
  }
  float delta = found - lapPos;
  if (delta > len * 0.5f) delta -= len;
  if (delta < -len * 0.5f) delta += len;
  if (delta > 0.0f) distance_ += delta;
  return distance_;
}

void CircuitProgress::reseat(const WaypointCircuit& circuit, glm::vec3 position) {
  const float len = circuit.length();
  if (!seated_ || len <= 0.0f) {
    reset();
    update(circuit, position);
    return;
  }
  float delta = circuit.closestDistance(position) - lapDistance(circuit);
  if (delta > len * 0.5f) delta -= len;
  if (delta < -len * 0.5f) delta += len;
  distance_ += delta;
}

float CircuitProgress::lapDistance(const WaypointCircuit& circuit) const {
  float len = circuit.length();
  if (len <= 0.0f) return 0.0f;
  return wrapIntoLength(distance_, len);
}

}  // namespace bl
