// Off the road: land marked as rough going (GroundSurface) grips less and drags,
// so a car flat out on it runs slower than on the road and a corner cut across
// it does not pay; and a car that leaves the world is set back on the road.
#include <cmath>

#include "car_fixture.h"
#include "cars/ground_surface.h"
#include "cars/out_of_world_recovery.h"
#include "platform/core/transform.h"
#include "platform/vehiclekit/waypoint_circuit.h"

namespace bl {
namespace {

using test::CarTest;

class OffRoad : public CarTest {
 protected:
  float topSpeedOn(bool rough) {
    GameObject& ground = flatGround();
    if (rough) {
      auto& s = ground.addComponent<GroundSurface>();
      s.grip = 0.6f;
      s.drag = 0.6f;
    }
    GameObject& car = releasedCar(0);
    physicsSteps(50);
    auto* vc = car.getComponent<VehicleController>();
    for (int i = 0; i < 500; ++i) {  // 10 s flat out
      vc->Move(0.0f, 1.0f, 0.0f, 0.0f);
      physicsSteps(1);
    }
    return speedOf(car);
  }
};

TEST_F(OffRoad, RoughGoingHoldsACarWellBelowItsRoadSpeed) {
  const float road = topSpeedOn(false);
  TearDown();
  SetUp();
  const float rough = topSpeedOn(true);
  EXPECT_GT(road, 20.0f);
  EXPECT_LT(rough, road * 0.75f) << "road " << road << " m/s, rough " << rough << " m/s";
  EXPECT_GT(rough, 5.0f) << "a car off the road must still get back to it";
}

// A straight road along +Z from z = 0 to 400 (a long thin loop) for the recovery.
class Recovery : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    flatGround();
    GameObject& line = engine->createObject("Line");
    circuit = &line.addComponent<WaypointCircuit>(std::vector<glm::vec3>{
        {0, 0, 0}, {0, 0, 200}, {0, 0, 400}, {-20, 0, 420}, {-40, 0, 400}, {-40, 0, 0}, {-20, 0, -20}});
    recovery = &line.addComponent<OutOfWorldRecovery>();
    recovery->circuit = circuit;
    recovery->floorHeight = -30.0f;
    car = &releasedCar(0, {0, 0.05f, 50});
    car->setTag("MyCarTag");
    physicsSteps(60);  // the recovery finds the car and notes its progress
  }
  float offLine(glm::vec3 p) const {
    glm::vec3 on = circuit->routePosition(circuit->closestDistance(p));
    return glm::length(glm::vec2(p.x - on.x, p.z - on.z));
  }
  WaypointCircuit* circuit = nullptr;
  OutOfWorldRecovery* recovery = nullptr;
  GameObject* car = nullptr;
};

TEST_F(Recovery, ACarFallingBelowTheWorldIsSetDownAtItsLastProgressFacingTheRace) {
  car->transform().setPositionAndRotation({300, -40, 300}, quatFromEuler({0, 200, 90}));
  physicsSteps(10);
  EXPECT_EQ(recovery->recoveries(), 1);
  glm::vec3 p = car->transform().position();
  EXPECT_LT(offLine(p), 1.5f);
  EXPECT_NEAR(p.z, 50.0f, 3.0f);
  EXPECT_GT(p.y, -0.5f);
  EXPECT_GT(glm::dot(car->transform().forward(), glm::vec3(0, 0, 1)), 0.95f);
  EXPECT_GT(car->transform().up().y, 0.95f);
  EXPECT_LT(speedOf(*car), 1.0f);
}

// Driven about a field far from the road (a car standing there would be put
// back sooner, as stuck).
TEST_F(Recovery, ACarFarFromTheRoadIsPutBackOnlyAfterItStaysAway) {
  auto* drive = car->getComponent<VehicleController>();
  auto driveFor = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      drive->Move(0.0f, 1.0f, 0.0f, 0.0f);
      physicsSteps(1);
    }
  };
  car->transform().setPosition({120, 0.3f, 80});
  driveFor(150);  // 3 s away: not yet
  EXPECT_EQ(recovery->recoveries(), 0);
  car->transform().setPosition({120, 0.3f, 80});
  driveFor(75);  // past 4 s
  EXPECT_EQ(recovery->recoveries(), 1);
  EXPECT_LT(offLine(car->transform().position()), 1.5f);
  // Back near the road and driving on, nothing more happens.
  driveFor(300);
  EXPECT_EQ(recovery->recoveries(), 1);
}

// A car that stands where it is, not held on the brake (nose in a bank, stunned
// again and again), is set back on the road after a few seconds, well before
// any far-or-no-headway rule would.
TEST_F(Recovery, ACarStandingStuckIsPutBackSoon) {
  car->transform().setPosition({0, 0.05f, 120});
  physicsSteps(50);
  const int before = recovery->recoveries();
  physicsSteps(int(recovery->stuckSeconds * 50.0f) + 10);
  EXPECT_EQ(recovery->recoveries(), before + 1);
  EXPECT_GT(glm::dot(car->transform().forward(), glm::vec3(0, 0, 1)), 0.95f) << "facing the way of the race";
}

}  // namespace
}  // namespace bl
