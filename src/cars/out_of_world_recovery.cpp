#include "cars/out_of_world_recovery.h"

#include <cmath>

#include "cars/car_watch.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehiclekit/car_drive.h"
#include "platform/vehiclekit/waypoint_circuit.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"

namespace bl {

namespace {
// Metres either side of the last progress point searched for the next one.
constexpr float kSearchWindow = 60.0f;
// Seconds between looks for cars (bodies are built during the countdown).
constexpr double kFindPeriod = 1.0;
}  // namespace

void OutOfWorldRecovery::findCars() {
  for (const char* tag : {"MyCarTag", "Player"})
    for (GameObject* car : gameObject().engine().findAllWithTag(tag)) {
      bool known = false;
      for (const Watched& w : cars_) known |= w.car.get() == car;
      if (!known) cars_.push_back({car});
    }
}

void OutOfWorldRecovery::fixedUpdate() {
  const double now = Time::time();
  if (now >= nextFind_) {
    nextFind_ = now + kFindPeriod;
    findCars();
  }
  if (now < nextCheck_) return;
  nextCheck_ = now + checkPeriod;
  if (!circuit.alive() || circuit->length() <= 0.0f) return;
  for (Watched& w : cars_)
    if (w.car.alive()) check(w, now);
}

void OutOfWorldRecovery::check(Watched& w, double now) {
  const glm::vec3 p = w.car->transform().position();
  if (p.y < floorHeight) {
    putBack(w, "fell out of the world");
    return;
  }
  const WaypointCircuit& line = *circuit;
  auto offLine = [&](float distance) {
    const glm::vec3 on = line.routePosition(distance);
    return glm::length(glm::vec2(p.x - on.x, p.z - on.z));
  };
  float d = w.progress < 0.0f ? line.closestDistance(p)
                              : line.closestDistanceInRange(p, w.progress - kSearchWindow,
                                                            w.progress + kSearchWindow, w.progress);
  float off = offLine(d);
  // Off the line near the last progress: the car may have gone on further than
  // the window reaches (cutting a corner, say); look round the whole lap once.
  if (off > onRoadMetres && w.progress >= 0.0f) {
    const float anywhere = line.closestDistance(p);
    if (const float o = offLine(anywhere); o < off) {
      d = anywhere;
      off = o;
    }
  }
  if (const auto* watch = w.car->getComponent<CarWatch>(); watch && watch->racing()) {
    if (off <= onRoadMetres) w.progress = std::fmod(d + line.length(), line.length());
    if (watch->offRoadNow().seconds >= offRoadSeconds) {
      // Back where it left the road, not beside where it got to: a car that
      // went round a checkpoint or a trigger off the road passes it again.
      if (w.progress >= 0.0f)
        w.progress = line.closestDistanceInRange(watch->offRoadNow().where, w.progress - kSearchWindow,
                                                 w.progress + kSearchWindow, w.progress);
      return putBack(w, "off the road");
    }
    if (watch->stuckNow().seconds >= stuckSeconds) return putBack(w, "stuck");
  }
  if (off >= farMetres) {
    if (w.farSince < 0.0) w.farSince = now;
    if (now - w.farSince >= farSeconds) putBack(w, "far from the road");
    return;
  }
  w.farSince = -1.0;
  const float len = line.length();
  if (off <= onRoadMetres) w.progress = std::fmod(d + len, len);
  // Headway along the race (wrapping at the line), timed from the car's first
  // check while it drives. A car whose driving is off (before the start, stunned,
  // through its last lap) is left alone, but its clock runs on: stunned again and
  // again where it stands is no headway either.
  const auto* drive = w.car->getComponent<CarDrive>();
  if (w.progress < 0.0f || !drive) return;
  if (w.headwayMark < 0.0f) {
    if (!drive->enabled()) return;
    w.headwayMark = w.progress;
    w.headwayAt = now;
    return;
  }
  if (!drive->enabled()) return;
  const float ahead = std::remainder(w.progress - w.headwayMark, len);
  if (ahead >= stalledMetres || ahead <= -stalledMetres) {
    w.headwayMark = w.progress;
    w.headwayAt = now;
  } else if (now - w.headwayAt >= stalledSeconds) {
    putBack(w, "no headway");
  }
}

void OutOfWorldRecovery::putBack(Watched& w, const char* why) {
  const WaypointCircuit& line = *circuit;
  GameObject& car = *w.car;
  const float at = w.progress >= 0.0f ? w.progress : line.closestDistance(car.transform().position());
  WaypointCircuit::RoutePoint rp = line.routePoint(at);
  glm::vec3 ahead{rp.direction.x, 0.0f, rp.direction.z};
  if (glm::length(ahead) < 1e-4f) ahead = {0.0f, 0.0f, 1.0f};
  if (const auto* watch = car.getComponent<CarWatch>()) {
    // What the car was doing, for whoever reads the log to mend the cause.
    const glm::vec3 f = car.transform().forward();
    const float facing = glm::degrees(std::acos(std::clamp(
        glm::dot(glm::normalize(glm::vec3(f.x, 0.0f, f.z) + glm::vec3(1e-6f)), glm::normalize(ahead)), -1.0f,
        1.0f)));
    const Rigidbody* body = car.getComponent<Rigidbody>();
    logDiag("put back: '", car.name(), "' ", watch->outside(), " m beyond the road's edge, ",
            body ? glm::length(body->velocity()) : 0.0f, " m/s, facing ", int(facing),
            " degrees off the race, up ", car.transform().up().y);
  }
  car.transform().setPositionAndRotation(rp.position + glm::vec3(0.0f, 1.0f, 0.0f),
                                         lookRotation(glm::normalize(ahead)));
  if (auto* body = car.getComponent<Rigidbody>()) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }
  w.progress = at;
  w.farSince = -1.0;
  w.headwayMark = at;
  w.headwayAt = Time::time();
  if (auto* watch = car.getComponent<CarWatch>()) watch->restartSpells();
  // The AI aims from where the car is now, not from where it had got to.
  if (auto* tracker = car.getComponent<WaypointProgressTracker>()) tracker->reseat();
  ++recoveries_;
  logInfo("out of the world: '", car.name(), "' set back on the road at ", int(at), " m (", why, ")");
}

}  // namespace bl
