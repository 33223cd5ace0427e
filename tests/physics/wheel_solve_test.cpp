// Cars apart from each other do not affect each other's wheels: each car of a
// busy world (several driving about, one riding a cart that is pulled along)
// moves bit for bit as it does alone in a world of its own. The cars' tyre
// solves share one pass, so a mix-up between cars shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/physics.h"
#include "test_car.h"

namespace bl::test {
namespace {

/// How each car drives: throttle, brake and steering over time.
struct Programme {
  glm::vec3 start;
  float heading;
  float motor, brakeFrom, steer;
};

const Programme kProgrammes[] = {
    {{-100, 0.6f, 0}, 0, 500, 6.0f, 20},
    {{0, 0.6f, -80}, 90, 900, 4.0f, -15},
    {{100, 0.6f, 20}, 200, 300, 1e9f, 30},
};

/// One world: a ground and, for the chosen ones, a car with its programme; the
/// cart (a dynamic flat bed, pulled along) with a car on it when asked.
struct World {
  World(const std::vector<int>& cars, bool withCart) : engine(std::make_unique<Engine>()) {
    PhysicsWorld::install(*engine);
    makeGround(*engine);
    for (int k : cars) {
      const Programme& p = kProgrammes[k];
      drivers.push_back({makeTestCar(*engine, p.start, p.heading), &p});
    }
    if (withCart) {
      GameObject& bed = engine->createObject("Cart");
      bed.transform().setPosition({60, 0.0f, 120});
      bed.addComponent<BoxCollider>(glm::vec3(0, 0.2f, 0), glm::vec3(3.0f, 0.4f, 7.0f));
      cart = &bed.addComponent<Rigidbody>();
      cart->setMass(800.0f);
      rider = makeTestCar(*engine, {60, 1.05f, 120});
    }
  }
  void step(int i) {
    const float t = i * 0.02f;
    for (auto& [car, p] : drivers) {
      const bool braking = t > p->brakeFrom;
      car.setMotor(braking ? 0.0f : p->motor);
      car.setBrake(braking ? 3000.0f : 0.0f);
      car.setSteer(p->steer * std::sin(0.7f * t));
    }
    if (cart) {
      cart->addForce({0, 0, t > 1.0f && t < 4.0f ? 20000.0f : 0.0f});
      rider.setBrake(2000.0f);  // parked on the bed
    }
    engine->frame(0.02f);
  }

  std::unique_ptr<Engine> engine;
  std::vector<std::pair<TestCar, const Programme*>> drivers;
  Rigidbody* cart = nullptr;
  TestCar rider;
};

bool samePose(const TestCar& a, const TestCar& b) {
  const glm::vec3 pa = a.root->transform().position(), pb = b.root->transform().position();
  const glm::quat ra = a.root->transform().rotation(), rb = b.root->transform().rotation();
  return std::memcmp(&pa, &pb, sizeof pa) == 0 && std::memcmp(&ra, &rb, sizeof ra) == 0;
}

TEST(WheelSolveTest, EachCarOfABusyWorldMovesExactlyAsItDoesAlone) {
  World busy({0, 1, 2}, true);
  std::vector<std::unique_ptr<World>> alone;
  for (int k = 0; k < 3; ++k) alone.push_back(std::make_unique<World>(std::vector<int>{k}, false));
  World cartAlone({}, true);

  for (int i = 0; i < 400; ++i) {
    busy.step(i);
    for (auto& w : alone) w->step(i);
    cartAlone.step(i);
    for (int k = 0; k < 3; ++k)
      ASSERT_TRUE(samePose(busy.drivers[k].first, alone[k]->drivers[0].first))
          << "car " << k << " at step " << i;
    ASSERT_TRUE(samePose(busy.rider, cartAlone.rider)) << "the car on the cart at step " << i;
  }
  // The drive must have been a real one: the cars moved and the rider went
  // along with its cart.
  for (auto& [car, p] : busy.drivers)
    EXPECT_GT(glm::length(car.root->transform().position() - p->start), 20.0f);
  EXPECT_GT(busy.rider.root->transform().position().z, 125.0f);
  WheelHit hit;
  ASSERT_TRUE(busy.rider.wheels[0]->getGroundHit(hit));
  EXPECT_EQ(hit.collider, busy.cart->gameObject().getComponent<BoxCollider>()) << "the rider stands on the bed";
}

}  // namespace
}  // namespace bl::test
