#pragma once
/// OutOfWorldRecovery: puts a car back on the road when it has left the race:
/// fallen below the world, off the road for `offRoadSeconds`, stuck (standing
/// while its driver asks it to go, CarWatch) for `stuckSeconds`, far from the
/// road for `farSeconds`, or making no headway along the race for
/// `stalledSeconds` (pinned where the stuck recovery's nudges cannot free it).
/// It is the last resort: the drivers steer back and reverse out of what they
/// run into long before. The
/// car is set down on the race's line at its last progress point (where it was
/// last on the road), facing the way of the race, at rest. It leaves the stuck
/// recovery (checkIfCarIsMovingScript) as it is; this one catches what that
/// cannot: a car falling for ever never counts as stuck, and a car driving round
/// a field never stops.
///
/// One behaviour watches every car of the race (tags "MyCarTag" and "Player"),
/// checking a few times a second in physics steps.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class WaypointCircuit;

class OutOfWorldRecovery : public Behaviour {
 public:
  Ref<WaypointCircuit> circuit;  ///< the race's line (progress and where to set down)
  float floorHeight = -50.0f;    ///< world y below which a car has fallen out of the world
  float onRoadMetres = 12.0f;    ///< within this of the line (ground plane) a car is on the road
  float farMetres = 40.0f;       ///< beyond this of the line a car is far from the road
  float farSeconds = 4.0f;       ///< seconds far from the road before it is put back
  float offRoadSeconds = 3.5f;   ///< seconds off the road (CarWatch) before it is put back
  float stuckSeconds = 2.5f;     ///< seconds stuck (CarWatch) before it is put back
  float checkPeriod = 0.1f;      ///< seconds between checks
  float stalledSeconds = 20.0f;  ///< seconds without `stalledMetres` of headway once racing
  float stalledMetres = 15.0f;

  /// Cars put back so far this race.
  int recoveries() const { return recoveries_; }

 protected:
  void fixedUpdate() override;

 private:
  struct Watched {
    Ref<GameObject> car;
    float progress = -1.0f;     ///< metres along the line at its last time on the road; -1 unknown
    double farSince = -1.0;     ///< game time it went far from the road; -1 while near
    float headwayMark = -1.0f;  ///< progress when headway was last made; -1 before the first
    double headwayAt = 0.0;     ///< game time of that
  };
  void findCars();
  void check(Watched& w, double now);
  void putBack(Watched& w, const char* why);
  std::vector<Watched> cars_;
  double nextCheck_ = 0.0, nextFind_ = 0.0;
  int recoveries_ = 0;
};

}  // namespace bl
