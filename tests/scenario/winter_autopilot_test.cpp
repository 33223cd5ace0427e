// Two minutes of the Winter race with my car on autopilot: all four cars are
// released together at 4.5 s, drive the circuit, stay near the road and rarely
// need the stuck recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "cars/nitro_my_car_script.h"
#include "cars/vehicle_controller.h"
#include "combat/picked_random_award_script.h"
#include "platform/vehiclekit/autopilot.h"
#include "race/tracker_script.h"
#include "platform/vehiclekit/waypoint_circuit.h"
#include "support/engine_fixture.h"
#include "winter_race_fixture.h"

namespace bl {
namespace {

/// Watches every car each physics step: distance driven, time off the road,
/// and recovery moves (the recovery lifts a car by more than a metre in one
/// step, which no drive can do).
struct CarWatch {
  double releasedAt = -1;
  glm::vec3 last{0.0f};
  bool seen = false;
  double driven = 0;
  double offRoadSince = -1;
  double longestOffRoad = 0;
  int recoveries = 0;
};

// This race is about driving: the award boxes are taken away, so no weapon
// stuns or throws a car (combat has its own race in combat_race_test.cpp).
class WinterAutopilot : public test::WinterRace {
 protected:
  void SetUp() override {
    WinterRace::SetUp();
    if (GameObject* awards = engine->findWithTag("AwardsParent")) awards->setActive(false);
  }
};

TEST_F(WinterAutopilot, TwoMinutesOfRacing) {
  GameObject* circuitObject = engine->find("WaypointCircuit");
  ASSERT_NE(circuitObject, nullptr);
  auto* circuit = circuitObject->getComponent<WaypointCircuit>();
  ASSERT_NE(circuit, nullptr);
  const float lap = circuit->length();
  ASSERT_GT(lap, 500.0f);
  // Beyond this from the racing line a car is more than 30 m off a 16-18 m road.
  const float offRoadMetres = 30.0f + 9.0f;

  // The lap tracker is pushed along its marks by its mover, on a layer of their own.
  GameObject* trackerObject = engine->find("Tracker");
  ASSERT_NE(trackerObject, nullptr);
  auto* tracker = trackerObject->getComponent<TrackerScript>();
  ASSERT_NE(tracker, nullptr);
  int trackerMark = tracker->MarkTracker, trackerAdvances = 0;

  std::map<std::string, CarWatch> watch;
  uint64_t lastStep = 0;
  runUntil(
      [&] {
        if (engine->physicsStepCount() == lastStep) return false;
        lastStep = engine->physicsStepCount();
        double t = engine->time();
        if (tracker->MarkTracker != trackerMark) {
          ++trackerAdvances;
          trackerMark = tracker->MarkTracker;
        }
        std::vector<GameObject*> cars = engine->findAllWithTag("MyCarTag");
        for (GameObject* e : engine->findAllWithTag("Player")) cars.push_back(e);
        for (GameObject* car : cars) {
          CarWatch& w = watch[car->name()];
          glm::vec3 p = car->transform().position();
          auto* controller = car->getComponent<VehicleController>();
          if (w.releasedAt < 0 && controller && controller->enabled()) w.releasedAt = t;
          if (w.seen) {
            glm::vec3 d = p - w.last;
            if (d.y > 1.0f) ++w.recoveries;
            w.driven += glm::length(glm::vec2(d.x, d.z));
          }
          w.last = p;
          w.seen = true;
          glm::vec3 onLine = circuit->routePosition(circuit->closestDistance(p));
          bool off = glm::length(glm::vec2(p.x - onLine.x, p.z - onLine.z)) > offRoadMetres;
          if (off && w.offRoadSince < 0) w.offRoadSince = t;
          if (!off) w.offRoadSince = -1;
          if (off) w.longestOffRoad = std::max(w.longestOffRoad, t - w.offRoadSince);
        }
        return false;
      },
      120.0);

  EXPECT_GE(trackerAdvances, 10) << "the tracker's mover must keep passing its marks";
  ASSERT_EQ(watch.size(), 4u);
  for (auto& [name, w] : watch) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(w.releasedAt, 4.5, 3.0 / 60.0);
    EXPECT_GE(w.driven, 1.8 * lap);  // Winter's AI runs at 0.86 of its pace, and hits slow cars down
    EXPECT_LE(w.longestOffRoad, 10.0);
    EXPECT_LE(w.recoveries, 6);
  }
}

// A nitro grant in the middle of the race: the autopilot spends all three
// boosts, spaced out and never while braking for a corner, instead of carrying
// them until the award runs out.
TEST_F(WinterAutopilot, SpendsANitroGrantOnTheStraights) {
  GameObject* me = nullptr;
  ASSERT_TRUE(runUntil([&] { return (me = engine->findWithTag("MyCarTag")) && engine->time() > 15.0; }, 20.0));
  auto* award = me->getComponent<PickedRandomAwardScript>();
  ASSERT_NE(award, nullptr);
  // Its creation step finds the nitro panel; it waits for a box until then.
  award->caughtBoxWaiting = false;
  award->setEnabled(true);
  engine->frame(1.0f / 60.0f);
  award->enableNitroForTheCar(*me);
  GameObject* panel = award->nitroObject.get();
  ASSERT_NE(panel, nullptr);
  auto* nitro = panel->getComponent<NitroMyCarScript>();
  auto* pilot = me->getComponent<Autopilot>();
  ASSERT_NE(nitro, nullptr);
  ASSERT_NE(pilot, nullptr);
  ASSERT_EQ(nitro->nitroNumber, 3);
  const double grantedAt = engine->time();
  std::vector<double> boosts;
  int last = 3;
  bool brakingAtABoost = false;
  bool wasBraking = pilot->braking();
  runUntil(
      [&] {
        if (nitro->nitroNumber < last) {
          boosts.push_back(engine->time());
          brakingAtABoost = brakingAtABoost || wasBraking;
        }
        last = nitro->nitroNumber;
        wasBraking = pilot->braking();
        return last == 0;
      },
      30.0);
  ASSERT_EQ(boosts.size(), 3u) << "boosts left after 30 s: " << nitro->nitroNumber;
  EXPECT_LT(boosts.back() - grantedAt, 30.0);
  EXPECT_GE(boosts[1] - boosts[0], 1.45);
  EXPECT_GE(boosts[2] - boosts[1], 1.45);
  EXPECT_FALSE(brakingAtABoost);
}

}  // namespace
}  // namespace bl
